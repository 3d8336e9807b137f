/*
 * Checks Url, UrlWithTitle and UrlFilter against fixed tables: each row is built, then every
 * accessor's result is compared with the row. parse goes through setUrl with a type argument,
 * while withPath sets protocol and path directly, so path rules are tested apart from text
 * parsing. composed and parametersOf turn results back into UTF-8 for comparisons and failure
 * messages. The later tests reach the same class through its copy, clone, interface and message
 * paths.
 */
#include "core/url/Url.h"

#include "core/objects/Message.h"
#include "core/url/UrlFilter.h"
#include "core/url/Utf8Text.h"
#include "tyx/base/Variant.h"
#include "tyx/xml/IStringDictionary.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tyx {
namespace {

using Testing::utf8;

// The length comes from char_traits, so the text ends at its first zero byte; that is why the
// surrogate test builds its String from uchar units instead.
String textFromUTF8 (const char* bytes)
{
    String s;
    Utf8Text::decode (s, bytes, static_cast<int64> (std::char_traits<char>::length (bytes)), true);
    return s;
}

// The default kDetect lets the text decide: a trailing "/" makes a folder.
Url parse (const char* composed, int32 type = IUrl::kDetect)
{
    Url url;
    url.setUrl (textFromUTF8 (composed), type);
    return url;
}

// Skips text parsing, so paths such as "", "./x" or "D:" reach setPath exactly as written.
Url withPath (const char* path, int32 type = IUrl::kFile, const char* protocol = "file")
{
    Url url;
    url.setProtocol (String (protocol));
    url.setPath (textFromUTF8 (path), type);
    return url;
}

std::string composed (const Url& url, bool withParameters = false)
{
    String out;
    url.getUrl (out, withParameters);
    return utf8 (out);
}

using UrlPairs = std::vector<std::pair<std::string, std::string>>;

// Reads the pairs in dictionary order, so comparing against a UrlPairs list also checks that the
// order is kept.
UrlPairs parametersOf (const Url& url)
{
    UrlPairs pairs;
    const IStringDictionary& parameters = url.getParameters ();
    for (int32 i = 0; i < parameters.count (); i++)
        pairs.emplace_back (utf8 (parameters.keyAt (i)), utf8 (parameters.valueAt (i)));
    return pairs;
}

//------------------------------------------------------------------------------------------------------------

struct ParseCase
{
    const char* input;
    // Kind handed to setUrl; in these rows 0 lets the trailing "/" decide, 1 gives a file, 2 a
    // folder, and -1 keeps the kind of the fresh Url, a file.
    int32 typeArgument;
    const char* protocol;
    const char* host;
    const char* path;
    int32 type;
    const char* composed;       // without parameters
};

TEST (Url, ParsesAndComposes)
{
    const ParseCase cases[] = {
        {"file:///Users/a/b.txt", 0, "file", "", "Users/a/b.txt", IUrl::kFile, "file:///Users/a/b.txt"},
        {"file:///Users/a/", 0, "file", "", "Users/a", IUrl::kFolder, "file:///Users/a/"},
        {"package://pkg/dir/x.xml?id=5&name=a%20b", 1, "package", "pkg", "dir/x.xml", IUrl::kFile,
         "package://pkg/dir/x.xml"},
        // no "://": everything is host, and the empty path counts as ending with "/"
        {"no-separator", 0, "", "no-separator", "", IUrl::kFolder, "://no-separator/"},
        {"file:///", 0, "file", "", "", IUrl::kFolder, "file:///"},
        {"virtual://host", 0, "virtual", "host", "", IUrl::kFolder, "virtual://host/"},
        {"resource:///commands.xml", 0, "resource", "", "commands.xml", IUrl::kFile, "resource:///commands.xml"},
        {"file:///x", 2, "file", "", "x", IUrl::kFolder, "file:///x/"},
        {"file:///x/", 1, "file", "", "x/", IUrl::kFile, "file:///x/"},       // a file keeps what it was given
        {"file:///x/", -1, "file", "", "x", IUrl::kFile, "file:///x"},        // keep: the kind stays, the "/" goes
        {"file:///x/", 2, "file", "", "x", IUrl::kFolder, "file:///x/"},
        {"file:////", 0, "file", "", "/", IUrl::kFolder, "file:////"},        // the path "/" keeps its "/"
        {"file:///a%20b", 1, "file", "", "a%20b", IUrl::kFile, "file:///a%20b"},   // paths are not decoded
        {"http://h/a?b/c?d=1", 1, "http", "h", "a", IUrl::kFile, "http://h/a"},    // cut at the first "?"
    };
    for (const ParseCase& c : cases)
    {
        Url url = parse (c.input, c.typeArgument);
        EXPECT_EQ (utf8 (url.getProtocol ()), c.protocol) << c.input;
        EXPECT_EQ (utf8 (url.getHostName ()), c.host) << c.input;
        EXPECT_EQ (utf8 (url.getPath ()), c.path) << c.input;
        EXPECT_EQ (url.getType (), c.type) << c.input;
        EXPECT_EQ (composed (url), c.composed) << c.input;
    }
}

TEST (Url, ParametersTravelWithTheText)
{
    Url url = parse ("package://pkg/dir/x.xml?id=5&name=a%20b", 1);
    // Parameter values are percent-decoded ("a%20b" gives "a b"), unlike paths, which the parse
    // table shows stay encoded.
    EXPECT_EQ (parametersOf (url), (UrlPairs {{"id", "5"}, {"name", "a b"}}));
    EXPECT_EQ (composed (url, true), "package://pkg/dir/x.xml?id=5&name=a%20b");

    String encoded;
    url.getParameterString (encoded);
    EXPECT_EQ (utf8 (encoded), "id=5&name=a%20b");

    // An empty text empties the place but keeps the parameters; a text without "?" keeps them too.
    url.setUrl (String (), 1);
    EXPECT_TRUE (url.isEmpty ());
    EXPECT_EQ (url.getParameterCount (), 2);
    url.setUrl (String ("file:///other"), 1);
    EXPECT_EQ (url.getParameterCount (), 2);

    // "%3D" and "%26" decode to "=" and "&" inside a key and a value; composing must encode them
    // again so they do not read as separators.
    url.setParameterString (String ("k%3D=v%26&empty="));
    EXPECT_EQ (parametersOf (url), (UrlPairs {{"k=", "v&"}, {"empty", ""}}));
    EXPECT_EQ (composed (url, true), "file:///other?k%3D=v%26&empty=");

    // A value with an empty text survives a round trip through the composed text.
    Url back = parse (composed (url, true).c_str (), 1);
    EXPECT_TRUE (back.isEqualUrl (url, true));

    url.getParameters ().removeAll ();
    EXPECT_EQ (composed (url, true), "file:///other");     // no "?" for no parameters
}

// The dictionary itself cannot be seen from here, so the test runs the operations that read
// parameters (compare, compose with parameters, copy) and checks that the count stays 0.
TEST (Url, DoesNotMakeADictionaryForUrlsWithoutParameters)
{
    Url a = parse ("file:///x", 1);
    Url b = parse ("file:///x", 1);
    EXPECT_TRUE (a.isEqualUrl (b, true));
    EXPECT_TRUE (a.equals (b));
    String out;
    a.getUrl (out, true);
    Url copy (a);
    EXPECT_EQ (a.getParameterCount (), 0);
    EXPECT_EQ (copy.getParameterCount (), 0);
}

//------------------------------------------------------------------------------------------------------------

struct NameCase
{
    const char* path;
    const char* name;
    const char* bareName;
    const char* extension;
    const char* pathName;
};

TEST (Url, SplitsPathsIntoNamesAndExtensions)
{
    // Only the last dot counts, and a leading dot leaves the bare name empty; extensions come back
    // in lower case, and a trailing dot gives no extension but is cut from the bare name.
    const NameCase cases[] = {
        {"dir/.profile", ".profile", "", "profile", "dir"},
        {"dir/archive.TAR", "archive.TAR", "archive", "tar", "dir"},
        {"a/b.tar.gz", "b.tar.gz", "b.tar", "gz", "a"},
        {"a.d/b", "b", "b", "", "a.d"},
        {"plain", "plain", "plain", "", ""},
        {"trailing.", "trailing.", "trailing", "", ""},
        {"", "", "", "", ""},
    };
    for (const NameCase& c : cases)
    {
        Url url = withPath (c.path);
        String name, bare, extension, pathName;
        url.getName (name, true);
        url.getName (bare, false);
        const bool hasExtension = url.getExtension (extension);
        url.getPathName (pathName);
        EXPECT_EQ (utf8 (name), c.name) << c.path;
        EXPECT_EQ (utf8 (bare), c.bareName) << c.path;
        EXPECT_EQ (utf8 (extension), c.extension) << c.path;
        // *c.extension != 0 tests the expected extension's first character, so getExtension must
        // report true exactly when an extension exists.
        EXPECT_EQ (hasExtension, *c.extension != 0) << c.path;
        EXPECT_EQ (utf8 (pathName), c.pathName) << c.path;
    }
}

struct ExtensionCase
{
    const char* path;
    const char* extension;
    bool replace;
    const char* result;
};

TEST (Url, SetsExtensions)
{
    // Without replace, an extension is appended unless the name already ends in it, ignoring case;
    // with replace, the old one goes, and an empty text just removes it.
    const ExtensionCase cases[] = {
        {"a/b.XML", "xml", false, "a/b.XML"},       // already there, ignoring case
        {"a/b.c", "", true, "a/b"},
        {"a/b.c", "txt", true, "a/b.txt"},
        {"a/b", "txt", false, "a/b.txt"},
        {"a/b.txt", "xml", false, "a/b.txt.xml"},
        {"a.d/b", "txt", true, "a.d/b.txt"},        // a "." in a folder name is no extension
        {"b.c", "d", true, "b.d"},
    };
    for (const ExtensionCase& c : cases)
    {
        Url url = withPath (c.path);
        url.setExtension (String (c.extension), c.replace);
        EXPECT_EQ (utf8 (url.getPath ()), c.result) << c.path << " + " << c.extension;
    }
}

TEST (Url, SetsNamesAndPaths)
{
    Url url = withPath ("a/b/c.txt");
    // setName swaps the last segment only; the folders "a/b" stay.
    url.setName (String ("d.xml"), IUrl::kFile);
    EXPECT_EQ (utf8 (url.getPath ()), "a/b/d.xml");
    // kDetect makes "e/" a folder and stores the name without its "/".
    url.setName (String ("e/"), IUrl::kDetect);
    EXPECT_EQ (utf8 (url.getPath ()), "a/b/e");
    EXPECT_EQ (url.getType (), IUrl::kFolder);

    // Passing the URL's own path back to setPath must leave the text unchanged.
    url.setPath (url.getPath (), IUrl::kFile);     // its own path as argument
    EXPECT_EQ (utf8 (url.getPath ()), "a/b/e");

    Url single = withPath ("x");
    single.setName (String ("y"), IUrl::kFile);
    // With a single segment the new name becomes the whole path.
    EXPECT_EQ (utf8 (single.getPath ()), "y");
}

//------------------------------------------------------------------------------------------------------------

struct AscendCase
{
    const char* path;
    bool result;
    const char* after;
};

TEST (Url, AscendsToTheParentFolder)
{
    // "/" and single names climb to the empty path, while "" and a bare drive "D:" have nothing
    // above and fail; "D:/" climbs to "D:".
    const AscendCase cases[] = {
        {"a", true, ""},        {"/", true, ""},     {"a/b/c", true, "a/b"}, {"", false, ""},
        {"D:", false, "D:"},    {"D:/", true, "D:"},
    };
    for (const AscendCase& c : cases)
    {
        Url url = withPath (c.path, IUrl::kFile);
        // The kind is set to file again, so the folder kind after a successful ascend can only
        // come from ascend itself.
        url.setType (IUrl::kFile);
        EXPECT_EQ (url.ascend (), c.result) << c.path;
        EXPECT_EQ (utf8 (url.getPath ()), c.after) << c.path;
        EXPECT_EQ (url.getType (), c.result ? IUrl::kFolder : IUrl::kFile) << c.path;
    }
}

struct DescendCase
{
    const char* path;
    const char* name;
    int32 type;
    const char* after;
    int32 afterType;
};

TEST (Url, DescendsIntoSegments)
{
    // A "/" is added only between segments: an empty base gives "b", a leading "/" on the name is
    // not doubled, and the base "/" yields "/b"; kDetect reads the kind from a trailing "/".
    const DescendCase cases[] = {
        {"a", "b", IUrl::kFile, "a/b", IUrl::kFile},
        {"", "b", IUrl::kFolder, "b", IUrl::kFolder},
        {"a", "/b", IUrl::kFile, "a/b", IUrl::kFile},
        {"a", "b/c/", IUrl::kDetect, "a/b/c", IUrl::kFolder},
        {"a", "b/c", IUrl::kDetect, "a/b/c", IUrl::kFile},
        {"/", "b", IUrl::kFile, "/b", IUrl::kFile},
    };
    for (const DescendCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every base is a folder, so a file result comes from the type argument.
        Url url = withPath (c.path, IUrl::kFolder);
        url.descend (String (c.name), c.type);
        EXPECT_EQ (utf8 (url.getPath ()), c.after) << c.path << " + ";
        EXPECT_EQ (url.getType (), c.afterType) << c.path << " + ";
    }
}

TEST (Url, TellsRootAndRelativePaths)
{
    // Only "", "." and ".." or a path starting with "./" or "../" count as relative; ".x", "..x"
    // and "x/.." do not.
    const std::pair<const char*, bool> relative[] = {
        {"", true},   {".", true},   {"..", true},  {"./x", true}, {"../x", true},
        {"x/y", false}, {"/x", false}, {".x", false}, {"..x", false}, {"x/..", false},
    };
    for (const auto& [path, expected] : relative)
    {
        Url url = withPath (path);
        EXPECT_EQ (url.isRelative (), expected) << path;
        EXPECT_EQ (url.isAbsolute (), !expected) << path;
    }
    // The empty path, "/" and a drive letter with or without "/" are roots; "ab" is not, so a
    // two-character path needs the ":".
    const std::pair<const char*, bool> roots[] = {
        {"", true}, {"/", true}, {"D:", true}, {"D:/", true}, {"D:/x", false}, {"a", false}, {"ab", false},
    };
    for (const auto& [path, expected] : roots)
        EXPECT_EQ (withPath (path).isRootPath (), expected) << path;
}

//------------------------------------------------------------------------------------------------------------

struct RelativeCase
{
    const char* base;
    const char* url;
    bool result;
    const char* path;
    const char* host;
};

TEST (Url, MakesUrlsRelativeToABase)
{
    // A base must match whole segments ("Base" is not a prefix of "Basement"), and protocol, host
    // and case must match; a failure leaves path and host as they were.
    const RelativeCase cases[] = {
        {"file:///Base", "file:///Base/x/y", true, "./x/y", ""},
        {"file:///Base", "file:///Base", true, ".", ""},
        {"file:///Base", "file:///Basement", false, "Basement", ""},
        {"file:///Base", "package:///Base/x", false, "Base/x", ""},
        {"file:///Base", "file:///base/x", false, "base/x", ""},       // names differ in case here
        {"package://p/Base", "package://p/Base/x", true, "./x", ""},
        {"package://p/Base", "package://q/Base/x", false, "Base/x", "q"},
        {"file:///", "file:///x", true, "./x", ""},                     // below the root
        {"file:////", "file:////x", true, "./x", ""},
    };
    for (const RelativeCase& c : cases)
    {
        Url base = parse (c.base, IUrl::kFolder);
        Url url = parse (c.url, IUrl::kFile);
        EXPECT_EQ (url.makeRelative (base), c.result) << c.url << " against " << c.base;
        EXPECT_EQ (utf8 (url.getPath ()), c.path) << c.url << " against " << c.base;
        EXPECT_EQ (utf8 (url.getHostName ()), c.host) << c.url << " against " << c.base;
    }
}

struct AbsoluteCase
{
    const char* path;
    int32 type;
    const char* result;
    int32 resultType;
};

TEST (Url, MakesUrlsAbsoluteAgainstABase)
{
    // Against "Base/Sub", "../c" gives "Base/c", ".." ends on the folder "Base", and ".." segments
    // beyond the root are dropped, so "../../../../x" gives "x".
    const AbsoluteCase cases[] = {
        {"../c", IUrl::kFile, "Base/c", IUrl::kFile},
        {"./x", IUrl::kFile, "Base/Sub/x", IUrl::kFile},
        {"./a/./b", IUrl::kFolder, "Base/Sub/a/b", IUrl::kFolder},
        {"", IUrl::kFolder, "Base/Sub", IUrl::kFolder},
        {"../../../../x", IUrl::kFile, "x", IUrl::kFile},      // nothing above the root
        {"..", IUrl::kFile, "Base", IUrl::kFolder},
    };
    const Url base = parse ("package://pkg/Base/Sub", IUrl::kFolder);
    for (const AbsoluteCase& c : cases)
    {
        Url url;
        // The URL gets a path only; protocol and host must come from the base.
        url.setPath (String (c.path), c.type);
        // Guards the row: setPath must have kept the given kind before makeAbsolute is judged.
        ASSERT_EQ (url.getType (), c.type) << c.path;
        EXPECT_TRUE (url.makeAbsolute (base)) << c.path;
        EXPECT_EQ (utf8 (url.getProtocol ()), "package") << c.path;
        EXPECT_EQ (utf8 (url.getHostName ()), "pkg") << c.path;
        EXPECT_EQ (utf8 (url.getPath ()), c.result) << c.path;
        EXPECT_EQ (url.getType (), c.resultType) << c.path;
    }
}

struct NormalizeCase
{
    const char* url;
    const char* path;
};

TEST (Url, NormalizesDotSegments)
{
    // "a/./b/../c": "." goes, and "b" cancels with "..", giving "a/c".
    const NormalizeCase cases[] = {
        {"file:///a/./b/../c", "a/c"},
        {"file:///a/..", "a/.."},               // only a trailing "/..": left as it is
        {"file:///../../x", "x"},
        {"file:///a/b", "a/b"},
        // packages and resources are closed: nothing leads out of them
        {"resource:///../x", "x"},
        {"package://p/a/..", ""},
        {"package://p/..", ""},
        {"resource:///a/./b", "a/b"},
    };
    for (const NormalizeCase& c : cases)
    {
        Url url = parse (c.url, IUrl::kFile);
        url.normalize (IUrl::kResolveDots);
        EXPECT_EQ (utf8 (url.getPath ()), c.path) << c.url;
    }

    Url withParameters = parse ("file:///a/./b?x=1", IUrl::kFile);
    // Flag 0 asks for nothing, so the dots stay.
    withParameters.normalize (0);
    EXPECT_EQ (utf8 (withParameters.getPath ()), "a/./b");
    withParameters.normalize (IUrl::kResolveDots);
    EXPECT_EQ (utf8 (withParameters.getPath ()), "a/b");
    EXPECT_EQ (withParameters.getType (), IUrl::kFile);
    EXPECT_EQ (withParameters.getParameterCount (), 0);    // a rebuilt URL carries none
}

struct EqualCase
{
    const char* a;
    const char* b;
    bool equal;
    bool equalWithParameters;
};

TEST (Url, ComparesUrls)
{
    // Each row is checked with and without parameters, in both directions, and through equals,
    // which must match the comparison with parameters.
    const EqualCase cases[] = {
        {"file://localhost/x", "file:///x", true, true},
        {"file://LOCALHOST/x", "file:///x", false, false},     // file names and hosts are case-sensitive here
        {"file:///X", "file:///x", false, false},
        {"package://P/x", "package://p/x", false, false},
        {"file:////x", "file:///x", true, true},                 // one leading "/" does not count
        {"file:///x?a=1", "file:///x?a=1", true, true},
        {"file:///x?a=1", "file:///x?a=2", true, false},
        {"file:///x?a=1&b=2", "file:///x?b=2&a=1", true, false},  // pairs compare in order
        {"file:///x", "file:///x?a=1", true, false},
        {"file:///x", "file:///x/", false, false},                 // a file is not a folder
        {"file:///x", "virtual:///x", false, false},
    };
    for (const EqualCase& c : cases)
    {
        const Url a = parse (c.a), b = parse (c.b);
        EXPECT_EQ (a.isEqualUrl (b, false), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ (a.isEqualUrl (b, true), c.equalWithParameters) << c.a << " vs " << c.b;
        EXPECT_EQ (b.isEqualUrl (a, true), c.equalWithParameters) << c.b << " vs " << c.a;
        EXPECT_EQ (a.equals (b), c.equalWithParameters) << c.a << " vs " << c.b;
    }
}

TEST (Url, KnowsWhatLiesBelowIt)
{
    // Each row gives parent text, child text, and whether the child lies below the parent.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"file:///a", "file:///a/b", true},
        {"file:///a", "file:///ab", false},
        {"file:///a", "file:///a", false},
        {"file:///a", "file:///a/../b", false},      // the place counts, not the text
        {"file:///", "file:///x", true},
        {"package://", "package://p/x", true},       // no host and no path: every package
        {"package://q/", "package://p/x", false},
        {"file:///a", "package:///a/b", false},
        {"smb://h/a", "smb://h/a/./b", true},
    };
    for (const auto& [parent, child, expected] : cases)
        EXPECT_EQ (parse (parent, IUrl::kFolder).isParentOf (parse (child)), expected) << parent << " / " << child;
}

// The key a URL's place compares by: the same for the texts and kinds that name one place, and what it holds
// follows it in the key's order.
TEST (Url, KeysItsPlace)
{
    struct Case
    {
        const char* url;
        const char* protocol;
        const char* host;
        const char* path;
    };
    // Keys drop repeated "/" and dot segments, ignore a trailing "/", and drop a file URL's host,
    // while other protocols keep theirs.
    const Case cases[] = {
        {"file:///a/b", "file", "", "a/b"},
        {"file:///a/b/", "file", "", "a/b"},
        {"file://localhost/a//b", "file", "", "a/b"},
        {"file://LOCALHOST/a", "file", "", "a"},           // a file URL's host names no other place: its native
        {"file://Server/a/b", "file", "", "a/b"},          // path is the same whatever the host says
        {"file:////a/./c/../b", "file", "", "a/b"},
        {"file:///../../x", "file", "", "x"},
        {"file:///a/..", "file", "", ""},
        {"file:///", "file", "", ""},
        {"package://Kit/", "package", "Kit", ""},
        {"package://Kit/Sub/../A.txt", "package", "Kit", "A.txt"},
        {"smb://localhost/x", "smb", "localhost", "x"},     // only a file URL's "localhost" is this machine
    };
    for (const Case& c : cases)
    {
        // The true argument asks for a case-sensitive key; below, false makes a file path lower
        // case.
        const Url::Place place = Url::getPlace (parse (c.url), true);
        EXPECT_EQ (utf8 (place.protocol), c.protocol) << c.url;
        EXPECT_EQ (utf8 (place.host), c.host) << c.url;
        EXPECT_EQ (utf8 (place.path), c.path) << c.url;
    }

    // Where file names ignore case, a file URL's path is keyed in lower case; other protocols never.
    EXPECT_EQ (utf8 (Url::getPlace (parse ("file:///A/B.txt"), false).path), "a/b.txt");
    EXPECT_TRUE (Url::getPlace (parse ("file://LOCALHOST/x"), false) == Url::getPlace (parse ("file:///x"), false));
    EXPECT_EQ (utf8 (Url::getPlace (parse ("package://Kit/A"), false).path), "A");

    // One place as a file and as a folder is one key; the places inside "a" sort after it and before "a0".
    EXPECT_TRUE (Url::getPlace (parse ("file:///a", IUrl::kFile)) == Url::getPlace (parse ("file:///a", IUrl::kFolder)));
    // The test expects one place inside "a" to sort after "a" and before its neighbour "a0"; holds
    // is strict, so a place does not hold itself.
    const Url::Place a = Url::getPlace (parse ("file:///a")), inside = Url::getPlace (parse ("file:///a/z"));
    const Url::Place after = Url::getPlace (parse ("file:///a0"));
    EXPECT_TRUE (a < inside && inside < after);
    EXPECT_TRUE (a.holds (inside));
    EXPECT_FALSE (a.holds (after));
    EXPECT_FALSE (a.holds (a));
}

//------------------------------------------------------------------------------------------------------------

TEST (Url, WritesNativePathsWholeOrNotAtAll)
{
    struct Case
    {
        const char* path;
        // Buffer size in units, counting the terminating zero.
        int32 size;
        bool result;
        const char* written;
        bool isPlace;       // the path has a native form at all
    };
    // "abcdef" becomes "/abcdef", 7 units plus the zero, so 8 fits and 7 is refused; "/abs" needs
    // 5 and "/" needs 2.
    const Case cases[] = {
        {"abcdef", 8, true, "/abcdef", true},
        {"abcdef", 7, false, "", true},         // one unit short: refused, not cut
        {"abcdef", 4, false, "", true},
        {"/abs", 5, true, "/abs", true},
        {"/", 2, true, "/", true},
        {"", 16, false, "", false},             // an empty path is never "/"
        {".", 16, false, "", false},
        {"./x", 16, false, "", false},
        {"../x", 16, false, "", false},
    };
    for (const Case& c : cases)
    {
        Url url = withPath (c.path);
        uchar buffer[20];
        // Filling with 'Z' shows any unit written past size.
        for (uchar& unit : buffer)
            unit = 'Z';
        EXPECT_EQ (url.getNativePathChars (buffer, c.size), c.result) << c.path << " in " << c.size;
        // A refused write must leave an empty string, so the first unit is zero even then.
        EXPECT_EQ (utf8 (String (buffer)), c.written) << c.path << " in " << c.size;
        // Units from size to the end of the 20-unit array must still be 'Z'.
        for (int32 i = c.size; i < 20; i++)
            EXPECT_EQ (buffer[i], 'Z') << "written behind the buffer: " << c.path;

        String native;
        EXPECT_EQ (url.getNativePath (native), c.isPlace) << c.path;
    }
    // A null buffer is refused.
    EXPECT_FALSE (withPath ("x").getNativePathChars (nullptr, 4));
}

TEST (Url, WritesPOSIXPathsWholeOrNotAtAll)
{
    char buffer[16];
    // "/Users/" is 7 bytes and the escaped character takes 2, so the POSIX path needs 9 bytes plus
    // the zero.
    Url url = withPath ("Users/\xc3\xbc");
    EXPECT_TRUE (url.toPOSIXPath (buffer, 16));
    EXPECT_STREQ (buffer, "/Users/\xc3\xbc");
    EXPECT_TRUE (url.toPOSIXPath (buffer, 10));      // nine bytes and the zero
    EXPECT_FALSE (url.toPOSIXPath (buffer, 9));
    EXPECT_STREQ (buffer, "");

    // 0xD800 is a high surrogate with no low surrogate after it.
    const uchar lone[] = {'a', 0xD800, 'b', 0};
    Url broken;
    broken.setPath (String (lone), IUrl::kFile);
    EXPECT_FALSE (broken.toPOSIXPath (buffer, 16));   // no UTF-8 form: refused, not cut at the surrogate
    EXPECT_STREQ (buffer, "");
    EXPECT_FALSE (withPath ("./x").toPOSIXPath (buffer, 16));
    EXPECT_FALSE (withPath ("").toPOSIXPath (buffer, 16));
}

TEST (Url, ReadsNativeAndPOSIXPaths)
{
    struct Case
    {
        const char* native;
        int32 type;
        const char* path;
        int32 resultType;
        const char* nativeBack;     // empty: a relative URL has no native path
    };
    // A path without a leading "/" becomes relative with "./" added, unless it already starts with
    // "../", and then has no native path; "/" stays a root folder.
    const Case cases[] = {
        {"/home/a/b.txt", IUrl::kDetect, "home/a/b.txt", IUrl::kFile, "/home/a/b.txt"},
        {"/home/a/", IUrl::kDetect, "home/a", IUrl::kFolder, "/home/a"},
        {"/", IUrl::kDetect, "/", IUrl::kFolder, "/"},                    // the root stays a place
        {"rel/x", IUrl::kFile, "./rel/x", IUrl::kFile, ""},               // stays relative
        {"../x", IUrl::kFile, "../x", IUrl::kFile, ""},
        {"", IUrl::kDetect, "", IUrl::kFolder, ""},
        {"/\xc3\xa9t\xc3\xa9", IUrl::kFile, "\xc3\xa9t\xc3\xa9", IUrl::kFile, "/\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases)
    {
        // Starts as a package URL with a host and a parameter, so fromPOSIXPath must switch to
        // "file" and clear the host.
        Url fromPOSIX = parse ("package://p/x?a=1");
        EXPECT_TRUE (fromPOSIX.fromPOSIXPath (c.native, c.type)) << c.native;
        Url fromNative;
        EXPECT_TRUE (fromNative.setNativePath (textFromUTF8 (c.native), c.type)) << c.native;
        for (const Url* url : {&fromPOSIX, &fromNative})
        {
            EXPECT_EQ (utf8 (url->getProtocol ()), "file") << c.native;
            EXPECT_EQ (utf8 (url->getHostName ()), "") << c.native;
            EXPECT_EQ (utf8 (url->getPath ()), c.path) << c.native;
            EXPECT_EQ (url->getType (), c.resultType) << c.native;
            // A URL is relative exactly when the row expects no native path back.
            EXPECT_EQ (url->isRelative (), *c.nativeBack == 0) << c.native;
            String back;
            EXPECT_EQ (url->getNativePath (back), *c.nativeBack != 0) << c.native;
            EXPECT_EQ (utf8 (back), c.nativeBack) << c.native;
        }
    }

    Url url = parse ("package://p/x");
    // Bytes that are not valid UTF-8 are refused, and the earlier URL is kept whole.
    EXPECT_FALSE (url.fromPOSIXPath ("/a\xff", IUrl::kFile));     // not UTF-8: refused
    EXPECT_EQ (composed (url), "package://p/x");

    Url backslashes;
    // Backslashes in a native path become "/" separators.
    backslashes.setNativePath (String ("/dir\\sub\\x.txt"), IUrl::kDetect);
    EXPECT_EQ (utf8 (backslashes.getPath ()), "dir/sub/x.txt");
    const uchar units[] = {'/', 'a', '/', 'b', 0};
    // The uchar overload with kFolder composes with a trailing "/".
    backslashes.setNativePath (units, IUrl::kFolder);
    EXPECT_EQ (composed (backslashes), "file:///a/b/");
}

//------------------------------------------------------------------------------------------------------------

TEST (Url, CachesFileTypes)
{
    Url url = withPath ("a/b.TXT");
    // The cached type keeps the extension in lower case.
    EXPECT_EQ (utf8 (url.getFileType ().getExtension ()), "txt");      // known by its extension
    EXPECT_TRUE (url.getFileType ().isValid ());

    const FileType xml ("XML Document", "xml", "text/xml", "TEXT");
    // With true, the path takes the type's extension.
    url.setFileType (xml, true);
    EXPECT_EQ (utf8 (url.getPath ()), "a/b.xml");
    EXPECT_EQ (utf8 (url.getFileType ().getDescription ()), "XML Document");
    EXPECT_EQ (utf8 (url.getFileType ().getMimeType ()), "text/xml");

    url.setExtension (String ("json"), true);                           // the cache follows the path
    EXPECT_EQ (utf8 (url.getFileType ().getDescription ()), "");
    EXPECT_EQ (utf8 (url.getFileType ().getExtension ()), "json");

    Url folder = withPath ("a/b.d", IUrl::kFolder);
    EXPECT_FALSE (folder.getFileType ().isValid ());                    // folders have no type
    // Setting a type on a folder makes it a file but, with false, leaves its path.
    folder.setFileType (xml, false);
    EXPECT_EQ (folder.getType (), IUrl::kFile);
    EXPECT_EQ (utf8 (folder.getPath ()), "a/b.d");
}

TEST (Url, CopiesAllFields)
{
    Url original = parse ("package://pkg/a/b.xml?k=v", IUrl::kFile);
    original.setFileType (FileType ("Doc", "xml", nullptr, nullptr), false);

    Url copy (original);
    IUrl* cloned = nullptr;
    ASSERT_EQ (original.cloneUrl (&cloned), kResultOk);
    AutoPtr<IUrl> clone (cloned);
    Url assigned;
    // The cast picks the assignment taking an IUrl instead of the Url copy assignment.
    assigned = static_cast<const IUrl&> (original);
    for (const IUrl* url : {static_cast<const IUrl*> (&copy), static_cast<const IUrl*> (clone.get ()), static_cast<const IUrl*> (&assigned)})
    {
        EXPECT_TRUE (url->isEqualUrl (original, true));
        EXPECT_EQ (utf8 (url->getFileType ().getDescription ()), "Doc");
    }

    // The copies have dictionaries of their own.
    copy.getParameters ().set (String ("k"), String ("changed"));
    EXPECT_EQ (parametersOf (original), (UrlPairs {{"k", "v"}}));
    // Assigning from a URL without parameters clears the old pair.
    assigned.assign (parse ("file:///x"));
    EXPECT_EQ (assigned.getParameterCount (), 0);
    // Self-assignment must keep the text.
    assigned.assign (assigned);
    EXPECT_EQ (composed (assigned), "file:///x");

    // A null out-pointer is refused with kInvalidArgument.
    EXPECT_EQ (original.cloneUrl (nullptr), kInvalidArgument);
}

TEST (Url, IsAFrameworkObject)
{
    AutoPtr<Url> url (new Url);
    url->setUrl (String ("file:///a/b?x=1"), IUrl::kFile);

    IUrl* asUrl = nullptr;
    // queryInterface adds a reference, which the release below gives back.
    ASSERT_EQ (url->queryInterface (IUrl::iid, reinterpret_cast<void**> (&asUrl)), kResultOk);
    EXPECT_EQ (asUrl, static_cast<IUrl*> (url.get ()));
    EXPECT_EQ (unknownCast<Url> (asUrl), url.get ());
    asUrl->release ();

    Variant value;
    // The "url" property is the composed text without the parameters.
    ASSERT_TRUE (url->getProperty (value, "url"));
    EXPECT_EQ (utf8 (String (value.getString ())), "file:///a/b");    // without parameters

    Variant result;
    // Through the message, ascend takes "a/b" to "a" and returns 1 for success.
    Message ascend ("ascend");
    ASSERT_TRUE (url->invokeMethod (result, ascend));
    EXPECT_EQ (result.getInt (), 1);
    // With the extra argument the composed text ends in "/", so "sub" becomes a folder.
    Message descend ("descend", Variant (String ("sub"), true), Variant (int32 (1)));
    ASSERT_TRUE (url->invokeMethod (result, descend));
    EXPECT_EQ (result.getInt (), 1);
    EXPECT_EQ (composed (*url), "file:///a/sub/");
    // Without the extra argument the new segment is a file; the result is not checked.
    Message descendFile ("descend", Variant (String ("f.txt"), true));
    url->invokeMethod (result, descendFile);
    EXPECT_EQ (composed (*url), "file:///a/sub/f.txt");

    AutoPtr<Object> clone (url->clone ());
    EXPECT_TRUE (clone->isClass (Url::metaClass));
    EXPECT_TRUE (clone->equals (*url));
    // A plain Object never equals a Url.
    EXPECT_FALSE (clone->equals (Object ()));

    AutoPtr<Object> created (Url::metaClass.createObject ());
    ASSERT_TRUE (created);
    EXPECT_TRUE (static_cast<Url*> (created.get ())->isEmpty ());
    EXPECT_TRUE (Url::getEmpty ().isEmpty ());
    // The shared empty URL is of kind file.
    EXPECT_EQ (Url::getEmpty ().getType (), IUrl::kFile);
}

TEST (UrlWithTitle, ShowsItsTitleOrItsPath)
{
    UrlWithTitle titled (parse ("file:///a/b.txt"), String ("My File"));
    UrlWithTitle untitled (parse ("file:///a/b.txt"), String ());
    String shown;
    ASSERT_TRUE (titled.toString (shown));
    EXPECT_EQ (utf8 (shown), "My File");
    ASSERT_TRUE (untitled.toString (shown));
    // Without a title the native-style path "/a/b.txt" is shown.
    EXPECT_EQ (utf8 (shown), "/a/b.txt");
    // Comparison uses the shown texts, and "M" sorts after "/".
    EXPECT_GT (titled.compare (untitled), 0);       // "M" after "/"
    EXPECT_EQ (titled.compare (titled), 0);

    AutoPtr<Object> clone (titled.clone ());
    EXPECT_TRUE (clone->isClass (UrlWithTitle::metaClass));
    ASSERT_TRUE (clone->toString (shown));
    EXPECT_EQ (utf8 (shown), "My File");
    EXPECT_TRUE (clone->equals (titled));
}

TEST (UrlFilter, PassesEveryUrl)
{
    AutoPtr<UrlFilter> filter (new UrlFilter);
    EXPECT_TRUE (filter->matches (Url ()));
    EXPECT_TRUE (filter->matches (parse ("file:///x")));
    IUrlFilter* asFilter = nullptr;
    ASSERT_EQ (filter->queryInterface (IUrlFilter::iid, reinterpret_cast<void**> (&asFilter)), kResultOk);
    // The reference from creation plus the one that queryInterface added.
    EXPECT_EQ (filter->getRetainCount (), 2);
    asFilter->release ();
}

} // namespace
} // namespace Tyx
