# Outside libraries, all from Debian packages that scripts/install-deps installs.
find_package (PkgConfig REQUIRED)
pkg_check_modules (ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules (ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules (SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules (LIBZIP REQUIRED IMPORTED_TARGET libzip)
if (TYX_USE_TCMALLOC)
    pkg_check_modules (TCMALLOC REQUIRED IMPORTED_TARGET libtcmalloc_minimal)
endif ()

# The XML parser hands out UTF-16 text: Debian's wide-character build of expat.
find_library (EXPATW_LIBRARY NAMES expatw REQUIRED)
add_library (Tyx::expatw UNKNOWN IMPORTED)
set_target_properties (Tyx::expatw PROPERTIES IMPORTED_LOCATION ${EXPATW_LIBRARY}
                       INTERFACE_COMPILE_DEFINITIONS "XML_UNICODE")

find_package (Threads REQUIRED)
if (TYX_BUILD_TESTS)
    find_package (GTest REQUIRED)
    include (GoogleTest)
endif ()
if (TYX_BUILD_BENCHMARKS)
    find_package (benchmark REQUIRED)
endif ()
