/*
 * Tests the command option's three outputs: the HTML shortcut list, the export-and-show into the
 * documents folder, and the user key mapping. Test implementations of the category, command and
 * key binding interfaces feed exportShortcuts through nested iterators. The categories iterator
 * yields categories, each category yields commands, and each command yields its bindings. The
 * export is parsed back by a Python script and checked for escaping and line ends, and with
 * xmllint when it is installed.
 */
#include "app/commands/CommandOption.h"

#include "app/components/RuntimeEnvironment.h"
#include "core/url/Url.h"
#include "support/FileTestFolder.h"
#include "support/OutsideTool.h"
#include "support/Printers.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"
#include "platform/gui/GuiTestSupport.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ICommandEditor.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tyx {
namespace {

template <class I>
class Fake : public Unknown, public I
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<I> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    IUnknown* unknown () { return static_cast<I*> (this); }
};

class FakeIterator : public Fake<IUnknownIterator>
{
public:
    // The vector holds the references, so each item lives as long as the iterator.
    explicit FakeIterator (std::vector<AutoPtr<IUnknown>> items) : items (std::move (items)) {}
    bool done () override { return position >= items.size (); }
    // Returns a pointer the vector still holds, and null once every item was returned.
    IUnknown* nextUnknown () override { return done () ? nullptr : items[position++].get (); }

private:
    std::vector<AutoPtr<IUnknown>> items;
    size_t position = 0;
};

// Builds an IUnknown reference to the object from its unknown ().
template <class T>
AutoPtr<IUnknown> held (T* object)
{
    AutoPtr<IUnknown> reference;
    reference.share (object->unknown ());
    return reference;
}

template <class T>
AutoPtr<IUnknown> held (const AutoPtr<T>& object)
{
    return held (object.get ());
}

class FakeBinding : public Fake<IKeyBinding>
{
public:
    explicit FakeBinding (KeyEvent key) : key (key) {}
    void getKey (KeyEvent& out) override { out = key; }
    KeyEvent key;
};

class FakeCommand : public Fake<ICommandItem>
{
public:
    FakeCommand (const char* title, std::vector<KeyEvent> keys) : keys (std::move (keys)) { description.nameTitle = String (title); }
    void getDescription (CommandDescription& out) override { out = description; }
    // Makes fresh bindings on each call. The reference that held puts in the vector keeps each
    // binding alive after makeAuto's temporary goes away.
    IUnknownIterator* newBindingIterator () override
    {
        std::vector<AutoPtr<IUnknown>> items;
        for (const KeyEvent& key : keys)
            items.push_back (held (makeAuto<FakeBinding> (key).get ()));
        return new FakeIterator (items);
    }
    CommandDescription description;
    std::vector<KeyEvent> keys;
};

class FakeCategory : public Fake<ICommandCategory>
{
public:
    explicit FakeCategory (const char* title) : title (title) {}
    void getTitle (String& out) override { out = title; }
    IUnknownIterator* newCommandIterator () override { return new FakeIterator (commands); }
    String title;
    std::vector<AutoPtr<IUnknown>> commands;
};

// Letter keys use -1 as the virtual key plus a character. kVKeyF1 + 4 with character 0 shows as F5
// in the export.
KeyEvent key (int32 virtualKey, int32 character, int32 modifiers)
{
    KeyEvent event;
    event.virtualKey = virtualKey;
    event.character = character;
    event.modifiers = modifiers;
    return event;
}

/// The categories of the table: empty, one command, three commands (two keys, none, one); a title that needs
/// escaping and an element that is no category.
AutoPtr<IUnknownIterator> sampleCategories ()
{
    auto empty = makeAuto<FakeCategory> ("Empty");
    auto one = makeAuto<FakeCategory> ("Edit <&> \"Text\"");
    one->commands.push_back (held (makeAuto<FakeCommand> ("Copy & Paste", std::vector<KeyEvent> {key (-1, 'C', kCommand)})));
    auto three = makeAuto<FakeCategory> ("Mixer");
    three->commands.push_back (held (makeAuto<FakeCommand> ("Mute <All>",
                                                            std::vector<KeyEvent> {key (-1, 'M', kCommand | kShift), key (kVKeyF1 + 4, 0, 0)})));
    three->commands.push_back (held (makeAuto<FakeCommand> ("Solo", std::vector<KeyEvent> {})));
    three->commands.push_back (held (makeAuto<FakeCommand> ("Reset", std::vector<KeyEvent> {key (-1, '<', kOption)})));
    // A binding among the categories; the expected output has no heading for it.
    auto stranger = makeAuto<FakeBinding> (key (-1, 'X', 0));     // no category: skipped
    std::vector<AutoPtr<IUnknown>> items {held (empty.get ()), held (one.get ()), held (stranger.get ()), held (three.get ())};
    return adopt (static_cast<IUnknownIterator*> (new FakeIterator (items)));
}

class CommandOptionTest : public Testing::FileTestFolder
{
protected:
    String savedTitle;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        ASSERT_EQ (Testing::callGuiModuleMain (1), 1);
        savedTitle = RuntimeEnvironment::root ().getTitle ();
        // A title with <, & and > checks the escaping of the title and the h1 heading.
        RuntimeEnvironment::root ().setTitle (String ("Panel <&>"));
    }
    void TearDown () override
    {
        // The saved title is put back so that later tests see the original root title.
        RuntimeEnvironment::root ().setTitle (savedTitle);
        FileTestFolder::TearDown ();
    }

    static Url fileUrl (const std::string& path)
    {
        Url url;
        url.fromPOSIXPath (path.c_str (), IUrl::kFile);
        return url;
    }
};

TEST_F (CommandOptionTest, TheExportReadsBackAsHeadingsAndTables)
{
    const std::string path = work ("shortcuts.html");
    ASSERT_TRUE (CommandOption::exportShortcuts (fileUrl (path), sampleCategories ().get ()));
    const std::string content = readFile (path);
    ASSERT_FALSE (content.empty ());

    std::string output;
    // The script prints one line per element (title, style, h1, h2, table, row name | keys) with
    // the entities decoded.
    ASSERT_EQ (Testing::runCommand ("python3 " + Tyx::Testing::sourceFolder () + "/tests/framework/app/commands/shortcut_export_check.py '"
                                        + path + "'",
                                    output),
               0)
        << output;
    // Keys of one command are joined by " / ", modifiers read Ctrl, Shift and Alt, and a command
    // without keys gives "row Solo | ".
    const std::string expected = std::string ("title Panel <&> Keyboard Shortcuts\n")
                                 + "style " + CommandOption::getStyleSheet () + "\n"
                                 + "h1 Panel <&> Keyboard Shortcuts\n"
                                   "h2 Empty\n"
                                   "table\n"
                                   "h2 Edit <&> \"Text\"\n"
                                   "table\n"
                                   "row Copy & Paste | Ctrl+C\n"
                                   "h2 Mixer\n"
                                   "table\n"
                                   "row Mute <All> | Ctrl+Shift+M / F5\n"
                                   "row Solo | \n"
                                   "row Reset | Alt+<\n";
    EXPECT_EQ (output, expected) << content;

    // The style sheet byte for byte, escaped texts, and a carriage return alone at every line end.
    EXPECT_NE (content.find (CommandOption::getStyleSheet ()), std::string::npos);
    // The raw text must appear only in its escaped form.
    EXPECT_EQ (content.find ("Mute <All>"), std::string::npos);
    EXPECT_NE (content.find ("Mute &lt;All&gt;"), std::string::npos);
    EXPECT_NE (content.find ("Copy &amp; Paste"), std::string::npos);
    // Every line ends with a carriage return alone, never with a newline.
    EXPECT_EQ (content.find ('\n'), std::string::npos);
    EXPECT_NE (content.find ('\r'), std::string::npos);

    if (Testing::isInstalled ("xmllint"))
    {
        EXPECT_EQ (Testing::runCommand ("xmllint --html --noout '" + path + "'", output), 0) << output;
        EXPECT_EQ (output, "") << content;
    }
}

TEST_F (CommandOptionTest, AFailedExportAnswersFalseAndLeavesNoPartialFile)
{
    // No such folder.
    EXPECT_FALSE (CommandOption::exportShortcuts (fileUrl (work ("missing/list.html")), sampleCategories ().get ()));
    // The missing folder is not created.
    EXPECT_FALSE (present (work ("missing")));

    // A target the new file cannot replace (a folder with content): nothing changes, no temporary file is left.
    const std::string taken = work ("taken.html");
    // A folder with content, which the new file cannot replace.
    std::filesystem::create_directory (taken);
    writeFile (taken + "/keep", "kept");
    EXPECT_FALSE (CommandOption::exportShortcuts (fileUrl (taken), sampleCategories ().get ()));
    EXPECT_EQ (readFile (taken + "/keep"), "kept");
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator (work ("")))
        entries++;
    // Only taken.html is in the work folder, so the export left no temporary file beside it.
    EXPECT_EQ (entries, 1);
}

TEST_F (CommandOptionTest, ExportAndShowNamesTheFileLegallyAndOpensIt)
{
    // The slash cannot be part of a file name; the expected file is "Panel A_B Keyboard
    // Shortcuts.html" in the home Documents folder.
    RuntimeEnvironment::root ().setTitle (String ("Panel A/B"));
    const int32 opened = GetSystemShell ()->countOpened ();
    ICommandTable* table = GetCommandTable ();
    CommandDescription quit;
    quit.category = "File";
    quit.name = "Quit";
    quit.categoryTitle = String ("File");
    quit.nameTitle = String ("Quit");
    table->registerCommand (quit);
    // Ctrl+Q is the cell the exported file is searched for.
    table->addKeyBinding (CString ("File"), CString ("Quit"), key (-1, 'Q', kCommand));

    ASSERT_TRUE (CommandOption::exportShortcutsAndShow ());
    const std::string path = root + "/home/Documents/Panel A_B Keyboard Shortcuts.html";
    ASSERT_TRUE (present (path));
    EXPECT_NE (readFile (path).find ("<td>Ctrl+Q</td>"), std::string::npos) << readFile (path);
    ASSERT_EQ (GetSystemShell ()->countOpened (), opened + 1);
    String shown;
    int32 flags = -1;
    // Entry number opened is the one this export added, since the count was taken before.
    ASSERT_TRUE (GetSystemShell ()->getOpened (opened, shown, flags));
    EXPECT_NE (Testing::utf8 (Testing::units (shown)).find ("/home/Documents/Panel A_B Keyboard Shortcuts.html"), std::string::npos)
        << Testing::utf8 (Testing::units (shown));

    // Without the command model nothing is written or shown.
    ASSERT_EQ (GetPlugInManager ()->unregisterClass (kCommandEditorModelClass), kResultOk);
    std::filesystem::remove (path);
    EXPECT_FALSE (CommandOption::exportShortcutsAndShow ());
    EXPECT_FALSE (present (path));
    EXPECT_EQ (GetSystemShell ()->countOpened (), opened + 1);
    Testing::callGuiModuleMain (2);
    Testing::callGuiModuleMain (1);
}

TEST_F (CommandOptionTest, TheUserKeyMappingGoesToTheApplicationFolder)
{
    ASSERT_TRUE (CommandOption::saveUserKeyMapping ());
    // The same application folder under config that the settings use.
    const std::string path = root + "/config/Veltaron/OXcontrolpanel/user.keymapping";
    ASSERT_TRUE (present (path));
    EXPECT_NE (readFile (path).find ("<KeyMapping>"), std::string::npos);
}

} // namespace
} // namespace Tyx
