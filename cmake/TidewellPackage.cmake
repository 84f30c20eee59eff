# The Debian package: what `cmake --install` lays out, with dependencies worked out by
# dpkg-shlibdeps from the installed programs. Packages install under /usr, so the tree is
# configured with that prefix (see `make deb`) and the policy file names the right helper.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewell)
set(CPACK_PACKAGE_VENDOR Tidewell)
set(CPACK_PACKAGE_CONTACT "Tidewell developers <tidewell@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop maintenance suite")
set(CPACK_PACKAGE_DESCRIPTION
    "Cleans junk, uninstalls applications with their leftovers, finds duplicate and large\
 files, cleans browser data, shreds files and manages disks, memory and startup items.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The update check downloads through curl. Services and programs some modules talk to: the
# password prompt for removals that need administrator rights, disk commands, the package
# system for uninstalling.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "curl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec, udisks2, packagekit")
include(CPack)
