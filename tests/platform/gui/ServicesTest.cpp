/*
 * Checks the GUI module's service objects as tests see them: the clipboard, desktop, system shell,
 * help manager, and the helper that turns key events into shortcut texts and back. Each service
 * keeps a record of what it was asked to do and answers with values a test can set. The tests act
 * on a service and then read that record back. Values a test sets last until the GUI module ends;
 * the desktop tests end and restart it themselves through the module main.
 */
#include "platform/gui/GuiTestSupport.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "platform/system/files/TestUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IClipboard.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IGUIHelper.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/ISystemShell.h"

#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Converts a framework String to a UTF-8 std::string, so gtest can compare and print it.
std::string serviceText (const String& value)
{
    return MutableCString (value, Encoding::kUTF8).str ();
}

using Services = GuiTest;

} // namespace

TEST_F (Services, ClipboardKeepsItsTextAndCountsFlushes)
{
    IClipboard& clipboard = *GetClipboard ();
    String value;
    // The clipboard starts empty, and getText reports that with false.
    EXPECT_FALSE (clipboard.getText (value));
    clipboard.setText ("Scene 1");
    ASSERT_TRUE (clipboard.getText (value));
    EXPECT_EQ (serviceText (value), "Scene 1");
    clipboard.flush ();
    EXPECT_EQ (clipboard.countFlushes (), 1);
    // clear drops the text, so getText fails again.
    clipboard.clear ();
    EXPECT_FALSE (clipboard.getText (value));
}

TEST_F (Services, TheDesktopKeepsNoQuitUnlessATestSaysSo)
{
    IDesktop& desktop = *GetDesktop ();
    // A quit offer is declined by default, and setOfferQuitAnswer changes the answer. Both offers
    // are counted, declined or not, which gives 2.
    EXPECT_FALSE (desktop.offerQuit (nullptr));
    desktop.setOfferQuitAnswer (true);
    EXPECT_TRUE (desktop.offerQuit (nullptr));
    EXPECT_EQ (desktop.countQuitOffers (), 2);
    // Once the module has ended (2), the offer is declined again. Starting it (1) leaves the
    // module running for the fixture.
    ASSERT_EQ (callGuiModuleMain (2), 1);
    EXPECT_FALSE (desktop.offerQuit (nullptr));
    ASSERT_EQ (callGuiModuleMain (1), 1);
}

TEST_F (Services, TheMainMonitorAndTheMouseAreWhatATestSetUntilTheModuleEnds)
{
    IDesktop& desktop = *GetDesktop ();
    // The defaults are a 1440 by 900 main monitor at the origin and the mouse at 0, 0.
    EXPECT_EQ (desktop.getMainMonitorRect (), Rect (0, 0, 1440, 900));
    EXPECT_EQ (desktop.getMousePosition (), Point (0, 0));
    desktop.setMainMonitorRect (Rect (0, 0, 1024, 768));
    desktop.setMousePosition (Point (300, 200));
    EXPECT_EQ (desktop.getMainMonitorRect (), Rect (0, 0, 1024, 768));
    EXPECT_EQ (desktop.getMousePosition (), Point (300, 200));
    // Ending the module puts both values back to their defaults.
    ASSERT_EQ (callGuiModuleMain (2), 1);
    EXPECT_EQ (desktop.getMainMonitorRect (), Rect (0, 0, 1440, 900));
    EXPECT_EQ (desktop.getMousePosition (), Point (0, 0));
    ASSERT_EQ (callGuiModuleMain (1), 1);
}

TEST_F (Services, TheShellRecordsAndLogsWhatItWouldOpen)
{
    ISystemShell& shell = *GetSystemShell ();
    ::testing::internal::CaptureStderr ();
    EXPECT_TRUE (shell.openUrl (TestUrl::file ("/tmp/Keyboard Shortcuts.html"), 0));
    EXPECT_TRUE (shell.openUrl (TestUrl::file ("/tmp/presets", IUrl::kFolder), ISystemShell::kReveal));
    const std::string log = ::testing::internal::GetCapturedStderr ();
    ASSERT_EQ (shell.countOpened (), 2);
    String url;
    int32 flags = -1;
    // Openings are kept in call order with their flags. Flag 0 is logged with "open" and kReveal
    // with "reveal", each followed by the URL.
    ASSERT_TRUE (shell.getOpened (0, url, flags));
    EXPECT_EQ (flags, 0);
    EXPECT_NE (log.find ("open " + serviceText (url)), std::string::npos) << log;
    ASSERT_TRUE (shell.getOpened (1, url, flags));
    EXPECT_EQ (flags, ISystemShell::kReveal);
    EXPECT_NE (log.find ("reveal " + serviceText (url)), std::string::npos) << log;
    // Index 2 is past the two recorded openings.
    EXPECT_FALSE (shell.getOpened (2, url, flags));
}

TEST_F (Services, HelpTopicsAreRecordedAndKeyHelpIsATestsFlag)
{
    IHelpManager& help = *GetHelpManager ();
    EXPECT_FALSE (help.isKeyHelpActive ());
    help.setKeyHelpActive (true);
    EXPECT_TRUE (help.isKeyHelpActive ());
    EXPECT_TRUE (help.showTopic ("Mixer"));
    // Context help is recorded as a topic too, with an empty name.
    EXPECT_TRUE (help.showContextHelp ());
    ASSERT_EQ (help.countTopicsShown (), 2);
    String topic;
    ASSERT_TRUE (help.getTopicShown (0, topic));
    EXPECT_EQ (serviceText (topic), "Mixer");
    ASSERT_TRUE (help.getTopicShown (1, topic));
    EXPECT_TRUE (topic.isEmpty ());
}

TEST_F (Services, KeysBecomeTextsAndBack)
{
    IGUIHelper& helper = *GetGUIHelper ();
    struct Case
    {
        const char* name;
        int32 virtualKey;
        int32 character;
        int32 modifiers;
        const char* text;
    };
    // kCommand is written Ctrl, kOption Alt and kControl Meta. Modifiers come out in the order
    // Ctrl, Alt, Shift whichever bits are set, kVKeyF1 + 3 reads as F4, and the plus key keeps its
    // own "+" after the separator.
    const Case cases[] = {
        {"letter", kVKeyNone, 's', kCommand, "Ctrl+S"},
        {"modifier order", kVKeyNone, 'S', kShift | kCommand | kOption, "Ctrl+Alt+Shift+S"},
        {"tab", kVKeyTab, 0, 0, "Tab"},
        {"function key", kVKeyF1 + 3, 0, kOption, "Alt+F4"},
        {"plus key", kVKeyNone, '+', kCommand, "Ctrl++"},
        {"page down", kVKeyPageDown, 0, kControl, "Meta+PageDown"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KeyEvent key;
        key.virtualKey = c.virtualKey;
        key.character = c.character;
        key.modifiers = c.modifiers;
        String value;
        ASSERT_TRUE (helper.keyToText (value, key, 1));
        EXPECT_EQ (serviceText (value), c.text);

        KeyEvent read;
        ASSERT_TRUE (helper.textToKey (read, value));
        EXPECT_EQ (read.virtualKey, c.virtualKey);
        EXPECT_EQ (read.modifiers, c.modifiers);
        // Letters are read back upper case, so 's' (115) comes back as 'S' (83), which is why a
        // lower-case letter loses 32 here. Other characters come back unchanged.
        EXPECT_EQ (read.character, c.character >= 'a' && c.character <= 'z' ? c.character - 32 : c.character);
    }

    KeyEvent none;
    String value ("stale");
    // A key with neither a virtual key nor a character gives no text, and the stale value is
    // cleared rather than left in place.
    EXPECT_FALSE (helper.keyToText (value, none, 0));
    EXPECT_TRUE (value.isEmpty ());
    // Each text is rejected: an empty one, a modifier without a key, an unknown modifier, a key
    // name not accepted, a function key name not accepted, and two characters.
    for (const char* unreadable : {"", "Ctrl+", "Hyper+X", "Ctrl+Enter", "F13", "ab"})
    {
        SCOPED_TRACE (unreadable);
        KeyEvent key;
        key.character = 'z';
        EXPECT_FALSE (helper.textToKey (key, unreadable));
        // A failed read leaves the key event untouched, so the 'z' set before it survives.
        EXPECT_EQ (key.character, 'z');
    }
    KeyEvent lower;
    // Modifier and key names are read without regard to case.
    ASSERT_TRUE (helper.textToKey (lower, "ctrl+shift+tab"));
    EXPECT_EQ (lower.virtualKey, kVKeyTab);
    EXPECT_EQ (lower.modifiers, kCommand | kShift);
}
