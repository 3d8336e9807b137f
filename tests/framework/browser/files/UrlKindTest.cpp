/*
 * Checks the free functions that classify URLs and volumes: getUrlKind and the root, volume and
 * file-or-folder predicates, volume titles, same-volume checks and which package URLs can be
 * opened. Cases are tables run under SCOPED_TRACE, so a failing row names itself. The same-volume
 * test takes its expected answers from the device numbers the stat tool prints. The package test
 * mounts an empty zip and unmounts it at the end.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/files/UrlKind.h"
#include "support/OutsideTool.h"

#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class UrlKinds : public BrowserTest
{
};

// Builds a URL from its text with the given type, for schemes that fileUrl does not make.
Url urlOf (const char* text, int32 type)
{
    Url url;
    url.setUrl (String (text), type);
    return url;
}

TEST_F (UrlKinds, TellRootsVolumesPackagesFilesAndFolders)
{
    struct Case
    {
        const char* name;
        Url url;
        UrlKind kind;
    };
    const Case cases[] = {
        {"the volume list", urlOf ("file:///", IUrl::kFolder), kFileSystemRootUrl},
        {"the package list", urlOf ("package:///", IUrl::kFolder), kPackageRootUrl},
        {"a mounted package", urlOf ("package://presets/", IUrl::kFolder), kPackageUrl},
        {"a file in it", urlOf ("package://presets/scene.preset", IUrl::kFile), kFileUrl},
        {"a capital P", urlOf ("Package://presets/", IUrl::kFolder), kFolderUrl},
        {"the root folder", fileUrl ("/", IUrl::kFolder), kVolumeUrl},
        {"a folder", fileUrl ("/tmp", IUrl::kFolder), kFolderUrl},
        {"a file", fileUrl ("/tmp/x"), kFileUrl},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (getUrlKind (c.url), c.kind);
        // Each predicate must agree with getUrlKind. Root covers both root kinds, volume covers a
        // root folder and a mounted package, and the last predicate covers files and folders.
        EXPECT_EQ (isRootUrl (c.url), c.kind == kFileSystemRootUrl || c.kind == kPackageRootUrl);
        EXPECT_EQ (isVolumeUrl (c.url), c.kind == kVolumeUrl || c.kind == kPackageUrl);
        EXPECT_EQ (isFileOrFolderUrl (c.url), c.kind == kFileUrl || c.kind == kFolderUrl);
    }
}

TEST_F (UrlKinds, VolumesAreTitledByLabelElseByType)
{
    struct Case
    {
        int32 type;
        const char* label;
        const char* title;
    };
    // A label, when present, is the title. Otherwise the type picks it, and types outside the
    // table, such as 0 and 9, give "Unknown".
    const Case cases[] = {
        {VolumeInfo::kLocal, "", "Local"},        {VolumeInfo::kOtherLocal, "", "Local"},
        {VolumeInfo::kRemote, "", "Remote"},      {VolumeInfo::kOpticalDrive, "", "CD/DVD Drive"},
        {VolumeInfo::kRemovableDrive, "", "Removable Drive"}, {0, "", "Unknown"}, {9, "", "Unknown"},
        {VolumeInfo::kRemote, "Studio", "Studio"},
    };
    const Url url = fileUrl ("/", IUrl::kFolder);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.title);
        VolumeInfo info;
        info.type = c.type;
        info.label = String (c.label);
        EXPECT_EQ (getVolumeTitle (url, info), String (c.title));
        // The path name must have the same text as the title.
        EXPECT_STREQ (getVolumePathName (url, info).str (), c.title);
    }
}

TEST_F (UrlKinds, SameVolumeAgreesWithTheDeviceNumbers)
{
    // stat prints the device number with -c %d; two paths count as one volume exactly when the
    // printed numbers are equal.
    if (!isInstalled ("stat"))
        GTEST_SKIP () << "no stat";
    std::filesystem::create_directories (work ("a"));
    std::filesystem::create_directories (work ("b"));
    std::vector<std::string> others = {work ("b")};
    // /dev/shm is compared only where it exists.
    if (present ("/dev/shm"))
        others.push_back ("/dev/shm");
    std::string first;
    runCommand ("stat -c %d '" + work ("a") + "'", first);
    for (const std::string& other : others)
    {
        SCOPED_TRACE (other);
        std::string second;
        runCommand ("stat -c %d '" + other + "'", second);
        EXPECT_EQ (isSameVolume (fileUrl (work ("a"), IUrl::kFolder), fileUrl (other, IUrl::kFolder)), first == second);
    }
    // A path that does not exist must not count as being on the same volume.
    EXPECT_FALSE (isSameVolume (fileUrl (work ("a"), IUrl::kFolder), fileUrl (work ("missing"), IUrl::kFolder)));
}

TEST_F (UrlKinds, OnlyOpenReadablePackagesAreOpenable)
{
    IPackageHandler* handler = GetPackageHandler ();
    ASSERT_TRUE (handler);
    {
        // An empty package is written and closed in its own scope, so it is complete on disk
        // before it is opened again.
        AutoPtr<IPackageFile> made = adopt (handler->createPackage (fileUrl (work ("p.zip")), UIDBytes ()));
        ASSERT_TRUE (made && made->beginWrite (IPackageFile::kWriteNew));
        ASSERT_TRUE (made->close ());
    }
    AutoPtr<IPackageFile> package = adopt (handler->openPackage (fileUrl (work ("p.zip"))));
    ASSERT_TRUE (package);
    // Mounted as "kindtest"; only URLs with the lower case scheme and this name are expected to be
    // openable.
    ASSERT_EQ (handler->mountPackage (package, String ("kindtest"), 1), kResultOk);
    EXPECT_TRUE (isOpenablePackageUrl (urlOf ("package://kindtest/item.txt", IUrl::kFile)));
    EXPECT_FALSE (isOpenablePackageUrl (urlOf ("Package://kindtest/item.txt", IUrl::kFile)));
    EXPECT_FALSE (isOpenablePackageUrl (urlOf ("package://other/item.txt", IUrl::kFile)));
    // The zip file's own file URL is not a package URL.
    EXPECT_FALSE (isOpenablePackageUrl (fileUrl (work ("p.zip"))));
    handler->unmountPackage (package);
    package->close ();
    // After unmounting, the same URL is no longer openable.
    EXPECT_FALSE (isOpenablePackageUrl (urlOf ("package://kindtest/item.txt", IUrl::kFile)));
}

} // namespace
