/*
 * Checks how FileIcons picks a theme image for files, volumes and folders, and how user icons are
 * stored and restored. makeIcons installs a theme holding only the named 16 x 16 images and builds
 * a fresh FileIcons after it. nameOf maps each answer back to a theme image by pointer, taking
 * over the reference the create call returned. Tests list inputs with the expected image name, so
 * a fallback shows as the next name in the chain and a missing image as "".
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/files/FileIcons.h"

#include "core/containers/UnknownList.h"
#include "core/dictionaries/StringDictionary.h"
#include "support/Text.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/gui/IImage.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class FileIconsTest : public BrowserTest
{
protected:
    /// A theme with the images named, each 16 x 16, and icons made from it.
    void makeIcons (std::initializer_list<const char*> images)
    {
        std::string body = "<Images>";
        for (const char* name : images)
            body += std::string ("<Image name=\"") + name + "\" width=\"16\" height=\"16\"/>";
        useTheme (body + "</Images>");
        // Built after useTheme so that the new instance sees the current theme. Calling makeIcons
        // again gives a new instance, without the icons set on the old one.
        icons = makeAuto<FileIcons> ();
    }

    /// The theme image that the answer is, by name ("" for null, "?" for an image of no such name).
    std::string nameOf (IImage* answer)
    {
        // The create calls hand back a reference; adopting it releases that reference when held
        // goes out of scope.
        AutoPtr<IImage> held = adopt (answer);
        if (!held)
            return "";
        // Only names listed in known can be recognized; any other image reads as "?".
        for (const char* name : known)
            if (theme && theme->getImage (name) == held.get ())
                return name;
        return "?";
    }

    AutoPtr<FileIcons> icons;
    const std::vector<const char*> known = {"FileIcon:png", "FileIcon:image", "FileIcon:unknown", "folderIcon",
                                            "openFolderIcon", "VolumeIcon:Local", "VolumeIcon:List", "VolumeIcon:",
                                            "FolderIcon:UserDocuments", "FolderIcon:Desktop", "VolumeIcon:Package"};
};

TEST_F (FileIconsTest, FilesGoByExtensionThenMimeKindThenUnknown)
{
    makeIcons ({"FileIcon:png", "FileIcon:image", "FileIcon:unknown", "folderIcon", "openFolderIcon"});
    struct Case
    {
        const char* extension;
        const char* mime;
        const char* icon;
    };
    const Case cases[] = {
        {"png", "image/png", "FileIcon:png"},
        {"PNG", "", "FileIcon:png"},                 // looked up in lower case
        {"jpg", "image/jpeg", "FileIcon:image"},
        {"wav", "audio/wav", "FileIcon:unknown"},
        {"", "", "FileIcon:unknown"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.extension);
        EXPECT_EQ (nameOf (icons->createFileIcon (FileType ("", c.extension, c.mime))), c.icon);
    }
    // Only the part after the last dot counts, so "Cover.Art.png" goes to png and a name with no
    // dot gets the unknown image.
    EXPECT_EQ (nameOf (icons->createIconForName (String ("Cover.Art.png"), 0)), "FileIcon:png");
    EXPECT_EQ (nameOf (icons->createIconForName (String ("README"), 0)), "FileIcon:unknown");

    // A user icon answers when the theme has none of that name; the theme's wins.
    makeIcons ({"FileIcon:png"});
    AutoPtr<IImage> custom;
    custom.share (theme->getImage ("FileIcon:png"));
    icons->setUserIcon (CString ("xyz"), custom);
    EXPECT_EQ (nameOf (icons->createIconForName (String ("a.xyz"), 0)), "FileIcon:png");
    icons->setUserIcon (CString ("xyz"), nullptr);
    // With the user icon removed and no FileIcon:unknown in the theme, the answer is null.
    EXPECT_EQ (nameOf (icons->createIconForName (String ("a.xyz"), 0)), "");
}

TEST_F (FileIconsTest, VolumesGoByKindThenTheFolderImages)
{
    makeIcons ({"VolumeIcon:Local", "VolumeIcon:List", "folderIcon", "openFolderIcon"});
    struct Case
    {
        int32 type;
        int32 flags;
        const char* icon;
    };
    // Types 0 and 1 give the local image and -1 the volume list. Every other type falls to the
    // folder images, where only kOpenFolder changes the answer.
    const Case cases[] = {
        {0, 0, "VolumeIcon:Local"}, {1, 0, "VolumeIcon:Local"}, {-1, 0, "VolumeIcon:List"},
        {-2, 0, "folderIcon"}, {2, 0, "folderIcon"}, {7, 0, "folderIcon"}, {7, IFileIcons::kOpenFolder, "openFolderIcon"},
        {5, IFileIcons::kNoGenericFolder, "folderIcon"},      // the flag means nothing here
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.type);
        EXPECT_EQ (nameOf (icons->createVolumeIcon (c.type, c.flags)), c.icon);
    }
    Url list;
    list.setUrl (String ("file:///"), IUrl::kFolder);
    EXPECT_EQ (nameOf (icons->createIcon (list, 0)), "VolumeIcon:List");
    EXPECT_EQ (nameOf (icons->createIcon (fileUrl ("/", IUrl::kFolder), 0)), "VolumeIcon:Local");

    // Without the folder images, an unmatched type falls to the image named "VolumeIcon:". With an
    // empty theme, even a local volume gets null.
    makeIcons ({"VolumeIcon:"});
    EXPECT_EQ (nameOf (icons->createVolumeIcon (7, 0)), "VolumeIcon:");
    makeIcons ({});
    EXPECT_EQ (nameOf (icons->createVolumeIcon (1, 0)), "");
}

TEST_F (FileIconsTest, FoldersGoBySetIconThenSystemFolderThenGenericImage)
{
    std::filesystem::create_directories (root + "/home/Documents/Sub");
    makeIcons ({"folderIcon", "openFolderIcon", "FolderIcon:UserDocuments", "FileIcon:png"});
    const Url documents = fileUrl (root + "/home/Documents", IUrl::kFolder);
    const Url sub = fileUrl (root + "/home/Documents/Sub", IUrl::kFolder);
    // The test expects the Documents folder under root's home to count as the user documents
    // folder, so its image answers even with kNoGenericFolder set.
    EXPECT_EQ (nameOf (icons->createIcon (documents, IFileIcons::kNoGenericFolder)), "FolderIcon:UserDocuments");
    EXPECT_EQ (nameOf (icons->createIcon (sub, 0)), "folderIcon");
    EXPECT_EQ (nameOf (icons->createIcon (sub, IFileIcons::kOpenFolder)), "openFolderIcon");
    // An ordinary folder has no image of its own, so kNoGenericFolder leaves the answer null.
    EXPECT_EQ (nameOf (icons->createIcon (sub, IFileIcons::kNoGenericFolder)), "");

    AutoPtr<IImage> custom;
    custom.share (theme->getImage ("FileIcon:png"));
    // A set icon answers before the generic image, so kNoGenericFolder no longer gives null for
    // sub.
    icons->setFolderIcon (sub, custom);
    EXPECT_EQ (nameOf (icons->createIcon (sub, IFileIcons::kNoGenericFolder)), "FileIcon:png");
    icons->setFolderIcon (documents, custom);
    EXPECT_EQ (nameOf (icons->createIcon (documents, 0)), "FileIcon:png");      // a set icon comes first
    // Setting null removes the set icon, and sub falls back to the generic folder image.
    icons->setFolderIcon (sub, nullptr);
    EXPECT_EQ (nameOf (icons->createIcon (sub, 0)), "folderIcon");
}

TEST_F (FileIconsTest, ScriptsFindTheDelegateAsAHostClass)
{
    EXPECT_STREQ (FileIconsDelegate::metaClass.getCategory (), "Host");
    // Both the category and the class id must equal these fixed values.
    EXPECT_TRUE (FileIconsDelegate::metaClass.getUID () == UID (uidFromText ("{23d1a134-c4bf-472b-b4e8-0aec16732569}")));
    auto delegate = makeAuto<FileIconsDelegate> ();
    // The delegate must answer IFileIcons through queryInterface, not only through its static
    // type.
    UnknownPtr<IFileIcons> icons (static_cast<IFileIcons*> (delegate.get ()));
    EXPECT_TRUE (icons);
}

} // namespace

// The user icons stored into a dictionary and an image list come back whole in another instance; entries that
// name no number or no image are passed over, and a restore replaces what was set before.
TEST_F (FileIconsTest, UserIconsGoIntoAnImageListAndComeBack)
{
    makeIcons ({"wave", "midi", "old"});
    IImage* wave = theme->getImage ("wave");
    IImage* midi = theme->getImage ("midi");
    ASSERT_TRUE (wave && midi);
    icons->setUserIcon (CString ("wav"), wave);
    icons->setUserIcon (CString ("mid"), midi);

    auto images = makeAuto<UnknownList> ();
    // The list already holds one image at index 0, so the stored icons take the numbers after it:
    // "wav" gets 1 and "mid" gets 2.
    images->add (theme->getImage ("old"), true);     // a list that holds something already
    auto dictionary = makeAuto<StringDictionary> ();
    icons->storeUserIcons (*dictionary, *images);
    EXPECT_EQ (utf8 (dictionary->lookup (String ("wav"))), "1");
    EXPECT_EQ (utf8 (dictionary->lookup (String ("mid"))), "2");

    dictionary->set (String ("txt"), String ("many"));       // no number
    dictionary->set (String ("aif"), String ("7"));          // past the list
    auto notAnImage = makeAuto<UnknownList> ();
    // Added at index 3, so "bin" = "3" points at an entry that is not an image, and "aif" = "7"
    // lies past the four entries.
    images->add (static_cast<IUnknownList*> (notAnImage.get ()), true);
    dictionary->set (String ("bin"), String ("3"));          // not an image
    auto restored = makeAuto<FileIcons> ();
    // Set before the restore and absent from the dictionary, so the restore must remove it.
    restored->setUserIcon (CString ("ogg"), wave);
    restored->restoreUserIcons (*dictionary, *images);
    // Restored icons are found under "FileIcon:" followed by the extension.
    EXPECT_EQ (restored->findImage (CString ("FileIcon:wav")), wave);
    EXPECT_EQ (restored->findImage (CString ("FileIcon:mid")), midi);
    for (const char* gone : {"FileIcon:ogg", "FileIcon:txt", "FileIcon:aif", "FileIcon:bin"})
        EXPECT_EQ (restored->findImage (CString (gone)), nullptr) << gone;
}
