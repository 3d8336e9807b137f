// Package information saved into and loaded from real zip packages of the system module: "metainfo.xml" and the
// resources' items, checked through the package handler and through an outside zip reader.

#include "support/FileTestFolder.h"
#include "support/InflatingZip.h"

#include "core/packages/PackageInfo.h"
#include "core/url/Url.h"
#include "tyx/base/Variant.h"
#include "tyx/streams/IStream.h"
#include "tyx/strings/String.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace Tyx {
namespace {

using Testing::FileTestFolder;

/// A storable whose stored form is its text; it can name a format or none, and fail half-way through a save.
class PackageStorable : public Unknown, public IStorable
{
public:
    // With hasFormat false, getFormat reports no format, and the save then skips this storable, as
    // the first test checks through saves.
    explicit PackageStorable (std::string text = "", bool hasFormat = true) : text (std::move (text)), hasFormat (hasFormat) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        // The out-pointer is checked first, so a null one falls through to Unknown's handling.
        if (object && answerInterface<IStorable> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Reports only whether a format exists; the FileType argument is left unchanged.
    bool getFormat (FileType&) override { return hasFormat; }
    bool save (IStream* stream) override
    {
        saves++;
        // With failHalfWay set, only half the text is written (23 characters give 11), and save
        // reports failure even though that write succeeded.
        const int32 size = static_cast<int32> (failHalfWay ? text.size () / 2 : text.size ());
        return stream->write (text.data (), size) == size && !failHalfWay;
    }
    bool load (IStream* stream) override
    {
        loads++;
        // load replaces the previous text and reads in 256-byte chunks until read returns 0 or
        // less.
        text.clear ();
        char buffer[256];
        for (int32 got; (got = stream->read (buffer, sizeof (buffer))) > 0;)
            text.append (buffer, static_cast<size_t> (got));
        // Succeeds even for an empty item.
        return true;
    }

    std::string text;
    bool hasFormat;
    bool failHalfWay = false;
    int saves = 0;
    int loads = 0;
};

class PackageInfoTest : public FileTestFolder
{
protected:
    // Builds a file Url for a name inside the test's work folder.
    Url file (const std::string& name)
    {
        Url url;
        url.fromPOSIXPath (work (name).c_str (), IUrl::kFile);
        return url;
    }

    static std::string text (const PackageInfo& info, const char* id)
    {
        Variant value;
        String string;
        if (!info.getAttribute (value, CString (id)) || !value.toString (string))
            return "<none>";
        return MutableCString (string).str ();
    }

    // Returns the command's standard output, or nullopt if the pipe cannot be opened or the
    // command exits non-zero; the last unzip check relies on this to spot an item absent from the
    // archive.
    static std::optional<std::string> run (const std::string& command)
    {
        FILE* pipe = popen (command.c_str (), "r");
        if (!pipe)
            return std::nullopt;
        std::string output;
        char buffer[256];
        for (size_t got; (got = fread (buffer, 1, sizeof (buffer), pipe)) > 0;)
            output.append (buffer, got);
        return pclose (pipe) == 0 ? std::optional<std::string> (output) : std::nullopt;
    }

    // Asks the shell whether unzip can be found, so the outside-reader checks can be skipped where
    // it is absent.
    static bool haveUnzip () { return std::system ("command -v unzip >/dev/null 2>&1") == 0; }
};

TEST_F (PackageInfoTest, SavesMetaInformationAndResourcesIntoAZipPackageAndReadsThemBack)
{
    AutoPtr<PackageStorable> data (new PackageStorable ("the preset's data"));
    AutoPtr<PackageStorable> formatless (new PackageStorable ("never stored", false));
    PackageInfo info;
    info.setAttribute ("Package:ID", Variant (String ("com.veltaron.test"), true), 0);
    // The title holds <, > and &, so the stored XML must escape them, as the later read of
    // metainfo.xml confirms.
    info.setAttribute ("Document:Title", Variant (String ("A <title> & more"), true), 0);
    info.addResource ("Preset:DataFile", String ("data/data.bin"), data);
    info.addResource ("Preset:Unformatted", String ("other.bin"), formatless);
    // A resource with no data still has its path listed as an attribute.
    info.addResource ("Preset:Empty", String ("empty.bin"), nullptr);
    ASSERT_TRUE (info.saveToPackage (file ("p.preset"), kZipPackageClass));
    EXPECT_EQ (listing (work ("")), "p.preset") << "the package is the only file made";
    EXPECT_EQ (formatless->saves, 0) << "data that names no format is not stored";

    PackageInfo loaded;
    ASSERT_TRUE (loaded.loadFromPackage (file ("p.preset")));
    EXPECT_EQ (text (loaded, "Package:ID"), "com.veltaron.test");
    EXPECT_EQ (text (loaded, "Document:Title"), "A <title> & more");
    EXPECT_EQ (text (loaded, "Preset:DataFile"), "data/data.bin") << "resources are listed as meta attributes";
    EXPECT_EQ (text (loaded, "Preset:Empty"), "empty.bin");
    // loadFromPackage reads attributes only; it creates no resources of its own.
    EXPECT_EQ (loaded.getResources ().count (), 0) << "loading makes no resources";

    PackageInfo withResource;
    AutoPtr<PackageStorable> readBack (new PackageStorable);
    AutoPtr<PackageStorable> missing (new PackageStorable);
    withResource.addResource ("Preset:DataFile", String ("data/data.bin"), readBack);
    withResource.addResource ("Preset:Unformatted", String ("other.bin"), missing);
    // Resources added before loading are filled from items with the same path; other.bin was never
    // stored, yet loading still succeeds and leaves that storable unloaded.
    EXPECT_TRUE (withResource.loadFromPackage (file ("p.preset"))) << "a missing resource item does not count";
    EXPECT_EQ (readBack->text, "the preset's data");
    EXPECT_EQ (missing->loads, 0);

    if (!haveUnzip ())
        GTEST_SKIP () << "unzip is not installed";
    std::string path = work ("p.preset");
    // unzip -p writes the item's bytes to standard output; the path is single-quoted for the
    // shell.
    std::string meta = run ("unzip -p '" + path + "' metainfo.xml").value_or ("<failed>");
    EXPECT_NE (meta.find ("<MetaInformation"), std::string::npos) << meta;
    EXPECT_NE (meta.find ("id=\"Package:ID\""), std::string::npos) << meta;
    EXPECT_NE (meta.find ("value=\"com.veltaron.test\""), std::string::npos) << meta;
    EXPECT_NE (meta.find ("A &lt;title&gt; &amp; more"), std::string::npos) << meta;
    EXPECT_EQ (run ("unzip -p '" + path + "' data/data.bin").value_or ("<failed>"), "the preset's data");
    EXPECT_EQ (run ("unzip -l '" + path + "' other.bin"), std::nullopt) << "no item for data without a format";
}

TEST_F (PackageInfoTest, ReportsAResourceThatFailsWhenThePackageIsWrittenAndKeepsTheOldFile)
{
    // A file already at the target path must survive a failed save unchanged.
    writeFile (work ("old.preset"), "the old file");
    AutoPtr<PackageStorable> data (new PackageStorable ("half of this is written"));
    data->failHalfWay = true;
    PackageInfo info;
    info.addResource ("Preset:DataFile", String ("data.bin"), data);
    EXPECT_FALSE (info.saveToPackage (file ("old.preset"), kZipPackageClass));
    // The storable is saved exactly once; the failing save is not retried.
    EXPECT_EQ (data->saves, 1);
    EXPECT_EQ (readFile (work ("old.preset")), "the old file");
    EXPECT_EQ (listing (work ("")), "old.preset") << "no temporary file stays behind";
}

TEST_F (PackageInfoTest, FailsCleanlyForPackagesThatCannotBeUsed)
{
    PackageInfo info;
    EXPECT_FALSE (info.loadFromPackage (file ("missing.preset")));
    writeFile (work ("text.preset"), "no zip archive");
    EXPECT_FALSE (info.loadFromPackage (file ("text.preset")));
    // A class id that no package handler knows makes saving fail.
    EXPECT_FALSE (info.saveToPackage (file ("x.preset"), uidFromText ("{00000000-0000-0000-0000-00000000000f}"))) << "an unknown package class";

    // A package without "metainfo.xml" opens, but gives no meta information.
    AutoPtr<IPackageFile> package (GetPackageHandler ()->createPackage (file ("plain.preset"), kZipPackageClass));
    // Writes a package by hand through the handler, with a single item and no metainfo.xml.
    ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
    Url item;
    item.setPath (String ("data.bin"), IUrl::kFile);
    AutoPtr<IStream> stream (package->getFileSystem ()->openStream (item, IFileSystem::kOpenCreate));
    ASSERT_TRUE (stream && stream->write ("x", 1) == 1);
    stream.release ();
    ASSERT_TRUE (package->close ());
    // Without metainfo.xml, loading reports failure.
    EXPECT_FALSE (info.loadFromPackage (file ("plain.preset")));

    // Meta information that would inflate beyond what is parsed whole is refused before it is read.
    writeFile (work ("bomb.preset"), Testing::zipOfSpaces (PackageInfo::kMetaInfoFile, IFileSystem::kParseLimit + 1));
    // The entry inflates to one byte over kParseLimit, the smallest size that must be refused.
    EXPECT_FALSE (info.loadFromPackage (file ("bomb.preset")));
}

TEST_F (PackageInfoTest, FindsTheFirstResourceOfAnIdAndClonesResourcesSharingTheirData)
{
    AutoPtr<PackageStorable> first (new PackageStorable ("1"));
    AutoPtr<PackageStorable> second (new PackageStorable ("2"));
    PackageInfo info;
    PackageResource* added = info.addResource ("same", String ("one.bin"), first);
    info.addResource ("same", String ("two.bin"), second);
    // findResource returns the first resource added under an id.
    EXPECT_EQ (info.findResource ("same"), added);
    EXPECT_EQ (info.getResourceData ("same"), static_cast<IStorable*> (first.get ()));
    EXPECT_EQ (info.findResource ("Same"), nullptr) << "ids compare byte for byte";
    EXPECT_EQ (info.getResourceData ("none"), nullptr);

    // The clone makes new resource objects that share the same storables.
    AutoPtr<Object> copy (info.clone ());
    auto* clone = static_cast<PackageInfo*> (copy.get ());
    ASSERT_TRUE (clone && clone->isClass (PackageInfo::metaClass));
    // Both resources are copied, including the second one with the duplicate id.
    ASSERT_EQ (clone->getResources ().count (), 2);
    EXPECT_NE (clone->findResource ("same"), added);
    EXPECT_EQ (clone->getResourceData ("same"), static_cast<IStorable*> (first.get ()));
    EXPECT_EQ (text (*clone, "same"), "two.bin") << "the entry of a later resource of the same id replaces the earlier";
}

} // namespace
} // namespace Tyx
