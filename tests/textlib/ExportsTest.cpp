/*
 * Checks that the text library's shared object defines exactly the expected dynamic symbols. It
 * reads them with definedDynamicSymbols from the library below the build folder that buildFolder
 * finds at run time.
 */
#include "support/DynamicSymbols.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Tyx::Testing::definedDynamicSymbols;

TEST (Exports, TextLibraryExportsExactlyItsPlainFunctions)
{
    // Set equality below fails on a missing name and on any extra exported name alike.
    const std::set<std::string> expected = {
        "tyx_malloc", "tyx_malloc_debug", "tyx_realloc", "tyx_realloc_debug", "tyx_free",
        "tyx_check_heap", "tyx_check_ptr", "TyxModuleMain", "GetEmptyString",
        "CreateTextWriter", "CreateXmlWriter",
        "CreateTranslationTable", "CreateXmlParser", "CreateStringDictionary", "CreateCStringDictionary",
        "GetConstantString", "GetConstantCString", "HashCString", "CreateMutableCString",
        "GetUnicodeUtilities", "ParseVariantString", "CreateRegularExpression",
        "CreateTextConverter", "CreateTextStreamer", "CreateDataTransformer", "CreateTransformStream", "Crc32",
    };
    std::set<std::string> actual = definedDynamicSymbols (Tyx::Testing::buildFolder () + "/lib/libtyxtext.so");
    // buildFolder is empty when no CMakeCache.txt lies above the test executable; an empty result
    // stops the test here instead of reporting every expected name as missing.
    ASSERT_FALSE (actual.empty ()) << "nm found nothing in libtyxtext.so";
    // The version script may leave the version node's own symbol behind.
    actual.erase ("TYXTEXT");
    EXPECT_EQ (actual, expected);
}
