/*
 * Tests for the system module's folder lookups, identity texts, processor features, file-type
 * registry, module identifiers and local-URL resolution. Most tests use the FileTestFolder
 * fixture, under the alias SystemFolders. From it they use `root`, `setVariable` and `writeFile`.
 * The expected paths assume that HOME, the XDG variables and the resource-folder variable point
 * below `root` when each test starts. Tests change those variables one at a time and read folders
 * back through `folderOf`, which turns each answer into a POSIX path string.
 */
#include "support/FileTestFolder.h"
#include "platform/system/files/TestUrl.h"

#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "support/TreeFolders.h"

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

using SystemFolders = FileTestFolder;

std::string folderOf (int32 code)
{
    TestUrl url;
    if (!GetSystem ()->getFolder (url, code))
        return "<none>";
    EXPECT_EQ (url.getType (), IUrl::kFolder);
    return url.posix ();
}

TEST_F (SystemFolders, FollowTheXdgVariables)
{
    // Settings and application support resolve to the same configuration folder, and the content
    // folder equals the documents folder.
    EXPECT_EQ (folderOf (ISystem::kAppSupportFolder), root + "/config/Veltaron/OXcontrolpanel");
    EXPECT_EQ (folderOf (ISystem::kSettingsFolder), root + "/config/Veltaron/OXcontrolpanel");
    EXPECT_EQ (folderOf (ISystem::kDeploymentFolder), root + "/data/Veltaron");
    EXPECT_EQ (folderOf (ISystem::kDocumentsFolder), root + "/home/Documents");
    EXPECT_EQ (folderOf (ISystem::kContentFolder), root + "/home/Documents");
    EXPECT_EQ (folderOf (ISystem::kDesktopFolder), root + "/home/Desktop");
    EXPECT_EQ (folderOf (ISystem::kTempFolder), root + "/tmp");
    EXPECT_EQ (folderOf (0x4e6f7065), "<none>");
}

TEST_F (SystemFolders, FallBackToTheHomeFolderAndIgnoreRelativeSettings)
{
    // A relative XDG_CONFIG_HOME is treated like an unset one, so both cases fall back to
    // ".config" and ".local/share" under HOME.
    setVariable ("XDG_CONFIG_HOME", std::string ("relative/config"));
    setVariable ("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ (folderOf (ISystem::kAppSupportFolder), root + "/home/.config/Veltaron/OXcontrolpanel");
    EXPECT_EQ (folderOf (ISystem::kDeploymentFolder), root + "/home/.local/share/Veltaron");

    // Without HOME, folders whose XDG setting is missing or relative have nothing left to derive
    // from.
    setVariable ("HOME", std::nullopt);
    EXPECT_EQ (folderOf (ISystem::kAppSupportFolder), "<none>");
    EXPECT_EQ (folderOf (ISystem::kDocumentsFolder), "<none>");
    // A relative HOME is refused just like a missing one.
    setVariable ("HOME", std::string ("relative-home"));
    EXPECT_EQ (folderOf (ISystem::kDesktopFolder), "<none>");
}

TEST_F (SystemFolders, ReadTheUserDirectoriesFile)
{
    // The comment line is skipped, "$HOME" expands to the home folder and the trailing "/" is
    // dropped from the answer.
    writeFile (root + "/config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
               "XDG_DOCUMENTS_DIR=\"/elsewhere/Dokumente/\"\n");
    EXPECT_EQ (folderOf (ISystem::kDesktopFolder), root + "/home/Schreibtisch");
    EXPECT_EQ (folderOf (ISystem::kDocumentsFolder), "/elsewhere/Dokumente");
    setVariable ("XDG_DOCUMENTS_DIR", root + "/docs");      // the variable wins over the file
    // The content folder follows whatever the documents folder resolves to.
    EXPECT_EQ (folderOf (ISystem::kContentFolder), root + "/docs");
}

TEST_F (SystemFolders, AreNamedAfterTheIdentity)
{
    ISystem& system = *GetSystem ();
    system.setIdentity ("Acme/Labs", "Tool");
    // Both the folder and the creator text are read before the identity is restored. The restore
    // must happen before any assertion can end the test early.
    std::string folder = folderOf (ISystem::kSettingsFolder);
    String creator;
    system.getCreatorText (creator);
    // The application's own identity: the title is no folder name, so 'Apps' stays where it was.
    system.setIdentity ("Veltaron", "Orvantix YVM");
    // Only the vendor part changes the folder; the last segment keeps the application's folder
    // name whatever the title.
    EXPECT_EQ (folderOf (ISystem::kAppSupportFolder), root + "/config/Veltaron/OXcontrolpanel");
    // Restores the identity that the other tests' expected paths depend on.
    system.setIdentity ("Veltaron", "OXcontrolpanel");
    // The "/" in the vendor name becomes "_", so the vendor stays a single folder level.
    EXPECT_EQ (folder, root + "/config/Acme_Labs/OXcontrolpanel");
    char text[64];
    creator.toASCII (text, sizeof (text));
    // The creator text joins vendor and title with one space.
    EXPECT_STREQ (text, "Acme/Labs Tool");

    String systemText;
    system.getSystemText (systemText);
    EXPECT_EQ (systemText.index ("Linux"), 0);
}

TEST_F (SystemFolders, ProcessorFeaturesComeFromTheProcessorUnlessTheEnvironmentSaysOtherwise)
{
    setVariable ("TYX_PROCESSOR_FEATURES", std::nullopt);
    const uint32 real = GetSystem ()->getProcessorFeatures ();
#if defined(__x86_64__)
    // Every x86-64 processor has SSE and SSE2, so the real feature mask must contain both bits.
    EXPECT_EQ (real & (ISystem::kProcessorSSE | ISystem::kProcessorSSE2), uint32 (ISystem::kProcessorSSE | ISystem::kProcessorSSE2));
#endif
    setVariable ("TYX_PROCESSOR_FEATURES", "0x3");
    // The variable accepts hexadecimal: "0x3" gives 3.
    EXPECT_EQ (GetSystem ()->getProcessorFeatures (), 3u);
    setVariable ("TYX_PROCESSOR_FEATURES", "7 or so");     // not a number: the processor's own
    EXPECT_EQ (GetSystem ()->getProcessorFeatures (), real);
}

TEST (FileTypeRegistry, FindsTypesByExtensionIgnoringCase)
{
    IFileTypeRegistry& registry = *GetFileTypeRegistry ();
    const FileType* xml = registry.getStandardType (IFileTypeRegistry::kXmlFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->getExtension () == "xml");
    EXPECT_TRUE (xml->getMimeType () == "text/xml");
    EXPECT_EQ (registry.getStandardType (0), nullptr);
    EXPECT_EQ (registry.getStandardType (99), nullptr);

    // The extension matches regardless of case, while a missing extension, an unknown one or a
    // folder URL gives no type.
    EXPECT_EQ (registry.getFileType (TestUrl ("file", "a/b.XML")), xml);
    EXPECT_EQ (registry.getFileType (TestUrl ("file", "a/b.unknownext")), nullptr);
    EXPECT_EQ (registry.getFileType (TestUrl ("file", "a/noext")), nullptr);
    EXPECT_EQ (registry.getFileType (TestUrl ("file", "a/b.xml", IUrl::kFolder)), nullptr);

    FileType preset;
    preset.setExtension ("yvmpreset");
    preset.setDescription ("Preset");
    EXPECT_TRUE (registry.registerFileType (preset));
    // A registered extension is found through a mixed-case name as well.
    const FileType* found = registry.getFileType (TestUrl ("file", "x/Lead.YvmPreset"));
    ASSERT_NE (found, nullptr);
    EXPECT_TRUE (found->getDescription () == "Preset");
    // An empty file type is refused.
    EXPECT_FALSE (registry.registerFileType (FileType ()));
}

TEST (ModuleIdentifier, NamesModulesAfterTheirFiles)
{
    String identifier;
    // An address inside the system library names that library's module, and a null address names
    // the test executable.
    ASSERT_EQ (GetModuleIdentifier (identifier, reinterpret_cast<void*> (&GetFileSystem)), kResultOk);
    EXPECT_TRUE (identifier == "com.veltaron.tyxsystem");
    ASSERT_EQ (GetModuleIdentifier (identifier, nullptr), kResultOk);
    EXPECT_TRUE (identifier == "com.veltaron.system_tests");

    TestUrl library;
    // `getImage` answers the file of the shared object containing the given address.
    ASSERT_TRUE (GetExecutableLoader ()->getImage (library, reinterpret_cast<void*> (&GetFileSystem)));
    EXPECT_NE (library.posix ().find ("/libtyxsystem.so"), std::string::npos) << library.posix ();
}

TEST_F (SystemFolders, TheProgramsImageIsItsResourceFolder)
{
    TestUrl bundle;
    ASSERT_TRUE (GetExecutableLoader ()->getImage (bundle, nullptr));
    EXPECT_EQ (bundle.posix (), root + "/res");
    EXPECT_EQ (bundle.getType (), IUrl::kFolder);
    // Without the resource-folder variable, the program's image falls back to the application
    // folder under the build folder's "share".
    setVariable ("VELTARON_RESOURCE_FOLDER", std::nullopt);
    ASSERT_TRUE (GetExecutableLoader ()->getImage (bundle, nullptr));
    EXPECT_EQ (bundle.posix (), Tyx::Testing::buildFolder () + "/share/OXcontrolpanel");
}

} // namespace

TEST_F (SystemFolders, ALocalUrlResolvesToTheFileUrlOfItsPathAndNothingElseDoes)
{
    struct Case
    {
        const char* name;
        const char* protocol;
        const char* host;
        const char* path;       ///< the URL's path (no leading "/" for an absolute one)
        int32 type;
        const char* expected;   ///< the POSIX path of the answer; null for none
    };
    // Only the "local" protocol with an empty or "localhost" host, or the "file" protocol,
    // resolves. An empty or relative path, another host, another protocol or a differently cased
    // protocol name does not.
    const Case cases[] = {
        {"local file", "local", "", "tmp/a b/\xc3\xa9.txt", IUrl::kFile, "/tmp/a b/\xc3\xa9.txt"},
        {"local folder", "local", "localhost", "tmp/x", IUrl::kFolder, "/tmp/x"},
        {"file stays file", "file", "", "home/u", IUrl::kFolder, "/home/u"},
        {"empty path", "local", "", "", IUrl::kFolder, nullptr},
        {"relative path", "local", "", "../etc/passwd", IUrl::kFile, nullptr},
        {"other host", "local", "elsewhere", "tmp/a", IUrl::kFile, nullptr},
        {"package", "package", "p1", "a.txt", IUrl::kFile, nullptr},
        {"case matters", "Local", "", "tmp/a", IUrl::kFile, nullptr},
    };
    for (const Case& c : cases)
    {
        // Names the failing case in any assertion message inside this iteration.
        SCOPED_TRACE (c.name);
        String path;
        // The path is decoded from UTF-8 so that non-ASCII bytes pass through `toPOSIXPath`'s
        // encoder and must come back as the same bytes.
        path.appendCString (Encoding::kUTF8, c.path);
        TestUrl url (c.protocol, path, c.type);
        url.setHostName (String (c.host));
        // Preset to a known value so that a failed resolution can be shown to leave the output
        // untouched.
        TestUrl native = TestUrl::file ("/unchanged");
        const bool resolved = GetSystem ()->resolveLocalUrl (native, url);
        if (!c.expected)
        {
            EXPECT_FALSE (resolved);
            EXPECT_EQ (native.posix (), "/unchanged");
            continue;
        }
        ASSERT_TRUE (resolved);
        EXPECT_TRUE (native.getProtocol () == "file");
        // Resolution keeps the file or folder kind of the source URL.
        EXPECT_EQ (native.getType (), c.type);
        EXPECT_EQ (native.posix (), c.expected);
    }
}
