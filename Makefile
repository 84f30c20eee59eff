# Thin wrapper over CMake. Every target installs what it needs first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Where ccache is installed, builds reuse earlier compilations, whichever folder the tree is in.
ifneq ($(shell command -v ccache),)
LAUNCHER := -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
endif

.PHONY: all deps build run test test-browsers deb bench fuzz tidy layers screenshots format clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tidewell

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Internet Cleaner on databases written by the real Firefox ESR and Chromium (installs them).
test-browsers: build
	tests/browsers/real-browser-check.sh $(BUILD)/bin/tidewell-cli

# The Debian package, built from $(BUILD) configured for /usr (a tree already built for /usr
# is only packaged, not rebuilt).
deb: deps
	cmake -S . -B $(BUILD) -G Ninja $(LAUNCHER) $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

bench:
	@scripts/install-deps.sh bench
	$(MAKE) build BUILD=$(BUILD)-release CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Release -DTIDEWELL_BUILD_GUI=OFF"
	bench/run.sh $(BUILD)-release

# Every parser of outside data under libFuzzer, FUZZ_SECONDS each.
FUZZ_SECONDS ?= 30
fuzz:
	@scripts/install-deps.sh fuzz
	@test -f $(BUILD)-fuzz/build.ninja || cmake -S . -B $(BUILD)-fuzz -G Ninja $(LAUNCHER) \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTIDEWELL_BUILD_GUI=OFF \
		-DTIDEWELL_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD)-fuzz --target fuzzers -j $(JOBS)
	fuzz/run.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# clang-tidy on the sources changed since the last commit CI passed.
tidy: build
	scripts/tidy-changed.sh $(BUILD)

layers: build
	cmake -DMANIFEST=$(BUILD)/layering-manifest.cmake -DSOURCE_DIR=$(CURDIR) \
		-DGRAPH=$(BUILD)/layers.dot -P cmake/CheckLayering.cmake
	@echo "The includes between folders: $(BUILD)/layers.dot"

screenshots: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/bin/tidewell --screenshot screenshots
	@echo "Screenshots in screenshots/"

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-release $(BUILD)-fuzz
