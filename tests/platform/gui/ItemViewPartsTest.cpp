/*
 * Checks what the GUI module draws and keeps for item views: the theme painter's check boxes and
 * button frames, the frames of a theme image, column header lists and pop-up selectors. Each
 * drawing test draws into a recording graphics port made by class, reads the recorded calls back
 * as text and compares them with an expected list, in order. Before each test the fixture restarts
 * the GUI module, loads the fixture theme and keeps two handles to the port: one for drawing and
 * one for reading the record.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "platform/system/files/TestUrl.h"
#include "support/FileTestFolder.h"
#include "support/Text.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IImageFrames.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IThemePainter.h"
#include "tyx/gui/ThemeIds.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "support/TreeFolders.h"

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// The fixture theme and a recording port.
class ThemeParts : public FileTestFolder
{
protected:
    AutoPtr<ITheme> theme;
    AutoPtr<IGraphics> graphics;
    AutoPtr<IGraphicsRecorder> recorder;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // Calling the module main with 2 and then 1 ends the GUI module and starts it again, so
        // nothing an earlier test set carries over. A failing assert stops SetUp here, and the
        // test body does not run.
        ASSERT_EQ (callGuiModuleMain (2), 1);
        ASSERT_EQ (callGuiModuleMain (1), 1);
        ITheme* loaded = nullptr;
        GetThemeManager ()->loadTheme (
            loaded, TestUrl::file (Tyx::Testing::sourceFolder () + "/tests/platform/gui/fixtures/Test.tyxtheme", IUrl::kFolder),
            "OXcontrolpanel", nullptr, nullptr);
        // loadTheme hands the theme back through its out parameter, and adopt takes over that
        // reference. A failed load leaves it null for the check below.
        theme = adopt (loaded);
        ASSERT_TRUE (theme);
        graphics = makeByClass<IGraphics> (kRecordingGraphicsClass);
        ASSERT_TRUE (graphics);
        // The recorder is the port itself, reached through its recorder interface, so whatever is
        // drawn on graphics can be read back here.
        recorder.share (UnknownPtr<IGraphicsRecorder> (graphics.get ()).get ());
    }

    // Returns every call recorded since the last take, as UTF-8 text in call order. It then clears
    // the record, so the next take starts empty.
    std::vector<std::string> takeCalls ()
    {
        std::vector<std::string> calls;
        for (int32 i = 0; i < recorder->countCalls (); i++)
        {
            String call;
            recorder->getCall (i, call);
            calls.push_back (Testing::utf8 (call));
        }
        recorder->clearCalls ();
        return calls;
    }
};

} // namespace

TEST_F (ThemeParts, CheckBoxesAndButtonFramesAreDrawnInTheThemesColoursByState)
{
    UnknownPtr<IThemePainter> painter (theme.get ());
    ASSERT_TRUE (painter);
    // A checked, framed 12 by 12 box draws its frame and then a mark inset by 3 on each side,
    // which is 3 3 9 9 in the expected list.
    painter->drawCheckBox (*graphics, Rect (0, 0, 12, 12), IThemePainter::kChecked | IThemePainter::kBoxFrame,
                           IThemePainter::kNormal);
    // A disabled, unchecked box draws only its frame, in the disabled text colour, and no mark.
    painter->drawCheckBox (*graphics, Rect (0, 0, 12, 12), IThemePainter::kBoxFrame, IThemePainter::kDisabled);
    painter->drawCheckBox (*graphics, Rect (0, 0, 4, 4), IThemePainter::kChecked, IThemePainter::kNormal);
    // A pressed frame is filled with the highlight colour and outlined in the frame colour. A
    // disabled frame is filled with the background colour and outlined in the disabled colour.
    painter->drawButtonFrame (*graphics, Rect (0, 0, 30, 18), IThemePainter::kPressed);
    painter->drawButtonFrame (*graphics, Rect (0, 0, 30, 18), IThemePainter::kDisabled);

    // The fixture's background, the default text, disabled text, frame and highlight colours.
    const std::vector<std::string> expected = {
        "frameRect 0 0 12 12 pen 0 #E6E6E6 1.00", "fillRect 3 3 9 9 brush 0 #E6E6E6",
        "frameRect 0 0 12 12 pen 0 #808080 1.00",
        "fillRect 0 0 4 4 brush 0 #E6E6E6", // too small for a mark inside: the whole box
        "fillRect 0 0 30 18 brush 0 #5A8FD0",     "frameRect 0 0 30 18 pen 0 #1A1A1A 1.00",
        "fillRect 0 0 30 18 brush 0 #101820",     "frameRect 0 0 30 18 pen 0 #808080 1.00",
    };
    // The whole sequence is compared, so an extra, missing or reordered call fails the test.
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ThemeParts, AChosenFrameOfAFilmstripIsWhatTheThemeDraws)
{
    IImage* fader = theme->getImage ("fader");
    UnknownPtr<IImageFrames> frames (fader);
    ASSERT_TRUE (frames);
    EXPECT_EQ (frames->getFrameIndex ("normal"), 0);
    EXPECT_EQ (frames->getFrameIndex ("pressed"), 1);
    EXPECT_EQ (frames->getFrameIndex ("mouseover"), 2);
    EXPECT_EQ (frames->getFrameIndex ("disabled"), -1) << "three frames only";
    EXPECT_EQ (frames->getFrameIndex ("unknown"), -1);
    // No frame is chosen at first, and -1 stands for that.
    EXPECT_EQ (frames->getCurrentFrame (), -1);

    // With no frame chosen the whole image is drawn, recorded under its plain name.
    theme->drawImage (*graphics, fader, Point {5, 6}, 1.f);
    frames->setCurrentFrame (frames->getFrameIndex ("pressed"));
    theme->drawImage (*graphics, fader, Point {5, 6}, 0.5f);
    // Index 7 is past the three frames, so the choice falls back to -1 rather than keeping frame
    // 1. The next draw is therefore of the whole image again.
    frames->setCurrentFrame (7);
    EXPECT_EQ (frames->getCurrentFrame (), -1);
    theme->drawImage (*graphics, fader, Point {5, 6}, 1.f);
    const std::vector<std::string> expected = {
        "drawImage fader 5 6 0 1.00",
        "drawImage fader[1] 5 6 0 0.50",
        "drawImage fader 5 6 0 1.00",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ThemeParts, ColumnListsCopyEveryColumn)
{
    AutoPtr<IColumnHeaderList> columns = makeByClass<IColumnHeaderList> (kColumnHeaderListClass);
    AutoPtr<IColumnHeaderList> copy = makeByClass<IColumnHeaderList> (kColumnHeaderListClass);
    ASSERT_TRUE (columns && copy);
    columns->addColumn (20, "icon", String (), 0, 0);
    columns->addColumn (300, "title", String ("Name"), 0, 0);
    // A null ID is kept as an empty one and reads back below as "".
    columns->addColumn (40, nullptr, String ("Gain"), 0, 0);
    copy->addColumn (10, "old", String (), 0, 0);
    // copyFrom replaces the list rather than appending to it: the column "old" is gone and the
    // count is 3, not 4.
    copy->copyFrom (*columns);
    // Copying a list onto itself must leave it as it was, which the count of 3 below checks.
    copy->copyFrom (*copy);
    ASSERT_EQ (copy->countColumns (), 3);
    EXPECT_STREQ (copy->getColumnID (1), "title");
    EXPECT_STREQ (copy->getColumnID (2), "");
    EXPECT_EQ (copy->getColumnWidth (1), 300);
    String title;
    copy->getColumnTitle (title, 1);
    EXPECT_EQ (Testing::utf8 (title), "Name");
    // Index 3 is one past the end, so it gives a null ID. In the same way, width -1 gives 0 and a
    // title out of range comes back empty.
    EXPECT_EQ (copy->getColumnID (3), nullptr);
    EXPECT_EQ (copy->getColumnWidth (-1), 0);
    copy->getColumnTitle (title, 3);
    EXPECT_TRUE (title.isEmpty ());
}

TEST_F (ThemeParts, PopUpSelectorsRecordWhatTheyShowAndCloseUnchosenWithoutAnAnswer)
{
    AutoPtr<IPopupSelector> selector = makeByClass<IPopupSelector> (kPopupSelectorClass);
    UnknownPtr<IPopupSelectorRecorder> record (selector.get ());
    ASSERT_TRUE (record);
    // Cleared first, so the counts below see only this test's pop-ups.
    record->clearPopups ();
    selector->setTheme (theme);
    // One answer is queued and only the next pop-up consumes it. The second pop-up finds none and
    // records -1.
    record->queueAnswer (1);
    // popup returns false when it has no parameter to set, even though an answer was chosen.
    EXPECT_FALSE (selector->popup (nullptr, nullptr, Point {3, 4}, Point {100, 50})) << "no parameter to set";
    EXPECT_FALSE (selector->popup (nullptr, nullptr, Point {3, 4}, Point {100, 50}));
    ASSERT_EQ (record->countPopups (), 2);
    PopupRecord first;
    ASSERT_TRUE (record->getPopup (0, first));
    EXPECT_EQ (first.answer, 1);
    EXPECT_EQ (first.position.y, 4);
    EXPECT_EQ (first.limit.x, 100);
    EXPECT_TRUE (first.hadTheme);
    // The view passed was null, so hadView is false, while the theme set above shows in hadTheme.
    EXPECT_FALSE (first.hadView);
    PopupRecord second;
    ASSERT_TRUE (record->getPopup (1, second));
    EXPECT_EQ (second.answer, -1);
    EXPECT_FALSE (record->getPopup (2, second));
    record->clearPopups ();
    EXPECT_EQ (record->countPopups (), 0);
}
