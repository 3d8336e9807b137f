/*
 * Checks the built-in factory preset list and how it is installed into a library folder. BinInfo
 * holds the 82 embedded files as a process-wide list: releaseAll frees it and the next access
 * builds it again, so TearDown releases it after every test. Installed files are checked against a
 * SHA-256 list kept beside the test, with the digests taken by a shell pipeline of find, sort and
 * sha256sum. A run that should write nothing is checked by comparing the inode and change time of
 * every entry before and after. Library folders come from FactoryPresets::makeLibraryPath and
 * getLibraryFolder, below the documents folder.
 */
#include "controlpanel/app/library/BinInfo.h"
#include "controlpanel/app/library/FactoryPresets.h"

#include "support/FileTestFolder.h"
#include "support/OutsideTool.h"
#include "support/TreeFolders.h"

#include "core/url/Url.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Veltaron;
using Tyx::Testing::FileTestFolder;

namespace {

/// Path (below the library) to SHA-256 of every file, in the sha256sum form: "<digest>  <path>" a line.
using Digests = std::map<std::string, std::string>;

// Keeps only lines longer than 66 characters whose characters 64 and 65 are two spaces. For
// example, a 70-character line maps its last 4 characters to its first 64. Blank and malformed
// lines are dropped.
Digests parseDigests (const std::string& text)
{
    Digests digests;
    std::istringstream lines (text);
    for (std::string line; std::getline (lines, line);)
        if (line.size () > 66 && line.compare (64, 2, "  ") == 0)
            digests[line.substr (66)] = line.substr (0, 64);
    return digests;
}

// Copies the native path as UTF-8 into a zeroed 4096-byte buffer, so the string ends at the first
// zero byte.
std::string nativePath (const Tyx::IUrl& url)
{
    Tyx::String path;
    url.getNativePath (path);
    char native[4096] = {};
    path.toCString (Tyx::Encoding::kUTF8, native, sizeof (native));
    return native;
}

Tyx::Url folderUrl (const std::string& path)
{
    Tyx::Url url;
    url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFolder);
    return url;
}

class FactoryPresetsTest : public FileTestFolder
{
protected:
    void TearDown () override
    {
        // Dropping the list here keeps entries added or released in one test from reaching the
        // next.
        BinInfo::releaseAll ();
        FileTestFolder::TearDown ();
    }

    /// What the authored files hash to, as listed beside this test.
    static Digests expectedDigests ()
    {
        // The expected digests come from a file in the source tree rather than from the embedded
        // data, so any change to the built-in bytes shows up as a mismatch.
        const std::string list = Tyx::Testing::sourceFolder () + "/tests/controlpanel/app/library/factory-presets.sha256";
        return parseDigests (readFile (list));
    }

    /// Every file below the folder with its SHA-256 (temporary files included: none may be left).
    static Digests digestsBelow (const std::string& folder)
    {
        std::string output;
        // find prints paths relative to the folder, separated by NUL bytes and sorted, so names
        // with spaces survive and the keys match the list's form. The -r option stops xargs from
        // running sha256sum on an empty folder.
        EXPECT_EQ (Tyx::Testing::runCommand ("cd '" + folder + "' && find . -type f -printf '%P\\0' | sort -z | xargs -0 -r sha256sum",
                                             output), 0) << output;
        return parseDigests (output);
    }

    /// Inode and change time of every file below the folder: equal when nothing was written.
    static std::map<std::string, std::string> stamps (const std::string& folder)
    {
        std::map<std::string, std::string> result;
        // Folders are stamped as well as files, so a new entry also shows up as a change to its
        // folder.
        for (auto& entry : std::filesystem::recursive_directory_iterator (folder))
        {
            struct stat item {};
            // lstat stamps a link itself rather than its target.
            lstat (entry.path ().c_str (), &item);
            // Rewriting a file in place changes its change time, and replacing it changes its
            // inode, so either write shows up.
            result[entry.path ().string ()] = std::to_string (item.st_ino) + ":" + std::to_string (item.st_ctim.tv_sec) + "."
                                              + std::to_string (item.st_ctim.tv_nsec);
        }
        return result;
    }

    std::string library () const { return root + "/work/library"; }
};

} // namespace

TEST_F (FactoryPresetsTest, TheListHoldsTheEightyTwoFilesInTheirOrder)
{
    std::vector<std::string> listed;
    std::ifstream list (Tyx::Testing::sourceFolder () + "/controlpanel/resources/factory/factory.list");
    // Each line of factory.list gets the Factory/ prefix, the form BinInfo names carry.
    for (std::string line; std::getline (list, line);)
        listed.push_back ("Factory/" + line);
    ASSERT_EQ (listed.size (), 82u);

    std::vector<std::string> names;
    // forEach returns the number of entries it visited. With a null function it visits none and
    // returns 0.
    EXPECT_EQ (BinInfo::forEach ([&] (const BinInfo& entry) { names.push_back (entry.getName ()); }), 82);
    EXPECT_EQ (names, listed);
    EXPECT_EQ (names.front (), "Factory/Kesh/ALL_RESET.xml");
    EXPECT_EQ (names.back (), "Factory/Scene/ResetScene.xml");
    EXPECT_EQ (BinInfo::forEach (nullptr), 0);

    // The bytes are kept as written: the newer Kesh style starts with the byte-order mark, the reset scene does not.
    const BinInfo* first = BinInfo::instance ();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (first->getBytes ()), 3), "\xef\xbb\xbf");
}

TEST_F (FactoryPresetsTest, TheListIsMadeAgainAfterItsReleaseAndTakesNewEntriesAtTheEnd)
{
    EXPECT_TRUE (BinInfo::add ("Factory/Kesh/Extra.xml", "abc", 3));
    // A 256-character name and an empty name are both refused, while the short one above is
    // accepted.
    EXPECT_FALSE (BinInfo::add (std::string (256, 'n'), "abc", 3));
    EXPECT_FALSE (BinInfo::add ("", "abc", 3));
    const BinInfo* last = nullptr;
    // The accepted entry comes after the 82 built-in ones.
    EXPECT_EQ (BinInfo::forEach ([&] (const BinInfo& entry) { last = &entry; }), 83);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getName (), "Factory/Kesh/Extra.xml");
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (last->getBytes ()), size_t (last->getLength ())), "abc");

    BinInfo::releaseAll ();
    // The rebuilt list holds only the built-in entries, so the added one is gone.
    EXPECT_EQ (BinInfo::forEach ([] (const BinInfo&) {}), 82);

    // A walk whose function releases the list ends there instead of reading freed entries.
    EXPECT_EQ (BinInfo::forEach ([] (const BinInfo&) { BinInfo::releaseAll (); }), 1);
    // After that cut-short walk, the next access builds the full list again.
    EXPECT_EQ (BinInfo::forEach ([] (const BinInfo&) {}), 82);
}

TEST_F (FactoryPresetsTest, AnEmptyLibraryGetsEveryFileByteForByteAndASecondRunWritesNothing)
{
    const Digests expected = expectedDigests ();
    ASSERT_EQ (expected.size (), 82u);
    const Tyx::Url folder = folderUrl (library ());

    // installAll returns how many files it wrote: all 82 into an empty library.
    EXPECT_EQ (FactoryPresets::installAll (folder), 82);
    EXPECT_EQ (digestsBelow (library ()), expected);
    EXPECT_TRUE (present (library () + "/Kesh/VOX_Male1.xml"));
    EXPECT_TRUE (present (library () + "/FX/REV_Arena.xml"));
    EXPECT_TRUE (present (library () + "/Scene/ResetScene.xml"));

    const auto before = stamps (library ());
    // A second run writes 0 files and leaves every stamp as it was, so files already present are
    // not rewritten.
    EXPECT_EQ (FactoryPresets::installAll (folder), 0);
    EXPECT_EQ (stamps (library ()), before);
}

TEST_F (FactoryPresetsTest, ADeletedFileComesBackAloneAndAChangedOneStays)
{
    const Tyx::Url folder = folderUrl (library ());
    ASSERT_EQ (FactoryPresets::installAll (folder), 82);
    // Three files are disturbed three ways: one removed, one changed, and one replaced by a
    // folder.
    std::filesystem::remove (library () + "/Kesh/VOX_Male1.xml");
    writeFile (library () + "/FX/REV_Arena.xml", "my own arena");
    std::filesystem::remove (library () + "/Scene/ResetScene.xml");
    std::filesystem::create_directory (library () + "/Scene/ResetScene.xml");      // something else in its place
    auto before = stamps (library ());

    // Only the deleted file is written again. The changed file and the folder standing in a file's
    // place are left alone.
    EXPECT_EQ (FactoryPresets::installAll (folder), 1);

    Digests expected = expectedDigests ();
    expected.erase ("FX/REV_Arena.xml");
    expected.erase ("Scene/ResetScene.xml");
    Digests found = digestsBelow (library ());
    // The changed file is checked by its content below, since its digest no longer matches.
    found.erase ("FX/REV_Arena.xml");
    EXPECT_EQ (found, expected);
    EXPECT_EQ (readFile (library () + "/FX/REV_Arena.xml"), "my own arena");
    EXPECT_TRUE (std::filesystem::is_directory (library () + "/Scene/ResetScene.xml"));
    auto after = stamps (library ());
    // The re-created file has a new inode, so it is left out of the comparison.
    after.erase (library () + "/Kesh/VOX_Male1.xml");
    before.erase (library () + "/Kesh/VOX_Male1.xml");
    before.erase (library () + "/Kesh");        // the folder's own times change with the new entry
    after.erase (library () + "/Kesh");
    EXPECT_EQ (after, before);
}

TEST_F (FactoryPresetsTest, TheModelTextNamesOneFolderInsideTheLibrary)
{
    Tyx::Url documents;
    ASSERT_TRUE (GetSystem ()->getFolder (documents, Tyx::ISystem::kDocumentsFolder));
    const std::string libraryRoot = nativePath (documents) + "/Veltaron/OrvantixYVM/Library";

    struct ModelCase
    {
        const char* text;
        const char* folder;     ///< below the library root; empty: the root itself
    };
    // Each model text becomes a single folder name below the root. Slashes turn into underscores
    // and a bare ".." becomes "_", so no text can climb out or nest folders. An empty text means
    // the root itself.
    const ModelCase cases[] = {
        {"OX 2", "/OX 2"},
        {"../x", "/.._x"},      // one name, even though it begins with dots
        {"a/b", "/a_b"},
        {"..", "/_"},
        {"", ""},               // a device that reports nothing: the library lies directly in the root
    };
    for (const ModelCase& model : cases)
    {
        const Tyx::String path = FactoryPresets::makeLibraryPath (Tyx::String (model.text));
        Tyx::Url folder;
        ASSERT_TRUE (FactoryPresets::getLibraryFolder (folder, Tyx::ISystem::kDocumentsFolder, path));
        EXPECT_EQ (folder.getType (), Tyx::IUrl::kFolder);
        const std::string native = nativePath (folder);
        EXPECT_EQ (native, libraryRoot + model.folder) << model.text;

        // Written there, every file lies below the root, whatever the text.
        EXPECT_EQ (FactoryPresets::installAll (folder), 82) << model.text;
        // canonical resolves links and dot segments, so the prefix check proves the files lie
        // under the real root.
        const std::string kesh = std::filesystem::canonical (native + "/Kesh").string ();
        EXPECT_EQ (kesh.rfind (std::filesystem::canonical (libraryRoot).string () + "/", 0), 0u) << kesh;
        // The documents folder gains nothing but the one top folder, and the next level holds only
        // Library.
        EXPECT_EQ (listing (nativePath (documents)), "Veltaron") << model.text;
        EXPECT_EQ (listing (nativePath (documents) + "/Veltaron/OrvantixYVM"), "Library") << model.text;
        // Removing the root lets each case start from nothing.
        std::filesystem::remove_all (libraryRoot);
    }
}

TEST_F (FactoryPresetsTest, FilesThatCannotBeWrittenAreSaidOnceWithTheReason)
{
    // A file where the "Kesh" folder belongs: the 51 Kesh presets fail, the others land.
    std::filesystem::create_directories (library ());
    writeFile (library () + "/Kesh", "in the way");
    ::testing::internal::CaptureStderr ();
    // 31 is 82 minus the 51 presets that cannot go under the blocked folder.
    EXPECT_EQ (FactoryPresets::installAll (folderUrl (library ())), 31);
    const std::string said = ::testing::internal::GetCapturedStderr ();
    // The report starts with the failed count and the folder, gives the reason after the path and
    // a colon, and is one line for all 51 failures.
    EXPECT_EQ (said.find ("51 factory presets could not be written to " + library ()), 0u) << said;
    EXPECT_NE (said.find (library () + ": "), std::string::npos) << said;
    EXPECT_EQ (said.find ("unknown reason"), std::string::npos) << said;
    EXPECT_EQ (std::count (said.begin (), said.end (), '\n'), 1) << said;
    EXPECT_EQ (readFile (library () + "/Kesh"), "in the way");

    ::testing::internal::CaptureStderr ();
    std::filesystem::remove (library () + "/Kesh");
    // With the blocker gone, a rerun writes exactly the 51 missing files and reports nothing.
    EXPECT_EQ (FactoryPresets::installAll (folderUrl (library ())), 51);
    EXPECT_EQ (::testing::internal::GetCapturedStderr (), "");
}
