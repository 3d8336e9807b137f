# Outside libraries, all from Debian packages that scripts/install-deps installs.
find_package (PkgConfig REQUIRED)
pkg_check_modules (ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules (ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules (SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules (LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules (PNG REQUIRED IMPORTED_TARGET libpng)
if (TYX_USE_TCMALLOC)
    pkg_check_modules (TCMALLOC REQUIRED IMPORTED_TARGET libtcmalloc_minimal)
endif ()

# The XML parser hands out UTF-16 text: Debian's wide-character build of expat.
find_library (EXPATW_LIBRARY NAMES expatw REQUIRED)
add_library (Tyx::expatw UNKNOWN IMPORTED)
set_target_properties (Tyx::expatw PROPERTIES IMPORTED_LOCATION ${EXPATW_LIBRARY}
                       INTERFACE_COMPILE_DEFINITIONS "XML_UNICODE")

# The parser hands expat's characters to its handlers as UTF-16 units without copying: refuse to build
# against an expat whose XML_Char is not 16 bits wide.
include (CheckCXXSourceCompiles)
set (CMAKE_REQUIRED_DEFINITIONS -DXML_UNICODE)
check_cxx_source_compiles ("
#include <expat.h>
static_assert (sizeof (XML_Char) == 2, \"XML_Char must be 16 bits\");
int main () { return 0; }" TYX_EXPAT_XML_CHAR_IS_16_BITS)
unset (CMAKE_REQUIRED_DEFINITIONS)
if (NOT TYX_EXPAT_XML_CHAR_IS_16_BITS)
    message (FATAL_ERROR "expat's XML_Char is not 16 bits with XML_UNICODE: install the UTF-16 build (libexpatw)")
endif ()

find_package (Threads REQUIRED)
if (TYX_BUILD_TESTS)
    find_package (GTest REQUIRED)
    include (GoogleTest)
endif ()
if (TYX_BUILD_BENCHMARKS)
    find_package (benchmark REQUIRED)
endif ()
