/*
 * Tests the volume panel and the package volume panel. ScriptedVolumeInfo overrides readVolumeInfo
 * so that a test either supplies a VolumeInfo record or, with scripted off, falls through to the
 * real lookup. setFile reads that record into the panel's volumeInfo, and the totalSize,
 * spaceFree, spaceUsed, spaceNotUsed and volumeLabel parameters are derived from it.
 * setTransferRate then adds timeFree, the time until the free space is filled. The package tests
 * build a package file with meta attributes and an optional icon, mount it read-only as "fi", and
 * check what PackageVolumeInfo shows; TearDown unmounts and closes any package that is still
 * mounted.
 */
#include "FileInfoTestSupport.h"

#include "browser/fileinfo/PackageVolumeInfo.h"
#include "browser/fileinfo/VolumeInfoComponent.h"
#include "browser/files/FileIcons.h"
#include "browser/files/UrlKind.h"
#include "core/archives/ArchiveHandler.h"
#include "core/formatters/SystemFormatters.h"
#include "core/packages/PackageInfo.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/streams/IStream.h"
#include "tyx/gui/IImage.h"
#include "tyx/system/IPackageHandler.h"

#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>

namespace Tyx {
namespace {

using Testing::FileInfoTest;

/// A volume panel whose lookup answers what the test chose, and that shows what it read.
class ScriptedVolumeInfo : public VolumeInfoComponent
{
public:
    // The record copied into the lookup while answers and scripted are both true.
    VolumeInfo answer;
    bool answers = true;
    // When false, readVolumeInfo goes to the base class and reads the real volume.
    bool scripted = true;

    // Exposes the record the panel last read, so tests can compare raw byte counts instead of
    // formatted text.
    const VolumeInfo& getVolumeInfo () const { return volumeInfo; }

protected:
    bool readVolumeInfo (VolumeInfo& info, const IUrl& target) override
    {
        if (!scripted)
            return VolumeInfoComponent::readVolumeInfo (info, target);
        if (answers)
            info = answer;
        return answers;
    }
};

class VolumeInfoTest : public FileInfoTest
{
};

TEST_F (VolumeInfoTest, TheRootVolumeShowsWhatStatvfsReports)
{
    if (!Testing::isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    // Other programs write to the disk meanwhile: the panel reads between two readings of Python's, and a
    // reading whose free space moved too far is taken again, a bounded number of times.
    const char* const script = "import os\ns = os.statvfs ('/')\nprint (s.f_blocks * s.f_frsize, s.f_bavail * s.f_frsize)\n";
    // A tolerance of one mebibyte on either side of the range of free space that Python read.
    constexpr uint64 kMegabyte = 1024 * 1024;
    AutoPtr<ScriptedVolumeInfo> panel;
    uint64 total = 0, totalAfter = 0, freeLow = 0, freeHigh = 0;
    bool within = false;
    // At most 20 attempts; the loop stops at the first panel reading that falls within range.
    for (int attempt = 0; attempt < 20 && !within; attempt++)
    {
        uint64 freeBefore = 0, freeAfter = 0;
        std::istringstream before (python (script));
        before >> total >> freeBefore;
        ASSERT_TRUE (before);
        // A new panel in each attempt, so that its reading lies between the two Python readings of
        // that same attempt.
        panel = makeAuto<ScriptedVolumeInfo> ();
        panel->scripted = false;
        ASSERT_TRUE (panel->setFile (fileUrl ("/", IUrl::kFolder)));
        std::istringstream after (python (script));
        after >> totalAfter >> freeAfter;
        ASSERT_TRUE (after);
        freeLow = std::min (freeBefore, freeAfter);
        freeHigh = std::max (freeBefore, freeAfter);
        const uint64 shown = panel->getVolumeInfo ().freeBytes;
        // Written as shown + kMegabyte >= freeLow instead of subtracting from freeLow, so the
        // unsigned value cannot wrap when freeLow is below one mebibyte. For example, if Python
        // reads 5000 and then 4998 MiB free, any shown value from 4997 to 5001 MiB passes.
        within = shown + kMegabyte >= freeLow && shown <= freeHigh + kMegabyte;
    }
    // The volume's total size must be the same in the readings before and after.
    EXPECT_EQ (total, totalAfter);

    const VolumeInfo& info = panel->getVolumeInfo ();
    EXPECT_EQ (info.totalBytes, total);
    EXPECT_TRUE (within) << info.freeBytes << " free, Python read " << freeLow << " to " << freeHigh;
    EXPECT_EQ (paramText (*panel, "totalSize"), Format::ByteSize::printByteSize (Variant (double (info.totalBytes))));
    // Zero free space shows empty text, as the next test asserts, so the text is compared only
    // when there is some free space.
    if (info.freeBytes != 0)
    {
        EXPECT_EQ (paramText (*panel, "spaceFree"), Format::ByteSize::printByteSize (Variant (double (info.freeBytes))));
    }
    // Guards against division by zero. For example, a total of 1000 with 250 free gives a used
    // fraction of 0.75.
    const double used = total ? double (total - info.freeBytes) / double (total) : 0;
    EXPECT_NEAR (paramNormalized (*panel, "spaceUsed"), used, 0.001);
    EXPECT_NEAR (paramNormalized (*panel, "spaceNotUsed"), 1 - used, 0.001);
    EXPECT_EQ (paramText (*panel, "volumeLabel"), getVolumeTitle (fileUrl ("/", IUrl::kFolder), info));
    // No transfer rate has been set yet, so no time is shown.
    EXPECT_TRUE (paramText (*panel, "timeFree").isEmpty ()) << "no rate";
}

TEST_F (VolumeInfoTest, EmptyAndFullVolumesAndOddAnswersStayInRange)
{
    struct Case
    {
        const char* what;
        uint64 total, free;
        float used;
    };
    // The fractions are expected to stay within 0 to 1: no size gives 0 used, and more free space
    // than total also gives 0 used, not a negative fraction.
    const Case cases[] = {
        {"no size", 0, 0, 0.f},
        {"full", 1000000, 0, 1.f},
        {"half", 1000000, 500000, 0.5f},
        {"more free than total", 1000, 4000, 0.f},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE (entry.what);
        AutoPtr<ScriptedVolumeInfo> panel = makeAuto<ScriptedVolumeInfo> ();
        panel->answer.type = VolumeInfo::kLocal;
        panel->answer.totalBytes = entry.total;
        panel->answer.freeBytes = entry.free;
        ASSERT_TRUE (panel->setFile (fileUrl ("/", IUrl::kFolder)));
        EXPECT_FLOAT_EQ (paramNormalized (*panel, "spaceUsed"), entry.used);
        EXPECT_FLOAT_EQ (paramNormalized (*panel, "spaceNotUsed"), 1.f - entry.used);
        // Zero free space or a zero total shows empty text instead of a formatted zero.
        EXPECT_EQ (paramText (*panel, "spaceFree").isEmpty (), entry.free == 0);
        EXPECT_EQ (paramText (*panel, "totalSize").isEmpty (), entry.total == 0);
        EXPECT_TRUE (paramText (*panel, "timeFree").isEmpty ());
        Variant local;
        // A record of type kLocal makes the isLocal property read as 1.
        EXPECT_TRUE (panel->getProperty (local, MemberID ("isLocal")));
        EXPECT_EQ (local.getInt (), 1);

        panel->setTransferRate (100);
        // This is integer division of the uint64 byte count. For example, 500000 / 100 gives 5000
        // seconds, and 4000 / 100 gives 40.
        const double seconds = entry.free / 100;
        EXPECT_EQ (paramText (*panel, "timeFree"), Format::Duration::printDuration (Variant (double (int32 (seconds)))));
    }
}

TEST_F (VolumeInfoTest, TheTimeFreeIsLimitedToThirtyTwoBitsAndAFailedReadKeepsTheValues)
{
    AutoPtr<ScriptedVolumeInfo> panel = makeAuto<ScriptedVolumeInfo> ();
    // The largest total, with half of it free, so that the free time overflows 32 bits.
    panel->answer.totalBytes = std::numeric_limits<uint64>::max ();
    panel->answer.freeBytes = std::numeric_limits<uint64>::max () / 2;
    panel->setFile (fileUrl ("/", IUrl::kFolder));
    // Before any transfer rate is set, the panel has no time free.
    EXPECT_EQ (panel->getTimeFree (), VolumeInfoComponent::kNoTimeFree);
    panel->setTransferRate (0.5);
    // At half a byte per second, about 9.2e18 bytes take about 1.8e19 seconds, far beyond int32,
    // so the text shows the int32 maximum.
    EXPECT_EQ (paramText (*panel, "timeFree"),
               Format::Duration::printDuration (Variant (double (std::numeric_limits<int32>::max ()))));
    // The stored time keeps the full quotient; only the text is limited.
    EXPECT_DOUBLE_EQ (panel->getTimeFree (), double (panel->answer.freeBytes) / 0.5);

    const String total = paramText (*panel, "totalSize");
    // With the lookup now failing, the total shown before stays, but the time free is dropped.
    panel->answers = false;
    panel->setTransferRate (1);
    EXPECT_EQ (paramText (*panel, "totalSize"), total);
    EXPECT_EQ (panel->getTimeFree (), VolumeInfoComponent::kNoTimeFree) << "the information is not valid";
}

TEST_F (VolumeInfoTest, EachPanelTakesOnlyItsKindOfRoot)
{
    Url package;
    package.setUrl (String ("package://some/"), IUrl::kFolder);
    // Confirms that the url is classified as a package url before it is used in the cross checks
    // below.
    ASSERT_EQ (getUrlKind (package), kPackageUrl);
    const Url volume = fileUrl ("/", IUrl::kFolder);
    AutoPtr<VolumeInfoComponent> volumePanel = makeAuto<VolumeInfoComponent> ();
    AutoPtr<PackageVolumeInfo> packagePanel = makeAuto<PackageVolumeInfo> ();
    // Each panel refuses a root of the other kind.
    EXPECT_FALSE (volumePanel->setFile (package));
    EXPECT_FALSE (packagePanel->setFile (volume));
    EXPECT_TRUE (volumePanel->setFile (volume));

    // With any url allowed, a missing folder is shown as its nearest existing ancestor.
    volumePanel->showAnyUrl = true;
    // With showAnyUrl set, the missing "missing/deeper" folder is shown as the work folder, its
    // nearest existing ancestor.
    EXPECT_TRUE (volumePanel->setFile (fileUrl (work ("missing/deeper"), IUrl::kFolder)));
    EXPECT_EQ (paramText (*volumePanel, "fullPath"), String ((root + "/work").c_str ()));
}

class PackageVolumeInfoTest : public FileInfoTest
{
protected:
    // The package is unmounted before it is closed, and only then does the base fixture tear down.
    void TearDown () override
    {
        if (mounted)
        {
            GetPackageHandler ()->unmountPackage (mounted);
            mounted->close ();
            mounted = nullptr;
        }
        FileInfoTest::TearDown ();
    }

    /// A package with meta information and, when given, a "packageicon.png" of those bytes, mounted as "fi".
    Url mountPackage (const std::string& iconFile)
    {
        const Url file = fileUrl (work ("p.package"));
        IPackageHandler* handler = GetPackageHandler ();
        {
            // The scope releases `made` after it has been closed and before the same file is
            // opened again for mounting.
            AutoPtr<IPackageFile> made = adopt (handler->createPackage (file, UIDBytes ()));
            EXPECT_TRUE (made && made->beginWrite (IPackageFile::kWriteNew));
            PackageInfo info;
            info.setAttribute (CString ("Package:Vendor"), Variant (String ("Orvantix")), 0);
            info.setAttribute (CString ("Package:Description"), Variant (String ("Factory presets")), 0);
            info.setAttribute (CString ("Package:Copyright"), Variant (String ("(c) 2026")), 0);
            info.setAttribute (CString ("Package:Website"), Variant (String ("https://example.invalid")), 0);
            AutoPtr<ArchiveHandler> archive = makeAuto<ArchiveHandler> (made->getFileSystem ());
            // Writes the four attributes into the new package through an archive over its file
            // system.
            EXPECT_TRUE (info.saveToArchive (*archive));
            if (!iconFile.empty ())
            {
                std::ifstream in (iconFile, std::ios::binary);
                // Reads the whole icon file as bytes; an empty iconFile skips this block, so no
                // icon entry is written.
                const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
                Url item;
                item.setPath (String ("packageicon.png"), IUrl::kFile);
                AutoPtr<IStream> stream = adopt (made->getFileSystem ()->openStream (item, IFileSystem::kOpenCreate));
                // The write must report exactly the byte count, which is passed as int32.
                EXPECT_TRUE (stream && stream->write (bytes.data (), int32 (bytes.size ())) == int32 (bytes.size ()));
            }
            EXPECT_TRUE (made->close ());
        }
        // Kept in `mounted` so that TearDown, or the loop in a test, can unmount and close it.
        mounted = adopt (handler->openPackage (file));
        EXPECT_TRUE (mounted);
        EXPECT_EQ (handler->mountPackage (mounted, String ("fi"), IPackageHandler::kMountReadOnly), kResultOk);
        Url url;
        url.setUrl (String ("package://fi/"), IUrl::kFolder);
        return url;
    }

    // Runs the PNG writer script with the width, height and mode, writing to a file whose name
    // carries the mode; the path is shell-quoted.
    std::string png (const char* mode, int64 width, int64 height)
    {
        const std::string path = work (std::string ("icon-") + mode + ".png");
        python (Testing::kPngWriter, Testing::shellQuoted (path) + " " + std::to_string (width) + " " + std::to_string (height) + " " + mode);
        return path;
    }

    static IImage* iconOf (Component& panel)
    {
        // Null when the panel has no fileIcon parameter or that parameter is not an image
        // provider.
        UnknownPtr<IImageProvider> provider (panel.findParameter (CString ("fileIcon")));
        return provider ? provider->getImage () : nullptr;
    }

    AutoPtr<IPackageFile> mounted;
};

TEST_F (PackageVolumeInfoTest, APackageShowsItsMetaInformationAndItsOwnIcon)
{
    if (!Testing::isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const Url url = mountPackage (png ("good", 7, 5));
    AutoPtr<PackageVolumeInfo> panel = makeAuto<PackageVolumeInfo> ();
    ASSERT_TRUE (panel->setFile (url));
    EXPECT_EQ (paramText (*panel, "vendor"), String ("Orvantix"));
    EXPECT_EQ (paramText (*panel, "description"), String ("Factory presets"));
    EXPECT_EQ (paramText (*panel, "copyright"), String ("(c) 2026"));
    EXPECT_EQ (paramText (*panel, "website"), String ("https://example.invalid"));
    IImage* icon = iconOf (*panel);
    ASSERT_TRUE (icon);
    // A 7 by 5 image shows that the package's own icon was read, not a generic one.
    EXPECT_EQ (icon->getWidth (), 7);
    EXPECT_EQ (icon->getHeight (), 5);

    // The preview's icon and title do not replace the package's own.
    EXPECT_FALSE (panel->setIconAndTitle (nullptr, String ("Other")));
    EXPECT_EQ (iconOf (*panel), icon);
}

TEST_F (PackageVolumeInfoTest, WithoutOrWithABrokenIconTheGenericIconStays)
{
    if (!Testing::isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    // The theme provides the "VolumeIcon:Package" image that serves as the generic icon.
    useTheme (R"(<Images><Image name="VolumeIcon:Package" width="16" height="16"/></Images>)");
    struct Case
    {
        const char* mode;
        int64 width;
    };
    // An empty mode writes no icon. The other modes go to the PNG writer, with widths of 4, 2^31 =
    // 2147483648 and 20000, and each must leave the generic icon in place.
    const Case cases[] = {{"", 0}, {"truncated", 4}, {"badcrc", 4}, {"huge", int64 (1) << 31}, {"huge", 20000}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE (entry.mode);
        const Url url = mountPackage (*entry.mode ? png (entry.mode, entry.width, 4) : std::string ());
        AutoPtr<PackageVolumeInfo> panel = makeAuto<PackageVolumeInfo> ();
        ASSERT_TRUE (panel->setFile (url));
        EXPECT_EQ (paramText (*panel, "vendor"), String ("Orvantix")) << "the rest is still read";
        // The panel must hold the very same image object that FileIcons creates for the url with
        // flags 0.
        AutoPtr<IImage> generic = adopt (FileIcons::instance ()->createIcon (url, 0));
        EXPECT_EQ (iconOf (*panel), generic.get ());
        // Each case unmounts its package, because the next mountPackage writes the same file and
        // mounts it under the same name.
        GetPackageHandler ()->unmountPackage (mounted);
        mounted->close ();
        mounted = nullptr;
    }
}

} // namespace
} // namespace Tyx
