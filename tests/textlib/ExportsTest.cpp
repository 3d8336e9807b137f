#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

/// The names `nm -D --defined-only` lists for a shared library of the build tree.
std::set<std::string> definedDynamicSymbols (const std::string& library)
{
    std::string command = "nm -D --defined-only " TYX_BINARY_DIR "/lib/" + library;
    std::set<std::string> names;
    if (FILE* pipe = popen (command.c_str (), "r"))
    {
        char line[512];
        while (fgets (line, sizeof (line), pipe))
        {
            char type = 0;
            char name[400] = {};
            unsigned long long address = 0;
            if (sscanf (line, "%llx %c %399s", &address, &type, name) == 3)
                names.insert (name);
        }
        pclose (pipe);
    }
    return names;
}

} // namespace

TEST (Exports, TextLibraryExportsExactlyItsPlainFunctions)
{
    const std::set<std::string> expected = {
        "tyx_malloc", "tyx_malloc_debug", "tyx_realloc", "tyx_realloc_debug", "tyx_free",
        "tyx_check_heap", "tyx_check_ptr", "TyxModuleMain", "GetEmptyString",
        "CreateTextWriter", "CreateXmlWriter",
        "CreateTranslationTable", "CreateXmlParser", "CreateStringDictionary", "CreateCStringDictionary",
        "GetConstantString", "GetConstantCString", "HashCString", "CreateMutableCString",
        "GetUnicodeUtilities", "ParseVariantString", "CreateRegularExpression",
        "CreateTextConverter", "CreateTextStreamer", "CreateDataTransformer", "CreateTransformStream", "Crc32",
    };
    std::set<std::string> actual = definedDynamicSymbols ("libtyxtext.so");
    ASSERT_FALSE (actual.empty ()) << "nm found nothing in libtyxtext.so";
    // The version script may leave the version node's own symbol behind.
    actual.erase ("TYXTEXT");
    EXPECT_EQ (actual, expected);
}
