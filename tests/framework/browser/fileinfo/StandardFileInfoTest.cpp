/*
 * Checks the file panel's name, type, path, size and date parameters against a folder, against a
 * real file whose size and modification time Python's os.stat reports, and against scripted
 * lookups. ScriptedFileInfo overrides readFileInformation so that a test chooses the record the
 * panel reads, or makes the read fail. Each test makes a panel, calls setFile with a url under the
 * fixture's work folder, and reads parameters back as text with paramText. The last test also sets
 * the form prefix and the theme before calling createView.
 */
#include "FileInfoTestSupport.h"

#include "browser/fileinfo/StandardFileInfo.h"
#include "core/formatters/SystemFormatters.h"
#include "tyx/system/IFileSystem.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::FileInfoTest;

/// A panel whose file-system lookup answers a record the test chose.
class ScriptedFileInfo : public StandardFileInfo
{
public:
    // The record copied into the panel's lookup while answers is true.
    FileInfo answer;
    // When false, the lookup leaves info untouched and reports failure, standing for a file that
    // cannot be read.
    bool answers = true;

protected:
    // Replaces the panel's file-system lookup, so size and date come from the test instead of the
    // disk.
    bool readFileInformation (FileInfo& info, const IUrl&) override
    {
        if (answers)
            info = answer;
        return answers;
    }
};

class StandardFileInfoTest : public FileInfoTest
{
};

TEST_F (StandardFileInfoTest, AFolderShowsFolderWithoutSizeOrDate)
{
    std::filesystem::create_directories (work ("My Folder"));
    AutoPtr<StandardFileInfo> panel = makeAuto<StandardFileInfo> ();
    Url folder = fileUrl (work ("My Folder"), IUrl::kFolder);
    // A url flagged kFolder gives the type text "Folder" and no size or date, even though the
    // folder exists on disk.
    EXPECT_TRUE (panel->setFile (folder));
    EXPECT_EQ (paramText (*panel, "fileName"), String ("My Folder"));
    EXPECT_EQ (paramText (*panel, "fileType"), String ("Folder"));
    EXPECT_EQ (paramText (*panel, "fullPath"), String (work ("My Folder").c_str ()));
    EXPECT_TRUE (paramText (*panel, "fileSize").isEmpty ());
    EXPECT_TRUE (paramText (*panel, "dateModified").isEmpty ());
    // After a successful setFile, the panel no longer reports itself as default.
    EXPECT_FALSE (panel->isDefault ());
}

TEST_F (StandardFileInfoTest, AFileShowsTheSizeAndDateThatTheOperatingSystemReports)
{
    if (!Testing::isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    // The name holds a space and a non-ASCII letter, so the name and path must keep their UTF-8
    // intact.
    const std::string path = work ("report é.txt");
    // 123457 bytes is not a multiple of 1024, so the shown size is compared with printByteSize of
    // that exact count.
    writeFile (path, std::string (123457, 'x'));
    // Python prints the size, the local-time fields of the modification time, and the milliseconds
    // taken from st_mtime_ns. For example, 1700000000123456789 // 1000000 % 1000 gives 123. The
    // path is single-quoted for the shell because it contains a space.
    const std::string output = python (R"(import os, sys, time
st = os.stat (sys.argv[1])
t = time.localtime (st.st_mtime)
print (st.st_size, t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, st.st_mtime_ns // 1000000 % 1000)
)", "'" + path + "'");
    std::istringstream fields (output);
    int64 size = 0;
    DateTime modified;
    fields >> size >> modified.year >> modified.month >> modified.day >> modified.hour >> modified.minute >> modified.second
           >> modified.millisecond;
    // Fails with Python's output when any of the eight fields did not parse.
    ASSERT_TRUE (fields) << output;

    AutoPtr<StandardFileInfo> panel = makeAuto<StandardFileInfo> ();
    Url file = fileUrl (path);
    EXPECT_TRUE (panel->setFile (file));
    // The file name is shown without its extension.
    EXPECT_EQ (paramText (*panel, "fileName"), fromUTF8 ("report é"));
    EXPECT_EQ (paramText (*panel, "fileType"), file.getFileType ().getDescription ());
    const String sizeText = paramText (*panel, "fileSize");
    EXPECT_FALSE (sizeText.isEmpty ());
    EXPECT_EQ (sizeText, Format::ByteSize::printByteSize (Variant (size)));
    const String dateText = paramText (*panel, "dateModified");
    EXPECT_FALSE (dateText.isEmpty ());
    EXPECT_EQ (dateText, Format::DateTime::printDateTime (modified, Format::DateTime::kDate | Format::DateTime::kTime));
}

TEST_F (StandardFileInfoTest, AnUnknownSizeShowsNoSizeButTheDate)
{
    AutoPtr<ScriptedFileInfo> panel = makeAuto<ScriptedFileInfo> ();
    // A size of -1 stands for an unknown size: the size text stays empty while the date is still
    // formatted.
    panel->answer.fileSize = -1;
    panel->answer.modifiedTime = DateTime {2024, 3, 9, 14, 5, 6, 0};
    Url file = fileUrl (work ("stream.bin"));
    panel->setFile (file);
    EXPECT_TRUE (paramText (*panel, "fileSize").isEmpty ());
    EXPECT_EQ (paramText (*panel, "dateModified"),
               Format::DateTime::printDateTime (panel->answer.modifiedTime, Format::DateTime::kDate | Format::DateTime::kTime));

    // Without an answer, size and date are empty; the name and path are still shown.
    panel->answers = false;
    panel->setFile (fileUrl (work ("gone.bin")));
    EXPECT_TRUE (paramText (*panel, "fileSize").isEmpty ());
    EXPECT_TRUE (paramText (*panel, "dateModified").isEmpty ());
    // Even though the lookup failed, the name still comes from the url, without its extension.
    EXPECT_EQ (paramText (*panel, "fileName"), String ("gone"));
}

TEST_F (StandardFileInfoTest, ANonEmptyTitleReplacesTheNameAndAnIconTheFileIcon)
{
    AutoPtr<StandardFileInfo> panel = makeAuto<StandardFileInfo> ();
    writeFile (work ("a.txt"), "a");
    panel->setFile (fileUrl (work ("a.txt")));
    // An empty title keeps the file's own name, and the call still reports true.
    EXPECT_TRUE (panel->setIconAndTitle (nullptr, String ()));
    EXPECT_EQ (paramText (*panel, "fileName"), String ("a"));
    EXPECT_TRUE (panel->setIconAndTitle (nullptr, String ("Shown Title")));
    EXPECT_EQ (paramText (*panel, "fileName"), String ("Shown Title"));
}

TEST_F (StandardFileInfoTest, TheFormComesFromThePrefixUnlessThePrefixWasEmptied)
{
    // The theme installed here is what the view's expected width of 200 comes from.
    useFileInfoTheme ();
    AutoPtr<StandardFileInfo> panel = makeAuto<StandardFileInfo> ();
    // The default prefix "Tyx" is joined to the class name with a slash.
    EXPECT_EQ (panel->getFullFormName (), CString ("Tyx/StandardFileInfo"));
    AutoPtr<IView> view = adopt (panel->createView (CString ("FileInfo"), Variant (), Rect ()));
    ASSERT_TRUE (view);
    EXPECT_EQ (view->getSize ().getWidth (), 200);
    // Only the form name "FileInfo" yields a view.
    EXPECT_EQ (panel->createView (CString ("Other"), Variant (), Rect ()), nullptr);

    panel->setFormPrefix (CString ("Other"));
    EXPECT_EQ (panel->getFullFormName (), CString ("Other/StandardFileInfo"));
    // Once the prefix has been set empty, a later non-empty prefix no longer changes it, so the
    // full name is the bare class name.
    panel->setFormPrefix (CString ());
    panel->setFormPrefix (CString ("Tyx"));
    EXPECT_EQ (panel->getFullFormName (), CString ("StandardFileInfo")) << "an emptied prefix stays empty";

    // With no current theme, createView returns null even for "FileInfo".
    setCurrentTheme (nullptr);
    EXPECT_EQ (panel->createView (CString ("FileInfo"), Variant (), Rect ()), nullptr) << "no view without a theme";
}

} // namespace
} // namespace Tyx
