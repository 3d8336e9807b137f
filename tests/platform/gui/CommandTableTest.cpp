/*
 * Tests the command table as loaded from an XML command file: titles, flags and key bindings,
 * added bindings, re-registration, dispatch to handlers, rejection of broken files and saving of
 * the key mapping. RootHandler is a recording handler. It takes one category, writes each message
 * it is offered into `seen`, and handles only "Quit". The CommandTable fixture gives each test a
 * fresh module and a temporary home, reaches the table through `table`, and writes scratch files
 * under `root/work`. Most tests load the `commands.xml` fixture first, since registration,
 * dispatch and saving all work on the commands it defines.
 */
#include "platform/gui/GuiTestSupport.h"
#include "support/FileTestFolder.h"
#include "platform/system/files/TestUrl.h"
#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IGUIHelper.h"
#include "support/TreeFolders.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// The program's root command handler, reduced to what the table sees: it takes the categories it is told,
/// writes down every command it is offered and handles those it knows.
class RootHandler : public Unknown, public ICommandHandler
{
public:
    // Answers ICommandHandler itself and leaves every other interface id to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandHandler> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Any other category makes the table pass this handler over. In the dispatch test,
    // "Help/About" never reaches interpretCommand and never appears in `seen`.
    bool checkCommandCategory (const CString& category) override { return category == takes.c_str (); }
    bool interpretCommand (const CommandMsg& message) override
    {
        // Records "category/name" followed by "?" for a check-only message or "!" for a real one.
        // For example, asking about File/Quit records "File/Quit?".
        seen.push_back (std::string (message.category.str ()) + "/" + message.name.str () + (message.isCheckOnly () ? "?" : "!"));
        // The hook runs after the message is recorded, so a hook that unregisters handlers still
        // leaves this message counted in `seen`.
        if (onCommand)
            onCommand ();
        // Only "Quit" is known, so any other name returns false and the table reports it
        // unhandled. `performed` counts only real, not check-only, Quit messages.
        const bool known = std::string (message.name.str ()) == "Quit";
        if (known && !message.isCheckOnly ())
            performed++;
        return known;
    }

    std::string takes = "File";
    std::vector<std::string> seen;
    int32 performed = 0;
    std::function<void ()> onCommand;
};

// Sets only category and name and leaves the flags at their default. Whether the message merely
// asks then depends on the execute mode, unless the caller sets kCheckOnly itself.
CommandMsg command (const char* category, const char* name)
{
    CommandMsg message;
    message.category = category;
    message.name = name;
    return message;
}

// Turns a key event into its text form, such as "Ctrl+S", through the GUI helper and returns it as
// UTF-8.
std::string keyText (const KeyEvent& key)
{
    String text;
    GetGUIHelper ()->keyToText (text, key, 0);
    return MutableCString (text, Encoding::kUTF8).str ();
}

/// The command table's tests need a fresh module and a temporary home (key mappings are written there).
class CommandTable : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // Both module-main calls must return 1 before a test runs, and ASSERT_EQ stops the test if
        // either does not.
        ASSERT_EQ (callGuiModuleMain (2), 1);
        ASSERT_EQ (callGuiModuleMain (1), 1);
    }

    // Bound when the fixture is constructed, to the global command table.
    ICommandTable& table = *GetCommandTable ();

    // Counts the bindings, then fetches each by index, so the keys come back in the table's order.
    // The result is empty for a command without bindings.
    std::vector<std::string> keysOf (const char* category, const char* name)
    {
        std::vector<std::string> keys;
        for (int32 i = 0; i < table.countKeyBindings (category, name); i++)
        {
            KeyEvent key;
            // Flags any index below the count that the table cannot return.
            EXPECT_TRUE (table.getKeyBinding (category, name, i, key));
            keys.push_back (keyText (key));
        }
        return keys;
    }

    // Overwrites `root/work/name`. The temporary stream is destroyed at the end of the statement,
    // so the content is flushed and the file closed before the path is returned.
    std::string writeFile (const std::string& name, const std::string& content)
    {
        const std::string path = root + "/work/" + name;
        std::ofstream (path) << content;
        return path;
    }
};

} // namespace

TEST_F (CommandTable, LoadsTheCommandFileWithTitlesFlagsAndKeys)
{
    // kLoadKeyBindings makes the load take the file's keys as well. Without it, as the next test
    // shows, no key is taken.
    ASSERT_EQ (table.loadCommands (TestUrl::file (fixturePath ("commands.xml")), ICommandTable::kLoadKeyBindings), kResultOk);

    ASSERT_EQ (table.countCommands (), 4);
    struct Expected
    {
        const char* category;
        const char* name;
        const char* categoryTitle;
        const char* nameTitle;
        int32 flags;
    };
    // Indexes follow the file's order. Contents is the only command with flags 1.
    const Expected expected[] = {
        {"File", "Quit", "File", "Quit Orvantix YVM", 0},
        {"File", "Save Scene", "File", "Save Scene...", 0},
        {"Help", "Contents", "Help", "Contents", 1},        // titles default to the names
        {"Help", "About", "Help", "About", 0},
    };
    for (int32 i = 0; i < 4; i++)
    {
        SCOPED_TRACE (expected[i].name);
        CommandDescription description;
        ASSERT_TRUE (table.getCommand (i, description));
        EXPECT_EQ (description.category, expected[i].category);
        EXPECT_EQ (description.name, expected[i].name);
        EXPECT_TRUE (description.categoryTitle == expected[i].categoryTitle);
        EXPECT_TRUE (description.nameTitle == expected[i].nameTitle);
        EXPECT_EQ (description.flags, expected[i].flags);
    }
    // Two bindings come back in order, and a command with none yields an empty list.
    EXPECT_EQ (keysOf ("File", "Save Scene"), (std::vector<std::string> {"Ctrl+S", "Ctrl+Shift+S"}));
    EXPECT_EQ (keysOf ("Help", "Contents"), (std::vector<std::string> {"F1"}));
    EXPECT_TRUE (keysOf ("Help", "About").empty ());
}

TEST_F (CommandTable, KeysAreTakenOnlyWhenAskedAndASecondRegistrationKeepsThem)
{
    ASSERT_EQ (table.loadCommands (TestUrl::file (fixturePath ("commands.xml")), 0), kResultOk);
    EXPECT_TRUE (keysOf ("File", "Quit").empty ());

    KeyEvent key;
    ASSERT_TRUE (GetGUIHelper ()->textToKey (key, "Alt+F4"));
    ASSERT_TRUE (table.addKeyBinding ("File", "Quit", key));
    // A binding for a command the table does not hold is refused.
    EXPECT_FALSE (table.addKeyBinding ("File", "Nothing", key));

    CommandDescription again;
    again.category = "File";
    again.name = "Quit";
    again.categoryTitle = "Datei";
    again.nameTitle = "Beenden";
    // Registering an existing category and name again replaces its titles in place. The count
    // stays 4, Quit stays at index 0, and the Alt+F4 binding added above survives.
    ASSERT_EQ (table.registerCommand (again), kResultOk);
    EXPECT_EQ (table.countCommands (), 4);
    CommandDescription stored;
    ASSERT_TRUE (table.getCommand (0, stored));
    EXPECT_TRUE (stored.nameTitle == "Beenden");
    EXPECT_EQ (keysOf ("File", "Quit"), (std::vector<std::string> {"Alt+F4"}));
}

TEST_F (CommandTable, ExecutesCheckOnlyAndForRealThroughTheRootHandler)
{
    ASSERT_EQ (table.loadCommands (TestUrl::file (fixturePath ("commands.xml")), 0), kResultOk);
    auto root = makeAuto<RootHandler> ();
    // The table dispatches to this handler until it is unregistered below.
    ASSERT_EQ (table.registerHandler (root), kResultOk);

    EXPECT_TRUE (table.execute (command ("File", "Quit"), ICommandTable::kCheckOnly));
    EXPECT_EQ (root->performed, 0);
    EXPECT_TRUE (table.execute (command ("File", "Quit"), ICommandTable::kExecute));
    EXPECT_EQ (root->performed, 1);
    // The handler sees Save Scene, as `seen` shows, but declines it because only Quit is known.
    EXPECT_FALSE (table.execute (command ("File", "Save Scene"), ICommandTable::kExecute));
    EXPECT_FALSE (table.execute (command ("Help", "About"), ICommandTable::kExecute));    // a category it does not take
    // A message that asks only stays a question in either mode.
    CommandMsg question = command ("File", "Quit");
    // The message flag wins over kExecute. The handler records "?" and `performed` stays 1.
    question.flags = CommandMsg::kCheckOnly;
    EXPECT_TRUE (table.execute (question, ICommandTable::kExecute));
    EXPECT_EQ (root->performed, 1);
    // Help/About is missing here because the table never offered it to a handler that does not
    // take Help.
    EXPECT_EQ (root->seen, (std::vector<std::string> {"File/Quit?", "File/Quit!", "File/Save Scene!", "File/Quit?"}));

    ASSERT_EQ (table.unregisterHandler (root), kResultOk);
    // With no handler left, nothing handles Quit. A second unregister of the same handler returns
    // kResultFalse.
    EXPECT_FALSE (table.execute (command ("File", "Quit"), ICommandTable::kExecute));
    EXPECT_EQ (table.unregisterHandler (root), kResultFalse);
}

TEST_F (CommandTable, AHandlerThatUnregistersDuringDispatchIsNotAskedAgain)
{
    auto first = makeAuto<RootHandler> ();
    auto second = makeAuto<RootHandler> ();
    // The first handler takes nothing it is asked and removes both itself and the second one.
    first->onCommand = [&] {
        table.unregisterHandler (first);
        table.unregisterHandler (second);
    };
    first->takes = "File";
    ASSERT_EQ (table.registerHandler (first), kResultOk);
    ASSERT_EQ (table.registerHandler (second), kResultOk);
    // The first handler declines Save Scene, and `second` is not asked because it was unregistered
    // during this same call.
    EXPECT_FALSE (table.execute (command ("File", "Save Scene"), ICommandTable::kExecute));
    EXPECT_EQ (first->seen.size (), 1u);
    EXPECT_TRUE (second->seen.empty ());
    // No handler is registered now, so the first handler's record stays at one message.
    EXPECT_FALSE (table.execute (command ("File", "Quit"), ICommandTable::kExecute));
    EXPECT_EQ (first->seen.size (), 1u);
}

TEST_F (CommandTable, ABrokenCommandFileRegistersNothingAndSaysWhere)
{
    struct Case
    {
        const char* name;
        const char* content;
        // The log is searched case-sensitively, so the "Line"/"line" spellings below are checked
        // exactly as written.
        const char* where;      ///< in the logged reason; columns count from 0, as the XML parser counts them
    };
    const Case cases[] = {
        {"not well-formed", "<CommandTable>\n  <Category name=\"File\">\n</CommandTable>\n", "Line 3, Column"},
        {"wrong root", "<Commands/>\n", "line 1, column 0"},
        {"command without name", "<CommandTable>\n <Category name=\"File\">\n  <Command title=\"x\"/>\n </Category>\n</CommandTable>\n", "line 3, column 2"},
        {"category without name", "<CommandTable><Category/></CommandTable>", "line 1, column 14"},
        {"unknown key", "<CommandTable><Category name=\"A\"><Command name=\"B\"><Key code=\"Ctrl+Hyper+X\"/></Command></Category></CommandTable>", "line 1, column 51"},
        {"flags not a number", "<CommandTable><Category name=\"A\"><Command name=\"B\" flags=\"many\"/></Category></CommandTable>", "line 1, column 33"},
        {"command outside a category", "<CommandTable><Command name=\"B\"/></CommandTable>", "line 1, column 14"},
        {"good command before a bad one", "<CommandTable><Category name=\"A\"><Command name=\"B\"/><Command/></Category></CommandTable>", "line 1, column 52"},
        {"empty", "", "Line 1, Column 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case overwrites the same broken.xml, and the log must name that file.
        const std::string path = writeFile ("broken.xml", c.content);
        ::testing::internal::CaptureStderr ();
        EXPECT_EQ (table.loadCommands (TestUrl::file (path), ICommandTable::kLoadKeyBindings), kResultFailed);
        const std::string log = ::testing::internal::GetCapturedStderr ();
        EXPECT_NE (log.find ("broken.xml"), std::string::npos) << log;
        EXPECT_NE (log.find (c.where), std::string::npos) << log;
        // The table stays empty even when a valid command comes before the bad one, so a failed
        // load keeps nothing it had read.
        EXPECT_EQ (table.countCommands (), 0);
    }
    // A file that does not exist fails in the same way.
    EXPECT_EQ (table.loadCommands (TestUrl::file (root + "/work/missing.xml"), 0), kResultFailed);
}

TEST_F (CommandTable, SavesTheKeyMappingAsXmlThatXmllintAccepts)
{
    ASSERT_EQ (table.loadCommands (TestUrl::file (fixturePath ("commands.xml")), ICommandTable::kLoadKeyBindings), kResultOk);
    // The file name's extension comes from the table's own key-mapping file type, and the file
    // goes under `root/config`.
    const std::string path = root + "/config/user." + MutableCString (table.getKeyMappingFileType ().getExtension (), Encoding::kUTF8).str ();
    ASSERT_EQ (table.saveKeyMapping (TestUrl::file (path)), kResultOk);

    // An empty string from xmllintComplaints means xmllint accepted the file.
    EXPECT_EQ (xmllintComplaints (path), "");
    std::ifstream file (path);
    const std::string content ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
    EXPECT_NE (content.find ("<Command category=\"File\" name=\"Save Scene\">"), std::string::npos) << content;
    EXPECT_NE (content.find ("<Key code=\"Ctrl+Shift+S\"/>"), std::string::npos) << content;
    // A command without keys is written as a self-closing element, and it is still written.
    EXPECT_NE (content.find ("<Command category=\"Help\" name=\"About\"/>"), std::string::npos) << content;

    // A folder that does not exist: nothing is written, and the failure is reported.
    EXPECT_EQ (table.saveKeyMapping (TestUrl::file (root + "/nowhere/user.keymapping")), kResultFailed);
}
