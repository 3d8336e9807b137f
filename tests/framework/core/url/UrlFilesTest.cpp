// The URL operations that ask the system module: resources, language variants, legal and unique names, the
// file-type registry, case sensitivity, and URLs kept in attribute lists. Every file lives in a temporary tree
// that HOME, XDG_* and the resource folder point into.

#include "support/FileTestFolder.h"

#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/url/LegalFileName.h"
#include "core/url/Url.h"
#include "core/url/Utf8Text.h"
#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/SystemModule.h"
#include "tyx/xml/IStringDictionary.h"
#include "support/Printers.h"

#include <filesystem>
#include <string>

namespace Tyx {
namespace {

using Testing::utf8;

using Testing::FileTestFolder;

// Builds a String from raw UTF-8 bytes so the tables can hold names above ASCII as byte escapes;
// the length comes from the std::string, so the text needs no terminator.
String fileNameFromUTF8 (const std::string& bytes)
{
    String s;
    Utf8Text::decode (s, bytes.data (), static_cast<int64> (bytes.size ()), true);
    return s;
}

// Composes the URL back into UTF-8 text, leaving out parameters unless withParameters is set;
// failure messages use it to show what a load produced.
std::string composedText (const IUrl& url, bool withParameters = false)
{
    String out;
    url.getUrl (out, withParameters);
    return utf8 (out);
}

// The size check comes first so the offset s.size () - tail.size () cannot wrap around when tail
// is longer than s.
bool endsWith (const std::string& s, const std::string& tail)
{
    return s.size () >= tail.size () && s.compare (s.size () - tail.size (), tail.size (), tail) == 0;
}

// Fixture over FileTestFolder, whose work () and root give paths in the temporary tree; these
// helpers turn those paths into URLs and resource-folder paths.
class UrlFiles : public FileTestFolder
{
protected:
    // Builds a URL from a path below the work folder through fromPOSIXPath; the default kFile
    // means callers naming a folder must pass IUrl::kFolder, as the makeUnique and file-type
    // folder cases do.
    Url at (const std::string& relative, int32 type = IUrl::kFile) const
    {
        Url url;
        url.fromPOSIXPath (work (relative).c_str (), type);
        return url;
    }

    // Path inside the resource folder, root + "/res/" + relative; every ResourceUrl path in these
    // tests is written relative to this folder.
    std::string res (const std::string& relative) const { return root + "/res/" + relative; }

    // Asks the system module's file system, so resource and localized URLs are resolved the way
    // the rest of the program sees them.
    static bool exists (const IUrl& url) { return GetFileSystem ()->exists (url); }
};

//------------------------------------------------------------------------------------------------------------

TEST_F (UrlFiles, ResourceUrlsNameTheModuleAndStayInTheResourceFolder)
{
    // One file goes inside the resource folder and one into the work folder, which a resource path
    // could reach only by climbing out with "..".
    std::filesystem::create_directory (res ("forms"));
    writeFile (res ("forms/main.xml"), "<Form/>");
    writeFile (work ("secret.txt"), "outside");

    ResourceUrl form (String ("forms/main.xml"));
    EXPECT_EQ (utf8 (form.getProtocol ()), "resource");
    const std::string program = utf8 (form.getHostName ());
    // The host is the running program's module name; ".core_tests" is 11 characters, so size () >
    // 11 proves that some name stands before the suffix.
    EXPECT_TRUE (endsWith (program, ".core_tests") && program.size () > 11) << program;
    EXPECT_EQ (utf8 (form.getPath ()), "forms/main.xml");
    EXPECT_EQ (form.getType (), IUrl::kFile);
    EXPECT_TRUE (exists (form));

    // With kDetect the trailing "/" makes a folder, and the stored path drops it, giving "forms".
    ResourceUrl folder (String ("forms/"), IUrl::kDetect);
    EXPECT_EQ (folder.getType (), IUrl::kFolder);
    EXPECT_EQ (utf8 (folder.getPath ()), "forms");

    // An address inside the text library names that module.
    ResourceUrl library (reinterpret_cast<void*> (&GetEmptyString), String ("x"));
    const std::string textLibrary = utf8 (library.getHostName ());
    EXPECT_TRUE (endsWith (textLibrary, ".tyxtext")) << textLibrary;
    // Stripping ".tyxtext" (8 characters) from one host and ".core_tests" (11) from the other must
    // leave the same text, so the two module names differ only in their last part.
    EXPECT_EQ (textLibrary.substr (0, textLibrary.size () - 8), program.substr (0, program.size () - 11));

    // ".." leads nowhere outside the resource folder, not even to a file that is there.
    for (const char* path : {"../work/secret.txt", "forms/../../work/secret.txt"})
    {
        // Braces instead of parentheses, because ResourceUrl escape (String (path)) would declare
        // a function taking a String named path.
        ResourceUrl escape {String (path)};
        EXPECT_FALSE (exists (escape)) << path;
        // Resolving "forms/../../work/secret.txt": "forms" and the first ".." cancel, the second
        // ".." has nothing above it and is dropped, leaving "work/secret.txt", which is a path
        // inside the resource folder where no file was written.
        escape.normalize (IUrl::kResolveDots);
        EXPECT_EQ (utf8 (escape.getPath ()), "work/secret.txt") << path;
        EXPECT_FALSE (exists (escape)) << path;
    }

    // Resource and localized URLs are plain URLs to the class registry.
    EXPECT_TRUE (form.isClass (Url::metaClass));
    // clone hands back a new object that the AutoPtr owns; it must still be a Url and equal to
    // form.
    AutoPtr<Object> copy (form.clone ());
    ASSERT_TRUE (copy);
    EXPECT_TRUE (copy->isClass (Url::metaClass));
    EXPECT_TRUE (copy->equals (form));
}

// One row of the name-variant table: LANG is set, the URL is localized, and its path must then
// name expected.
struct LocalizeCase
{
    const char* language;       ///< LANG, or null for none
    const char* path;           ///< below the work folder
    const char* expected;       ///< the path the URL names afterwards
};

TEST_F (UrlFiles, LocalizedUrlsTakeTheVariantOfTheLanguageWhereItExists)
{
    std::filesystem::create_directory (work ("res"));
    for (const char* file : {"res/help.html", "res/help-fr.html", "res/help-en.html", "res/notes.md",
                             "res/notes-de.md", "res/plain", "res/plain-de", "res/archive.tar.gz"})
        writeFile (work (file), "x");
    std::filesystem::create_directory (work ("res/pages-de"));

    const LocalizeCase cases[] = {
        {"fr_FR.UTF-8", "res/help.html", "res/help-fr.html"},
        {"fr", "res/help.html", "res/help-fr.html"},
        {"de_DE.UTF-8", "res/help.html", "res/help.html"},   // no German variant
        {"en_GB.UTF-8", "res/help.html", "res/help.html"},   // English is the original
        {nullptr, "res/help.html", "res/help.html"},         // no language: English
        {"C", "res/help.html", "res/help.html"},
        {"de_AT", "res/notes.md", "res/notes-de.md"},         // a kind nobody registered
        {"de", "res/plain", "res/plain-de"},                  // no extension
        {"de", "res/archive.tar.gz", "res/archive.tar.gz"},
        {"de", "res/missing.html", "res/missing.html"},
        {"de", "res/pages/", "res/pages-de"},                 // a folder stays a folder
    };
    for (const LocalizeCase& c : cases)
    {
        // A null language passes std::nullopt, which the table marks as no language; every other
        // row sets LANG to its text.
        setVariable ("LANG", c.language ? std::optional<std::string> (c.language) : std::nullopt);
        Url original;
        // kDetect lets the trailing "/" of "res/pages/" make a folder URL, so the folder row
        // checks that localizing keeps the kind.
        original.fromPOSIXPath (work (c.path).c_str (), IUrl::kDetect);
        // A parameter is set before localizing so the test can see that LocalizedUrl carries
        // parameters over from the original.
        original.getParameters ().set (String ("k"), String ("v"));

        LocalizedUrl url (original);
        // The expected path also goes through at (), and so through the same fromPOSIXPath
        // conversion as the original path.
        EXPECT_EQ (utf8 (url.getPath ()), utf8 (at (c.expected).getPath ())) << c.path << " in " << (c.language ? c.language : "-");
        EXPECT_EQ (url.getType (), original.getType ()) << c.path;
        EXPECT_EQ (utf8 (url.getParameters ().lookup (String ("k"))), "v") << c.path;
        // A URL that is already localized must refuse another variant and keep its path, which the
        // next check confirms.
        EXPECT_FALSE (url.localize (String ("help"))) << "no variant of a variant: " << c.path;
        EXPECT_EQ (utf8 (url.getPath ()), utf8 (at (c.expected).getPath ())) << c.path;
    }
}

// One row of the localizer table: the resource path, the context passed to LocalizedUrl, and the
// resource path that must result.
struct LocalizerCase
{
    const char* language;
    const char* path;           ///< of the resource
    const char* context;
    const char* expected;       ///< the path the URL names afterwards
};

TEST_F (UrlFiles, LocalizedUrlsAskTheLocalizerForVariantsInLanguageFolders)
{
    // create_directory makes one level only, so each parent comes in the list before its children,
    // for example "pages" before "pages/de".
    for (const char* folder : {"pages", "pages/de", "pages/fr", "Help", "Help/de"})
        std::filesystem::create_directory (res (folder));
    for (const char* file : {"pages/guide.html", "pages/de/guide.html", "pages/Guide.html", "pages/fr/Guide.html",
                             "pages/intro.html", "Help/de/intro.html", "pages/both.html", "pages/both-de.html",
                             "pages/de/both.html"})
        writeFile (res (file), "x");

    // Rows show the lookup order: the "-de" name variant beats a "de" folder beside the resource,
    // that folder beats the context's folder, and an empty context skips the folder search.
    const LocalizerCase cases[] = {
        {"de", "pages/guide.html", "Help", "pages/de/guide.html"},      // beside the resource
        {"de", "pages/intro.html", "Help", "Help/de/intro.html"},       // in the context's language folders
        {"de", "pages/both.html", "Help", "pages/both-de.html"},        // the name variant comes first
        {"de", "pages/guide.html", "", "pages/guide.html"},             // no context: the localizer is not asked
        {"fr", "pages/Guide.html", "Help", "pages/fr/Guide.html"},      // the name keeps its case
        {"es", "pages/guide.html", "Help", "pages/guide.html"},         // no Spanish variant anywhere
        {"en", "pages/guide.html", "Help", "pages/guide.html"},
    };
    for (const LocalizerCase& c : cases)
    {
        // SCOPED_TRACE adds the row's path, language and context to every failure in this pass of
        // the loop.
        SCOPED_TRACE (std::string (c.path) + " in " + c.language + ", context " + c.context);
        setVariable ("LANG", std::optional<std::string> (c.language));
        LocalizedUrl url (ResourceUrl (String (c.path)), String (c.context));
        EXPECT_EQ (utf8 (url.getProtocol ()), "resource");
        EXPECT_EQ (utf8 (url.getPath ()), c.expected);
        // Each expected path names a file written above, so the result must be a resource that
        // really exists.
        EXPECT_TRUE (exists (url));
    }
}

TEST_F (UrlFiles, LegalFileNamesHoldNothingAFileSystemRefuses)
{
    struct Case
    {
        const char* input;
        const char* expected;
    };
    // The rows show the rules: ":" and "/" become "_", a newline becomes "_", spaces and a dot at
    // either end are dropped, an empty name or ".." becomes "_", and bytes above ASCII pass
    // through unchanged.
    const Case cases[] = {
        {"Veltaron OXcontrolpanel", "Veltaron OXcontrolpanel"},
        {"Mixer: A/B", "Mixer_ A_B"},
        {"", "_"},
        {"..", "_"},
        {" name. ", "name"},
        {"line\nend", "line_end"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (utf8 (LegalFileName (fileNameFromUTF8 (c.input))), c.expected) << c.input;

    // Long names are cut to what a file system takes, at a whole character.
    const LegalFileName longName (fileNameFromUTF8 (std::string (300, 'a')));
    // 300 ASCII characters are cut to 255 units.
    EXPECT_EQ (longName.length (), 255);
}

// "Preset.xml" and "Preset 2.xml" exist, so the next free number for either name is 3.
TEST_F (UrlFiles, MakeUniqueFindsAFreeNameOrChangesNothing)
{
    writeFile (work ("Preset.xml"), "1");
    writeFile (work ("Preset 2.xml"), "2");
    std::filesystem::create_directory (work ("Folder.d"));

    struct Case
    {
        const char* path;
        int32 type;
        bool forceNumber;
        const char* expected;
    };
    // forceNumber adds " 2" even to a free name, and a name that already ends in a number is
    // counted up ("Preset 2.xml" becomes "Preset 3.xml", not "Preset 2 2.xml").
    const Case cases[] = {
        {"Free.xml", IUrl::kFile, false, "Free.xml"},
        {"Free.xml", IUrl::kFile, true, "Free 2.xml"},
        {"Preset.xml", IUrl::kFile, false, "Preset 3.xml"},
        {"Preset 2.xml", IUrl::kFile, false, "Preset 3.xml"},
        {"Folder.d", IUrl::kFolder, false, "Folder.d 2"},     // a folder's name has no extension
    };
    for (const Case& c : cases)
    {
        Url url = at (c.path, c.type);
        EXPECT_TRUE (url.makeUnique (c.forceNumber)) << c.path;
        EXPECT_EQ (utf8 (url.getPath ()), utf8 (at (c.expected).getPath ())) << c.path;
        // Renaming must keep the kind the URL was built with.
        EXPECT_EQ (url.getType (), c.type) << c.path;
    }

    // A URL that names no place stays as it is.
    for (const char* path : {"", "./Preset.xml", "../x"})
    {
        // Built with setProtocol and setPath so the empty, "./" and "../" paths stay as given;
        // makeUnique must refuse them even when forced and leave the path alone.
        Url url;
        url.setProtocol (String ("file"));
        url.setPath (String (path), IUrl::kFile);
        EXPECT_FALSE (url.makeUnique (true)) << '"' << path << '"';
        EXPECT_EQ (utf8 (url.getPath ()), path);
    }
}

TEST_F (UrlFiles, FileTypesComeFromTheRegistryElseFromTheExtension)
{
    // The arguments reach getDescription, getExtension, getMimeType and getMacType, in that order.
    const FileType preset ("URL Test Preset", "urltestpreset", "application/x-urltest", "UTPR");
    // ASSERT because every lookup below depends on the registration succeeding.
    ASSERT_TRUE (GetFileTypeRegistry ()->registerFileType (preset));

    // The extension is written "UrlTestPreset" while the type was registered as "urltestpreset",
    // so the registry lookup must ignore case.
    Url registered = at ("a/b.UrlTestPreset");
    const FileType& type = registered.getFileType ();
    EXPECT_EQ (utf8 (type.getDescription ()), "URL Test Preset");
    EXPECT_EQ (utf8 (type.getMimeType ()), "application/x-urltest");
    EXPECT_EQ (type.getMacType (), preset.getMacType ());

    Url builtIn = at ("page.xml");
    // "xml" resolves without being registered in this test.
    EXPECT_EQ (utf8 (builtIn.getFileType ().getMimeType ()), "text/xml");

    Url unknown = at ("a/b.Unregistered");
    // An unregistered extension still yields a type, holding the extension in lower case and no
    // description.
    EXPECT_EQ (utf8 (unknown.getFileType ().getExtension ()), "unregistered");
    EXPECT_EQ (utf8 (unknown.getFileType ().getDescription ()), "");

    // The cache follows the path: a new extension is looked up again.
    registered.setExtension (String ("xml"), true);
    EXPECT_EQ (utf8 (registered.getFileType ().getMimeType ()), "text/xml");
    // A type that was set wins over the registry's.
    registered.setFileType (FileType ("Mine", "xml", nullptr, nullptr), false);
    // The false argument leaves the path alone, and it already ends in "xml"; the type that was
    // set must now win over the registry's "text/xml" entry.
    EXPECT_EQ (utf8 (registered.getFileType ().getDescription ()), "Mine");
    // Folders have no type.
    EXPECT_FALSE (at ("dir.urltestpreset", IUrl::kFolder).getFileType ().isValid ());
}

TEST_F (UrlFiles, FileNamesCompareAsTheFileSystemTellsThem)
{
    // The expected results depend on the file system this test runs on.
    const bool fileSystem = GetFileSystem ()->isCaseSensitive ();
    Url upper, lower;
    upper.setUrl (String ("file:///A/File.txt"), IUrl::kDetect);
    lower.setUrl (String ("file:///a/file.txt"), IUrl::kDetect);
    EXPECT_EQ (upper.isCaseSensitive (), fileSystem);
    // The two URLs differ only in case, so they compare equal exactly when the file system ignores
    // case.
    EXPECT_EQ (upper.isEqualUrl (lower, false), !fileSystem);

    upper.setUrl (String ("package://Pkg/A.txt"), IUrl::kDetect);
    lower.setUrl (String ("package://pkg/a.txt"), IUrl::kDetect);
    // Package URLs are case-sensitive whatever the file system does.
    EXPECT_TRUE (upper.isCaseSensitive ());
    EXPECT_FALSE (upper.isEqualUrl (lower, false));
}

//------------------------------------------------------------------------------------------------------------

struct ArchiveCase
{
    // Text handed to setUrl.
    const char* url;
    // Kind argument handed to setUrl.
    int32 type;
    const char* saved;          ///< the "url" entry
};

TEST (Url, SavesAndLoadsItsTypeAndText)
{
    // A folder URL is saved with its trailing "/", and an empty URL saves as ":///", with empty
    // protocol, host and path.
    const ArchiveCase cases[] = {
        {"file:///a/b.txt", IUrl::kFile, "file:///a/b.txt"},
        {"file:///a/b/", IUrl::kDetect, "file:///a/b/"},
        {"package://pkg/dir/x.xml?id=5&name=a%20b", IUrl::kFile, "package://pkg/dir/x.xml?id=5&name=a%20b"},
        {"resource://com.veltaron.x/forms", IUrl::kFolder, "resource://com.veltaron.x/forms/"},
        {"", IUrl::kFile, ":///"},
    };
    for (const ArchiveCase& c : cases)
    {
        Url original;
        original.setUrl (String (c.url), c.type);
        AutoPtr<Attributes> list (new Attributes);
        // Storage wraps the attribute list; save writes the "url" entry and a "type" entry holding
        // the URL's kind as a number.
        ASSERT_TRUE (original.save (Storage (*list)));
        String saved;
        EXPECT_TRUE (list->getString ("url", saved));
        EXPECT_EQ (utf8 (saved), c.saved) << c.url;
        Variant type;
        ASSERT_TRUE (list->getAttribute (type, "type"));
        EXPECT_EQ (type.getInt (), original.getType ()) << c.url;

        // Whatever the URL held before goes; the saved parameters come back.
        Url loaded;
        // The target starts with a different protocol, host, path, kind and a parameter; the
        // isEqualUrl (…, true) below also compares parameters, so load must replace all of them.
        loaded.setUrl (String ("virtual://old/path?stale=1"), IUrl::kFolder);
        ASSERT_TRUE (loaded.load (Storage (*list))) << c.url;
        EXPECT_TRUE (loaded.isEqualUrl (original, true)) << c.url << " came back as " << composedText (loaded, true);
    }
}

TEST (Url, LoadLetsTheTextDecideWithoutANumericType)
{
    struct Case
    {
        // An empty Variant means the row writes no "type" entry at all.
        Variant type;               ///< empty: no "type" entry
        const char* url;
        int32 expected;
    };
    const Case cases[] = {
        {Variant (), "file:///a/b/", IUrl::kFolder},
        {Variant (), "file:///a/b", IUrl::kFile},
        {Variant (String ("1"), true), "file:///a/b/", IUrl::kFolder},      // no number: detected
        {Variant (2.0), "file:///a/b", IUrl::kFolder},
        {Variant (int32 (1)), "file:///a/b", IUrl::kFile},
        {Variant (int32 (7)), "file:///a/b/", IUrl::kFolder},               // no kind: detected
    };
    for (const Case& c : cases)
    {
        AutoPtr<Attributes> list (new Attributes);
        if (!c.type.isEmpty ())
            list->setAttribute ("type", c.type, 0);
        list->setAttribute ("url", Variant (String (c.url), true), 0);
        Url url;
        // The URL starts as a folder, so a file result shows that load replaced the kind instead
        // of keeping it.
        url.setUrl (String ("virtual://old/"), IUrl::kDetect);      // a folder before
        ASSERT_TRUE (url.load (Storage (*list))) << c.url;
        EXPECT_EQ (url.getType (), c.expected) << c.url;
        // Every row must store the path as "a/b", since the trailing "/" only ever sets the kind.
        EXPECT_EQ (utf8 (url.getPath ()), "a/b") << c.url;
    }

    // Without a text there is nothing to load.
    AutoPtr<Attributes> list (new Attributes);
    // A "type" entry with no "url" entry: load must fail and leave the earlier URL in place.
    list->setAttribute ("type", Variant (int32 (2)), 0);
    Url url;
    url.setUrl (String ("file:///kept"), IUrl::kFile);
    EXPECT_FALSE (url.load (Storage (*list)));
    EXPECT_EQ (composedText (url), "file:///kept");
}

} // namespace
} // namespace Tyx
