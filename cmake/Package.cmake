# `make deb`: a Debian package through CPack, its run-time dependencies computed from the binaries.
# The version is the program's own (the line --version prints).
file(STRINGS ${CMAKE_SOURCE_DIR}/src/shell/version.h KOLVENTA_VERSION_LINE REGEX "kVersion\\[\\] = ")
string(REGEX MATCH "\"([^\"]+)\"" KOLVENTA_VERSION_MATCH "${KOLVENTA_VERSION_LINE}")
set(KOLVENTA_VERSION ${CMAKE_MATCH_1})
if(NOT KOLVENTA_VERSION)
  message(FATAL_ERROR "no version in src/shell/version.h")
endif()

set(KOLVENTA_MAINTAINER "Kolventa developers <kolventa@example.org>" CACHE STRING
  "The package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolventa)
set(CPACK_PACKAGE_VERSION ${KOLVENTA_VERSION})
set(CPACK_PACKAGE_CONTACT ${KOLVENTA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculators and reference tables for radio amateurs")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen text-mode toolbox for radio amateurs and repair technicians,\n\
in Russian, for an 80x25 terminal with the keyboard and the mouse: Ohm's law,\n\
decibels, complex numbers, winding wires, the E-series, coils, a mains\n\
transformer, attenuators, phase shifters and other calculators and tables.\n\
kolventa-replay runs it headless on a key script.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(CMAKE_CROSSCOMPILING)
  # Debian's name of the processor built for, not the machine's (which CPack would take).
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    message(WARNING "make deb: no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded when first needed, out of sight of the computed list: libcups at the first job sent to CUPS,
# libpng at the first picture saved, printed or sent to kitty or iTerm2.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, libpng16-16")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The install rules and the package, whose programs run under the emulator where they are for another
# processor.
if(TARGET kolventa AND KOLVENTA_TESTS)
  add_test(NAME install.package COMMAND sh ${CMAKE_SOURCE_DIR}/tests/install/package.sh ${CMAKE_BINARY_DIR}
    ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()
