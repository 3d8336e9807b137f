/*
 * Round-trips XmlNode trees through real files in a private temporary folder: XmlTreeWriter saves
 * a tree to a file Url and XmlTreeParser reads it back. The tests also cover failures. A missing
 * or malformed file gives an error message, and a failed save (null tree, missing folder, or a
 * write cut short by a file size limit) returns false and leaves the earlier file's bytes and the
 * folder listing unchanged. The fixture's helpers turn POSIX paths into Urls and read, write and
 * list files directly, so these checks do not depend on the code under test.
 */
#include "core/url/Url.h"
#include "core/xml/XmlTreeParser.h"
#include "core/xml/XmlTreeWriter.h"
#include "support/TempFolder.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

namespace Tyx {
namespace {

/// A folder of its own below the temporary folder, removed with everything in it afterwards.
class XmlTreeFiles : public ::testing::Test
{
protected:
    // Made fresh for each test; SetUp stops the test when the folder could not be created.
    Testing::TempFolder folder {"tyx-xmltree"};

    void SetUp () override { ASSERT_TRUE (folder.isValid ()); }

    std::string path (const char* name) const { return folder.path (name); }

    static Url url (const std::string& path)
    {
        Url result;
        result.fromPOSIXPath (path.c_str (), IUrl::kFile);
        return result;
    }

    static std::string contents (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf ();
        return text.str ();
    }

    static void put (const std::string& path, const std::string& text)
    {
        // The temporary stream is flushed and closed at the end of this statement.
        std::ofstream (path, std::ios::binary) << text;
    }

    // Every name ends with ";", so a folder holding only preset.xml lists as "preset.xml;", and
    // any leftover temporary file shows up as an extra entry.
    std::string listing () const
    {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator (folder.path ()))
            names += entry.path ().filename ().string () + ";";
        return names;
    }

    // PARAM ids run from 0 to params - 1, so preset (3) gives ids 0, 1 and 2.
    static AutoPtr<XmlNode> preset (int32 params)
    {
        AutoPtr<XmlNode> root (new XmlNode ("Preset"));
        root->setAttribute ("version", "2");
        for (int32 i = 0; i < params; i++)
        {
            XmlNode* param = root->addChildNode ("PARAM", "value");
            param->setAttribute (String ("id"), String ().appendIntValue (i));
        }
        return root;
    }
};

TEST_F (XmlTreeFiles, TreesGoToFilesAndComeBack)
{
    AutoPtr<XmlNode> root = preset (3);
    root->addChildNode ("Name", "Main mix");
    XmlTreeWriter writer;
    // Text is written here and collected by the parser below, so the Name child's text survives
    // the round trip.
    writer.setWriteText (true);
    ASSERT_TRUE (writer.writeFile (url (path ("preset.xml")), root));
    EXPECT_EQ (listing (), "preset.xml;");                      // no temporary file left behind

    XmlTreeParser parser;
    parser.setCollectText (true);
    ASSERT_TRUE (parser.parseFile (url (path ("preset.xml")))) << MutableCString (parser.getErrorMessage ()).str ();
    XmlNode* back = parser.getRoot ();
    ASSERT_TRUE (back);
    // Three PARAM children plus the Name child make 4.
    EXPECT_EQ (back->countChildren (), 4);
    EXPECT_STREQ (back->getAttributeCString ("version").str (), "2");
    EXPECT_EQ (back->getChildText ("Name"), String ("Main mix"));

    // a second save replaces the file as a whole
    ASSERT_TRUE (writer.writeFile (url (path ("preset.xml")), preset (1)));
    XmlTreeParser again;
    ASSERT_TRUE (again.parseFile (url (path ("preset.xml"))));
    // Only one child remains, so none of the first save's four children are left over.
    EXPECT_EQ (again.getRoot ()->countChildren (), 1);
}

TEST_F (XmlTreeFiles, MissingAndBrokenFilesFailWithAReason)
{
    XmlTreeParser missing;
    EXPECT_FALSE (missing.parseFile (url (path ("missing.xml"))));
    EXPECT_FALSE (missing.getErrorMessage ().isEmpty ());
    EXPECT_EQ (missing.getRoot (), nullptr);

    put (path ("broken.xml"), "<Preset><PARAM></Preset>");
    XmlTreeParser broken;
    EXPECT_FALSE (broken.parseFile (url (path ("broken.xml"))));
    EXPECT_NE (std::string (MutableCString (broken.getErrorMessage ()).str ()).find ("Line 1"), std::string::npos);
}

TEST_F (XmlTreeFiles, AFailedSaveLeavesThePreviousFile)
{
    const std::string previous = "<Preset version=\"1\"/>";
    put (path ("preset.xml"), previous);
    XmlTreeWriter writer;
    writer.setWriteText (true);

    // A null tree and a folder that does not exist both fail before preset.xml is touched.
    EXPECT_FALSE (writer.writeFile (url (path ("preset.xml")), nullptr));
    EXPECT_FALSE (writer.writeFile (url (path ("no/such/folder/preset.xml")), preset (1)));

    // A file size limit makes the write fail the way a full disk does.
    AutoPtr<XmlNode> big = preset (2000);
    // 1024 bytes is far below what 2000 PARAM elements need, so the write hits the limit partway
    // through.
    Testing::FileSizeLimit limit (1024);
    ASSERT_TRUE (limit.isSet ());
    const bool written = writer.writeFile (url (path ("preset.xml")), big);
    // Lifted right after the write, so the limit covers only the save under test.
    limit.lift ();

    EXPECT_FALSE (written);
    // The previous file survives byte for byte, with no partial output beside it.
    EXPECT_EQ (contents (path ("preset.xml")), previous);
    EXPECT_EQ (listing (), "preset.xml;");
}

} // namespace
} // namespace Tyx
