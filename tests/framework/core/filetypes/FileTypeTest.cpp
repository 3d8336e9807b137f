/*
 * Tests FileType's validity rules, how it stores its type code, its equality and hashing by
 * extension, and copying, then FileTypeFilter's matching of Urls and the lookup of standard types
 * by kind. A FileTypeFilter keeps a list of FileTypes and matches a file Url either by the type
 * set on the Url or by its last extension. Folders pass or fail by a separate setting.
 */
#include "core/filetypes/StandardFileType.h"
#include "tyx/core/filetypes/FileType.h"
#include "core/filetypes/FileTypeFilter.h"
#include "core/url/Url.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Tyx {
namespace {

// Converts into a 256-byte buffer; the strings checked here are short ASCII.
std::string ascii (const String& s)
{
    char buffer[256];
    s.toASCII (buffer, sizeof (buffer));
    return buffer;
}

TEST (FileType, IsValidByExtensionMimeTypeOrTypeCode)
{
    struct Case
    {
        FileType type;
        bool valid;
        const char* what;
    };
    // A description and a creator code alone do not make a type valid.
    FileType creatorOnly ("Described", nullptr, nullptr, nullptr);
    creatorOnly.setMacCreator (0x41424344);
    const Case cases[] = {
        {FileType (nullptr, "txt"), true, "extension"},
        {FileType (nullptr, nullptr, "text/xml"), true, "MIME type"},
        {FileType (nullptr, nullptr, nullptr, "TEXT"), true, "type code"},
        {creatorOnly, false, "description and creator code"},
        {FileType (), false, "nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.type.isValid (), c.valid) << c.what;

    FileType type ("User Settings", "settings", "text/xml", "TEXT");
    type.setMacCreator (1);
    // clear resets every field, description and creator code included.
    type.clear ();
    EXPECT_FALSE (type.isValid ());
    EXPECT_TRUE (type.getDescription ().isEmpty ());
    EXPECT_EQ (type.getMacCreator (), 0);
}

TEST (FileType, KeepsTheTypeCodeBytesAsTheyLie)
{
    struct Case
    {
        const char* code;
        char bytes[4];
    };
    // The type code takes up to four bytes from the string as they appear: a longer code is cut at
    // four, and an empty or null one gives zero bytes.
    const Case cases[] = {
        {"TEXT", {'T', 'E', 'X', 'T'}},
        {"TEXTLONG", {'T', 'E', 'X', 'T'}},
        {"AB", {'A', 'B', 0, 0}},       // a short code stops at its end
        {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const FileType type (nullptr, nullptr, nullptr, c.code);
        const int32 code = type.getMacType ();
        // memcmp compares the int32's memory with the bytes, so the check holds on any byte order.
        EXPECT_EQ (std::memcmp (&code, c.bytes, 4), 0) << (c.code ? c.code : "(null)");
        EXPECT_EQ (type.getMacCreator (), 0);
    }

    // The code sits at the very end of its buffer: nothing behind the terminating zero is read.
    char* tight = new char[3] {'O', 'K', 0};
    const FileType fromTight (nullptr, nullptr, nullptr, tight);
    const char expected[4] = {'O', 'K', 0, 0};
    const int32 code = fromTight.getMacType ();
    EXPECT_EQ (std::memcmp (&code, expected, 4), 0);
    delete[] tight;
}

TEST (FileType, EqualsByExtensionIgnoringCaseAndHashesAlike)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"XML", "xml", true},
        {"xml", "xml", true},
        {"xml", "xsl", false},
        {"xml", "", false},
        {"", "", true},
        {"Tar.GZ", "tar.gz", true},
        {"\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89", true},     // beyond ASCII
        {"stra\xc3\x9f" "e", "STRASSE", true},               // full case folding: sharp s is "ss"
    };
    for (const Case& c : cases)
    {
        // b differs from a in description, MIME type and type code, so only the extensions decide
        // equality.
        const FileType a ("One", c.a, "text/one", "ONE "), b ("Two", c.b, nullptr, nullptr);
        EXPECT_EQ (a == b, c.equal) << c.a << " / " << c.b;
        EXPECT_EQ (a != b, !c.equal) << c.a << " / " << c.b;
        if (c.equal)
        {
            EXPECT_EQ (a.getHashCode (), b.getHashCode ()) << c.a << " / " << c.b;
            EXPECT_EQ (a.getHashCode (97), b.getHashCode (97)) << c.a << " / " << c.b;
        }
    }
    const FileType type (nullptr, "xml");
    // With a modulus n the hash falls in [0, n), and a modulus of 0 gives 0.
    EXPECT_GE (type.getHashCode (7), 0);
    EXPECT_LT (type.getHashCode (7), 7);
    EXPECT_EQ (type.getHashCode (0), 0);
    // These two extensions must hash apart, so the hash depends on the extension's text.
    EXPECT_NE (FileType (nullptr, "xml").getHashCode (), FileType (nullptr, "txt").getHashCode ());
}

TEST (FileType, CopiesAllFields)
{
    FileType type ("User Settings", "settings", "text/xml", "TEXT");
    type.setMacCreator (0x12345678);
    const FileType copy (type);
    EXPECT_EQ (ascii (copy.getDescription ()), "User Settings");
    EXPECT_EQ (ascii (copy.getExtension ()), "settings");
    EXPECT_EQ (ascii (copy.getMimeType ()), "text/xml");
    EXPECT_EQ (copy.getMacType (), type.getMacType ());
    EXPECT_EQ (copy.getMacCreator (), 0x12345678);
}

//------------------------------------------------------------------------------------------------------------

Url fileUrl (const char* path, int32 type = IUrl::kFile)
{
    // Builds a file-protocol Url; passing kFolder makes a folder Url, which the filter judges by
    // its accept-folders setting.
    Url url;
    url.setProtocol (String ("file"));
    url.setPath (String (path), type);
    return url;
}

TEST (FileTypeFilter, PassesFoldersAndListedTypes)
{
    AutoPtr<FileTypeFilter> filter (new FileTypeFilter);
    ASSERT_TRUE (filter);
    // A new filter accepts folders until setAcceptFolders(false).
    EXPECT_TRUE (filter->getAcceptFolders ());

    // No types: only folders pass, and nothing once folders are refused.
    EXPECT_TRUE (filter->matches (fileUrl ("a", IUrl::kFolder)));
    EXPECT_FALSE (filter->matches (fileUrl ("a/b.xml")));
    filter->setAcceptFolders (false);
    EXPECT_FALSE (filter->matches (fileUrl ("a", IUrl::kFolder)));

    ASSERT_TRUE (filter->addFileType (FileType ("XML", "xml", "text/xml", "TEXT")));
    ASSERT_TRUE (filter->addFileType (FileType ("Settings", "settings")));
    struct Case
    {
        const char* path;
        bool passes;
    };
    // Only the last extension counts: "b.xml.txt" is a .txt file, and "a/xml" has no extension at
    // all.
    const Case cases[] = {
        {"a/b.xml", true},
        {"a/b.XML", true},          // the URL's type is known by its extension, in any case
        {"a/b.settings", true},
        {"a/b.txt", false},
        {"a/xml", false},
        {"a/b.xml.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (filter->matches (fileUrl (c.path)), c.passes) << c.path;

    // A URL that carries its type is judged by it, not by its name.
    Url typed = fileUrl ("a/b.dat");
    // The type set on the Url outweighs its .dat extension.
    typed.setFileType (FileType ("XML", "xml"), false);
    EXPECT_TRUE (filter->matches (typed));

    EXPECT_EQ (filter->getFileTypes ().count (), 2);
    EXPECT_EQ (ascii (filter->getFileTypes ().at (1).getDescription ()), "Settings");
    EXPECT_FALSE (filter->getFileTypes ().at (2).isValid ());      // outside the list: the empty type
    EXPECT_EQ (filter->getFileTypes ().getGrowStep (), 5);

    // The filter also answers through its IUrlFilter interface.
    UnknownPtr<IUrlFilter> asFilter (static_cast<IUrlFilter*> (filter.get ()));
    ASSERT_TRUE (asFilter);
    EXPECT_TRUE (asFilter->matches (fileUrl ("x.xml")));
}

TEST (StandardFileTypes, AnswerTheRegistrysBuiltInTypesAndAnEmptyOneForUnknownKinds)
{
    struct Case { int32 kind; const char* extension; };
    // Kinds 2 and 3 are built in; 0, 99 and -1 all give an empty, invalid type.
    const Case cases[] = {{2, "xml"}, {3, "html"}, {0, ""}, {99, ""}, {-1, ""}};
    for (const auto& c : cases)
    {
        const FileType& type = getStandardFileType (c.kind);
        EXPECT_EQ (type.getExtension (), String (c.extension)) << c.kind;
        EXPECT_EQ (type.isValid (), *c.extension != 0) << c.kind;
    }
    EXPECT_EQ (&getStandardFileType (2), &getStandardFileType (2));     // the registry's own, not a copy
}

} // namespace
} // namespace Tyx
