# Compiler settings every target shares.
add_library(tidewell_options INTERFACE)
target_compile_options(tidewell_options INTERFACE
    -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    $<$<BOOL:${TIDEWELL_WERROR}>:-Werror>)

if(TIDEWELL_SANITIZE)
    target_compile_options(tidewell_options INTERFACE
        -fsanitize=${TIDEWELL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(tidewell_options INTERFACE -fsanitize=${TIDEWELL_SANITIZE})
endif()
