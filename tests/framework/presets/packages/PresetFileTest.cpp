/*
 * Checks preset packages on disk and the handler that decides where they live. PresetFileTest
 * stores presets as zip archives in a temporary folder and reopens them. It inspects them with
 * Python's zipfile module and with xmllint, both run as outside commands, and moves their meta
 * information through PresetDescriptor. It also builds malformed archives and failing stores to
 * show that a bad package leaves both the target object and the files as they were.
 * PresetPackageHandlerTest checks the handler's sub-folder names, read and write locations, its
 * answer to a content folder change signal, and an added read location.
 */
#include "core/kernel/Kernel.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "core/packages/PackageInfo.h"
#include "core/storables/StorableObject.h"
#include "presets/attributes/FileAttributeStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/packages/PresetFileType.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/packages/PresetPackageHandler.h"
#include "framework/presets/PresetFileFolder.h"
#include "support/InflatingZip.h"
#include "support/OutsideTool.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "support/TextStorable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Tyx {
namespace {

/// A text that names its format unless told not to.
class NamedText : public Testing::TextStorable
{
public:
    // With named set, the stored data entry takes the format's name, data.tst, and the data mime
    // type text/x-test; with named cleared the entry is data.bin.
    NamedText () { named = true; }
};

class PresetFileTest : public Testing::PresetFileFolder
{
protected:
    void SetUp () override
    {
        PresetFileFolder::SetUp ();
        // Every preset file in these tests goes into work/presets under the folder's root, and
        // that folder has to exist before any store.
        std::filesystem::create_directories (root + "/work/presets");
    }

    // Builds a file url for a name in the presets folder; the file does not have to exist yet.
    Url presetUrl (const std::string& name) const
    {
        Url url;
        url.fromPOSIXPath ((root + "/work/presets/" + name).c_str (), IUrl::kFile);
        return url;
    }

    std::string pathOf (const std::string& name) const { return root + "/work/presets/" + name; }

    // The script sits inside single quotes in a shell command, so it may use only double quotes; a
    // non-zero exit fails the test and prints the command's output.
    static std::string python (const std::string& script)
    {
        std::string output;
        EXPECT_EQ (Testing::runCommand ("python3 -c '" + script + "'", output), 0) << output;
        return output;
    }

    // Converts to UTF-8 in a zeroed 1024-byte buffer, so that comparisons can run on std::string.
    static std::string ascii (const String& text)
    {
        char buffer[1024] = {};
        text.toCString (Encoding::kUTF8, buffer, sizeof (buffer));
        return buffer;
    }

    // Reads the file's bytes in binary mode, so that byte-for-byte comparisons see the file
    // exactly.
    static std::string readWhole (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf ();
        return bytes.str ();
    }

    /// Stores a preset with a title and answers its url.
    Url storePreset (const std::string& name, const char* title, const std::string& text = "state", bool named = true)
    {
        auto meta = makeAuto<PackageInfo> ();
        // A null title leaves the title attribute unset.
        if (title)
            meta->setAttribute (PresetMetaAttributes::kTitle, Variant (String (title), true), 0);
        const Url url = presetUrl (name);
        // The file writes its archive at url with the given meta information, and the helper
        // expects that store to succeed.
        auto file = makeAuto<PresetFile> (url, meta);
        auto data = makeAuto<NamedText> ();
        data->text = text;
        data->named = named;
        EXPECT_TRUE (file->store (data->asUnknown ()));
        return url;
    }
};

TEST_F (PresetFileTest, AStoredPresetComesBackAndItsPackageIsWhatTheFormatSays)
{
    // named is false, so the entry is data.bin; the text carries bytes beyond ASCII to show that
    // they survive the round trip.
    const Url url = storePreset ("Pad.preset", "Pad", "the state \xe2\x82\xac", false);
    auto opened = makeAuto<PresetFile> (url, nullptr);
    auto data = makeAuto<NamedText> ();
    ASSERT_TRUE (opened->restore (data->asUnknown ()));
    EXPECT_EQ (data->text, "the state \xe2\x82\xac");
    // The name read back matches the stored title, and a file that was just written is not
    // read-only.
    EXPECT_EQ (opened->getName (), String ("Pad"));
    EXPECT_FALSE (opened->isReadOnly ());

    const std::string zip = pathOf ("Pad.preset");
    // Both entries must be deflated (zip compression method 8), and testzip must find no damaged
    // entry.
    EXPECT_EQ (python ("import zipfile\nz = zipfile.ZipFile(\"" + zip + "\")\n"
                       "print(sorted((i.filename, i.compress_type) for i in z.infolist()), z.testzip())"),
               "[('data.bin', 8), ('metainfo.xml', 8)] None\n");

    // The XML checks need xmllint; without it the test is skipped after the archive checks have
    // already passed.
    if (!Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";
    const std::string xml = root + "/work/metainfo.xml";
    // Extracts metainfo.xml beside the presets folder so that xmllint can read it as a file.
    python ("import zipfile\nopen(\"" + xml + "\", \"wb\").write(zipfile.ZipFile(\"" + zip + "\").read(\"metainfo.xml\"))");
    std::string output;
    // The root element must be named MetaInformation; on failure the extracted XML is printed.
    ASSERT_EQ (Testing::runCommand ("(xmllint --xpath 'name (/*)' '" + xml + "' 2>/dev/null)", output), 0) << readWhole (xml);
    EXPECT_EQ (output, "MetaInformation\n");
    const std::string text = readWhole (xml);
    // Each key and value listed must appear somewhere in the raw XML text.
    for (const char* expected : {"application/x-veltaron-preset", "data.bin", "Document:MimeType", "Preset:DataFile",
                                 "Preset:DataMimeType", "Document:Creator", "Document:Generator", "Document:Title"})
        EXPECT_NE (text.find (expected), std::string::npos) << expected << "\n" << text;
}

TEST_F (PresetFileTest, AFormatNamesTheDataEntry)
{
    const Url url = storePreset ("Named.preset", "Named");
    // storePreset keeps named true by default, so the data entry here is data.tst.
    EXPECT_EQ (python ("import zipfile\nprint(sorted(zipfile.ZipFile(\"" + pathOf ("Named.preset") + "\").namelist()))"),
               "['data.tst', 'metainfo.xml']\n");
    auto opened = makeAuto<PresetFile> (url, nullptr);
    Variant mime;
    // The data mime type recorded in the meta information follows the format too.
    ASSERT_TRUE (opened->getMetaInfo ()->getAttribute (mime, PresetMetaAttributes::kDataMimeType));
    String text;
    mime.toString (text);
    EXPECT_EQ (text, String ("text/x-test"));
}

TEST_F (PresetFileTest, NameAndTitleAreReconciled)
{
    struct Case { const char* file; const char* title; const char* name; const char* titleAfter; };
    const Case cases[] = {
        {"A_B.preset", "A/B", "A/B", "A/B"},        // the file name is the legal form of the title
        {"Drums.preset", "Bass", "Drums", "Drums"}, // the file was renamed: its name wins
        {"Same.preset", "same", "Same", "same"},    // letter case alone changes nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Each file name is stored with its title and then reopened, to see which of the two the
        // name and title follow.
        const Url url = storePreset (c.file, c.title);
        auto opened = makeAuto<PresetFile> (url, nullptr);
        IAttributeList* meta = opened->getMetaInfo ();
        ASSERT_TRUE (meta);
        EXPECT_EQ (ascii (opened->getName ()), c.name);
        EXPECT_EQ (ascii (PresetMetaAttributes (*meta).getTitle ()), c.titleAfter);
    }
}

TEST_F (PresetFileTest, DescriptorsCarryTheMetaInformation)
{
    const Url url = storePreset ("Lead.preset", "Lead");
    auto opened = makeAuto<PresetFile> (url, nullptr);
    auto descriptor = makeAuto<PresetDescriptor> ();
    // assign reads the opened preset into the descriptor, whose data stream then holds bytes and
    // whose title is Lead.
    descriptor->assign (*opened, url, DateTime ());
    ASSERT_TRUE (descriptor->peekData ());
    EXPECT_GT (descriptor->peekData ()->getSize (), 0u);
    EXPECT_EQ (descriptor->getTitle (), String ("Lead"));

    auto other = makeAuto<PresetFile> (presetUrl ("Other.preset"), nullptr);
    // attach hands the descriptor's meta information to another preset file, so its name and
    // generator now match the opened one.
    descriptor->attach (*other);
    EXPECT_EQ (other->getName (), String ("Lead"));
    EXPECT_EQ (ascii (PresetMetaAttributes (*other->getMetaInfo ()).getGenerator ()),
               ascii (PresetMetaAttributes (*opened->getMetaInfo ()).getGenerator ()));

    auto empty = makeAuto<PresetDescriptor> ();
    EXPECT_FALSE (other->readDescriptor (*empty));      // no stream content: nothing changes
    EXPECT_EQ (other->getName (), String ("Lead"));
}

TEST_F (PresetFileTest, ADescriptorHoldsItsWholeArchiveAndNothingOfAnOlderOne)
{
    // Each preset gets an empty attribute and a creator of a chosen length, so that archives
    // differ in size.
    auto preset = [&] (const char* title, const std::string& creator) {
        auto meta = makeAuto<PackageInfo> ();
        meta->setAttribute (PresetMetaAttributes::kTitle, Variant (String (title), true), 0);
        meta->setAttribute ("Empty", Variant (), 0);       // <Attribute id="Empty"/> in metainfo.xml
        meta->setAttribute (PresetMetaAttributes::kCreator, Variant (String (creator.c_str ()), true), 0);
        return makeAuto<PresetFile> (presetUrl (std::string (title) + ".preset"), meta);
    };
    // Copies the descriptor's data stream, or answers an empty string when the descriptor holds
    // none.
    auto bytesOf = [] (PresetDescriptor& descriptor) {
        IMemoryStream* data = descriptor.peekData ();
        return data ? std::string (static_cast<const char*> (data->getBuffer ()), data->getSize ()) : std::string ();
    };
    auto descriptor = makeAuto<PresetDescriptor> ();
    // A 600-character creator makes the first archive large, and attaching shows that the whole
    // creator is read back.
    descriptor->assign (*preset ("Long", std::string (600, 'c')), presetUrl ("Long.preset"), DateTime ());
    auto reader = makeAuto<PresetFile> (presetUrl ("Reader.preset"), nullptr);
    descriptor->attach (*reader);
    EXPECT_EQ (ascii (PresetMetaAttributes (*reader->getMetaInfo ()).getCreator ()), std::string (600, 'c'));

    // Refreshed with a shorter archive: what is stored is that archive alone.
    descriptor->assign (*preset ("Short", "me"), presetUrl ("Short.preset"), DateTime ());
    // A new descriptor assigned only the short archive gives the bytes to compare against; equal
    // bytes show that no tail of the longer archive stays in the reused descriptor.
    auto fresh = makeAuto<PresetDescriptor> ();
    fresh->assign (*preset ("Short", "me"), presetUrl ("Short.preset"), DateTime ());
    EXPECT_FALSE (bytesOf (*fresh).empty ());
    EXPECT_TRUE (bytesOf (*descriptor) == bytesOf (*fresh)) << bytesOf (*descriptor).size () << " bytes";
}

TEST_F (PresetFileTest, HostilePackagesFailCleanly)
{
    const Url good = storePreset ("Good.preset", "Good", "x", false);
    const std::string zip = pathOf ("Good.preset");
    // Copies the good archive with one text replacement in metainfo.xml and keeps data.bin, giving
    // each bad variant.
    auto rewrite = [&] (const std::string& name, const std::string& from, const std::string& to) {
        python ("import zipfile\nz = zipfile.ZipFile(\"" + zip + "\")\n"
                "meta = z.read(\"metainfo.xml\").decode().replace(\"" + from + "\", \"" + to + "\")\n"
                "out = zipfile.ZipFile(\"" + pathOf (name) + "\", \"w\", zipfile.ZIP_DEFLATED)\n"
                "out.writestr(\"metainfo.xml\", meta)\nout.writestr(\"data.bin\", z.read(\"data.bin\"))\nout.close()");
    };
    // The data entry is renamed to a parent path or an absolute path, or its key is renamed so
    // that no data file is named.
    rewrite ("parent.preset", "data.bin", "../x");
    rewrite ("absolute.preset", "data.bin", "/etc/hostname");
    rewrite ("missing.preset", "Preset:DataFile", "Preset:Nothing");
    // Plain text, half of a valid archive, and an archive whose metainfo.xml inflates to one byte
    // past the parse limit complete the set.
    std::ofstream (pathOf ("text.preset")) << "just text\n";
    const std::string whole = readWhole (zip);
    std::ofstream (pathOf ("truncated.preset"), std::ios::binary) << whole.substr (0, whole.size () / 2);
    std::ofstream (pathOf ("inflating.preset"), std::ios::binary)
        << Testing::zipOfSpaces ("metainfo.xml", static_cast<uint32> (IFileSystem::kParseLimit + 1));

    // Counts the folder's files first, so the loop can be shown to add none.
    const auto before = std::filesystem::directory_iterator (root + "/work/presets");
    const size_t files = std::distance (before, std::filesystem::directory_iterator ());
    for (const char* name : {"parent.preset", "absolute.preset", "missing.preset", "text.preset", "truncated.preset",
                             "inflating.preset"})
    {
        SCOPED_TRACE (name);
        const std::string bytes = readWhole (pathOf (name));
        auto data = makeAuto<NamedText> ();
        data->text = "untouched";
        auto opened = makeAuto<PresetFile> (presetUrl (name), nullptr);
        // Each restore must fail and leave both the target's text and the package's bytes as they
        // were.
        EXPECT_FALSE (opened->restore (data->asUnknown ()));
        EXPECT_EQ (data->text, "untouched");
        EXPECT_EQ (readWhole (pathOf (name)), bytes);
    }
    // No extracted or temporary file is left in the folder after the failures.
    EXPECT_EQ (static_cast<size_t> (std::distance (std::filesystem::directory_iterator (root + "/work/presets"),
                                                   std::filesystem::directory_iterator ())), files);
    auto data = makeAuto<NamedText> ();
    // The good package still restores, so the failures above come from the changes and not from
    // the setup.
    EXPECT_TRUE (makeAuto<PresetFile> (good, nullptr)->restore (data->asUnknown ()));
    EXPECT_EQ (data->text, "x");
}

TEST_F (PresetFileTest, AFailingStoreKeepsTheOldFile)
{
    const Url url = storePreset ("Kept.preset", "Kept", "old state");
    const std::string before = readWhole (pathOf ("Kept.preset"));
    auto file = makeAuto<PresetFile> (url, nullptr);
    auto failing = makeAuto<NamedText> ();
    // failing makes the text's own store report failure.
    failing->failing = true;
    EXPECT_FALSE (file->store (failing->asUnknown ()));
    EXPECT_FALSE (file->store (makeAuto<Url> ()->asUnknown ()));     // no storable at all
    // Neither failed store alters the earlier archive: its bytes stay the same.
    EXPECT_EQ (readWhole (pathOf ("Kept.preset")), before);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator (root + "/work/presets"))
        entries += entry.path ().filename () == "Kept.preset" ? 0 : 1;
    EXPECT_EQ (entries, 0u);        // no temporary file left beside it
}

class PresetPackageHandlerTest : public Testing::FileTestFolder
{
protected:
    static std::string ascii (const String& text)
    {
        char buffer[1024] = {};
        text.toCString (Encoding::kUTF8, buffer, sizeof (buffer));
        return buffer;
    }

    // Gives the url's text as UTF-8 for failure messages.
    static std::string pathText (const IUrl& url)
    {
        String text;
        url.getUrl (text, false);
        char buffer[1024] = {};
        text.toCString (Encoding::kUTF8, buffer, sizeof (buffer));
        return buffer;
    }

    // Presets under a system folder: the content folder is the base for writing, the deployment
    // folder for reading.
    static Url systemPresets (int32 folder)
    {
        Url url;
        GetSystem ()->getFolder (url, folder);
        url.descend (String ("Presets"), IUrl::kFolder);
        return url;
    }

    // A null argument leaves that attribute out, so the cases can test a missing vendor or class
    // name.
    static AutoPtr<PackageInfo> meta (const char* vendor, const char* className)
    {
        auto info = makeAuto<PackageInfo> ();
        if (vendor)
            info->setAttribute (PresetMetaAttributes::kVendor, Variant (String (vendor), true), 0);
        if (className)
            info->setAttribute (PresetMetaAttributes::kClassName, Variant (String (className), true), 0);
        return info;
    }
};

TEST_F (PresetPackageHandlerTest, SubFoldersAndLocations)
{
    auto handler = makeAuto<PresetPackageHandler> ();
    EXPECT_EQ (handler->getFlags (), 3);
    EXPECT_TRUE (handler->getFileType () == getPresetFileType ());
    EXPECT_EQ (ascii (handler->getFileType ().getMimeType ()), std::string ("application/x-veltaron-preset"));

    struct Case { const char* vendor; const char* className; const char* subFolder; };
    // A missing or empty vendor becomes "(Unknown Vendor)", and a missing or empty class name adds
    // no second level.
    const Case cases[] = {
        {nullptr, nullptr, "(Unknown Vendor)"},
        {nullptr, "Synth", "(Unknown Vendor)/Synth"},
        {"Acme", "Synth", "Acme/Synth"},
        {"", "", "(Unknown Vendor)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.subFolder);
        String folder;
        auto info = meta (c.vendor, c.className);
        EXPECT_TRUE (handler->getSubFolder (folder, info));
        EXPECT_EQ (ascii (folder), c.subFolder);
    }

    // Hostile names stay one folder below the location each.
    const Url base = systemPresets (ISystem::kContentFolder);
    // Each name is tried as the vendor and then as the class name under Acme; either way the
    // location must stay exactly one or two levels below the content presets folder.
    for (const char* name : {"..", "a/b", ".", "../.."})
    {
        SCOPED_TRACE (name);
        Url url;
        auto info = meta (name, nullptr);
        ASSERT_TRUE (handler->getWriteLocation (url, info));
        Url parent (url);
        ASSERT_TRUE (parent.ascend ());
        EXPECT_TRUE (parent.isEqualUrl (base, false)) << pathText (url);
        Url withClass;
        auto classInfo = meta ("Acme", name);
        ASSERT_TRUE (handler->getWriteLocation (withClass, classInfo));
        // With a class name the location is base/vendor/class, so two ascends must reach the base.
        ASSERT_TRUE (withClass.ascend () && withClass.ascend ());
        EXPECT_TRUE (withClass.isEqualUrl (base, false)) << pathText (withClass);
    }

    auto info = meta ("Acme", "Synth");
    Url write, zero, one, two;
    ASSERT_TRUE (handler->getWriteLocation (write, info));
    // Read location 0 equals the write location, 1 is the deployment presets folder with vendor
    // and class, and indexes 2 and -1 fail.
    ASSERT_TRUE (handler->getReadLocation (zero, info, 0));
    EXPECT_TRUE (zero.isEqualUrl (write, true));
    ASSERT_TRUE (handler->getReadLocation (one, info, 1));
    Url deployed = systemPresets (ISystem::kDeploymentFolder);
    deployed.descend (String ("Acme"), IUrl::kFolder);
    deployed.descend (String ("Synth"), IUrl::kFolder);
    EXPECT_TRUE (one.isEqualUrl (deployed, true)) << pathText (one);
    EXPECT_FALSE (handler->getReadLocation (two, info, 2));
    EXPECT_FALSE (handler->getReadLocation (two, info, -1));
}

TEST_F (PresetPackageHandlerTest, AContentFolderChangeMovesTheWriteLocation)
{
    auto handler = makeAuto<PresetPackageHandler> ();
    // The handler follows this signal source: a ContentLocationChanged message carrying a url
    // moves its write location.
    SignalSource system ("Tyx.SystemInformation");

    // An existing read location becomes that very object.
    Url deployment;
    GetSystem ()->getFolder (deployment, ISystem::kDeploymentFolder);
    auto content = makeAuto<Url> (deployment);
    Message moved ("ContentLocationChanged", Variant (content->asUnknown ()));
    system.signal (moved);
    EXPECT_EQ (&handler->getDefaultWriteLocation (), handler->getReadLocations ().at (0));

    // A new folder is made.
    auto elsewhere = makeAuto<Url> ();
    elsewhere->fromPOSIXPath ((root + "/work/content").c_str (), IUrl::kFolder);
    Message movedAgain ("ContentLocationChanged", Variant (elsewhere->asUnknown ()));
    system.signal (movedAgain);
    // The new write location is Presets under the given folder, and that folder is created on
    // disk.
    EXPECT_TRUE (std::filesystem::is_directory (root + "/work/content/Presets"));
    Url expected (*elsewhere);
    expected.descend (String ("Presets"), IUrl::kFolder);
    EXPECT_TRUE (handler->getDefaultWriteLocation ().isEqualUrl (expected, true));

    // A message of any other name leaves the write location where it was.
    Message other ("SomethingElse", Variant (content->asUnknown ()));
    system.signal (other);
    EXPECT_TRUE (handler->getDefaultWriteLocation ().isEqualUrl (expected, true));
}

TEST_F (PresetPackageHandlerTest, AnAddedReadLocationIsReadAfterTheStandardOnesWithItsSubFolders)
{
    auto handler = makeAuto<PresetPackageHandler> ();
    Url extra;
    extra.fromPOSIXPath ((root + "/work/extra").c_str (), IUrl::kFolder);
    // An added location comes after the two standard ones, so it answers at index 2 and index 3
    // fails.
    handler->addReadLocation (extra);

    auto info = meta ("Acme", "Synth");
    Url added, none;
    ASSERT_TRUE (handler->getReadLocation (added, info, 2));
    // Like the standard locations, the added one gets the vendor and class sub-folders appended.
    extra.descend (String ("Acme"), IUrl::kFolder);
    extra.descend (String ("Synth"), IUrl::kFolder);
    EXPECT_TRUE (added.isEqualUrl (extra, true)) << pathText (added);
    EXPECT_FALSE (handler->getReadLocation (none, info, 3));
}

} // namespace
} // namespace Tyx
