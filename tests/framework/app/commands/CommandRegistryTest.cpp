/*
 * Tests the static command registry and the dispatcher's row table. Entries added to the registry
 * are read back from its list as "category/name/flags" lines. registerAll is checked against a
 * table that records what it receives, both with and without a translation table. A small
 * dispatching class checks how a message walks its rows and which rows it registers. The
 * registry's list is shared by all tests and only grows, so a test that adds entries first takes
 * the count and then looks only at what follows it.
 */
#include "app/commands/CommandDispatcher.h"
#include "app/commands/CommandRegistry.h"

#include "support/Printers.h"
#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Tyx {
namespace {

/// A command table that keeps what is registered.
class RecordingTable : public Unknown, public ICommandTable
{
public:
    // Every description handed to registerCommand, in call order; the other interface methods give
    // fixed answers, so only registration is observed.
    std::vector<CommandDescription> registered;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandTable> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    tresult loadCommands (const IUrl&, int32) override { return kResultFailed; }
    tresult registerCommand (const CommandDescription& command) override
    {
        registered.push_back (command);
        return kResultOk;
    }
    tresult registerHandler (ICommandHandler*) override { return kResultOk; }
    tresult unregisterHandler (ICommandHandler*) override { return kResultOk; }
    bool execute (const CommandMsg&, int32) override { return false; }
    // The interface returns a reference, so the table keeps a member for it to refer to.
    const FileType& getKeyMappingFileType () override { return type; }
    tresult saveKeyMapping (const IUrl&) override { return kResultFailed; }
    int32 countCommands () override { return 0; }
    bool getCommand (int32, CommandDescription&) override { return false; }
    int32 countKeyBindings (const CString&, const CString&) override { return 0; }
    bool getKeyBinding (const CString&, const CString&, int32, KeyEvent&) override { return false; }
    bool addKeyBinding (const CString&, const CString&, const KeyEvent&) override { return false; }

private:
    FileType type;
};

/// The entries added since a mark, as "category/name/flags" lines.
std::vector<std::string> entriesSince (int32 mark)
{
    std::vector<std::string> lines;
    int32 index = 0;
    // Walks the list from its head, counting positions; nodes before the mark are skipped, so
    // entries from static initialisers or earlier tests stay out of the result.
    for (auto* node = CommandRegistry::getEntries ().getHead (); node; node = node->next, index++)
        if (index >= mark)
            lines.push_back (std::string (node->item.category) + "/" + node->item.name + "/"
                             + std::to_string (node->item.flags));
    return lines;
}

TEST (CommandRegistry, SkipsEmptyNamesAndFlag4AndKeepsOrderAndDuplicates)
{
    // The current length is the mark; each add below appends one entry or none.
    const int32 mark = CommandRegistry::getEntries ().count ();
    // An empty name and a null name are both dropped.
    CommandRegistry::add ("Test", "", 0);
    CommandRegistry::add ("Test", nullptr, 0);
    // Flags 4 and 5 both have the 4 bit set, and neither entry is kept; flag 1 alone is kept.
    CommandRegistry::add ("Test", "Hidden", 4);
    CommandRegistry::add ("Test", "Hidden Too", 5);
    CommandRegistry::add ("Test", "Checked", 1);
    // The same category and name added twice is kept twice, in order, each with its own flags.
    CommandRegistry::add ("Test", "Twice", 0);
    CommandRegistry::add ("Test", "Twice", 2);
    EXPECT_EQ (entriesSince (mark), (std::vector<std::string> {"Test/Checked/1", "Test/Twice/0", "Test/Twice/2"}));
}

TEST (CommandRegistry, TheApplicationRowsAreCollectedBeforeMain)
{
    // The static initialisers have run: the application's table is in the list, the debug rows are not.
    std::vector<std::string> lines = entriesSince (0);
    auto has = [&lines] (const std::string& line) { return std::find (lines.begin (), lines.end (), line) != lines.end (); };
    EXPECT_TRUE (has ("File/Quit/0"));
    EXPECT_TRUE (has ("Help/Contents/1"));
    EXPECT_TRUE (has ("Application/Keyboard Shortcuts/0"));
    // rfind with position 0 only matches at the start, so this fails for any line beginning with
    // "Debug/".
    for (const auto& line : lines)
        EXPECT_NE (line.rfind ("Debug/", 0), 0u) << line;
}

TEST (CommandRegistry, RegistersTitlesFromTheStringTableOrTheKeys)
{
    // Added after all other entries, so it must be the last description registerAll hands over,
    // since the entries go out in list order.
    CommandRegistry::add ("Mixer", "Reset Meters", 8);
    const int32 total = CommandRegistry::getEntries ().count ();

    RecordingTable withoutTable;
    // Without a translation table the titles are the keys themselves.
    ASSERT_FALSE (hasTranslationTable ());
    CommandRegistry::registerAll (&withoutTable);
    ASSERT_EQ (static_cast<int32> (withoutTable.registered.size ()), total);
    const CommandDescription& plain = withoutTable.registered.back ();
    EXPECT_EQ (plain.category, CString ("Mixer"));
    EXPECT_EQ (plain.name, CString ("Reset Meters"));
    EXPECT_EQ (plain.categoryTitle, String ("Mixer"));
    EXPECT_EQ (plain.nameTitle, String ("Reset Meters"));
    EXPECT_EQ (plain.flags, 8);

    AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
    ASSERT_TRUE (table);
    // Both the category and the name are looked up under the "Command" context.
    table->addString (CString ("Command"), CString ("Mixer"), String ("Mischpult"));
    table->addString (CString ("Command"), CString ("Reset Meters"), String ("Pegel zur\xfc" "cksetzen"));
    // The table is current only for the second registerAll and is cleared right after, so later
    // tests see no table.
    setTranslationTable (table.get ());
    RecordingTable translated;
    CommandRegistry::registerAll (&translated);
    clearTranslationTable ();

    ASSERT_EQ (static_cast<int32> (translated.registered.size ()), total);
    EXPECT_EQ (translated.registered.back ().categoryTitle, String ("Mischpult"));
    EXPECT_EQ (translated.registered.back ().nameTitle, String ("Pegel zur\xfc" "cksetzen"));
    for (const auto& each : translated.registered)
    {
        // "Quit" has no string in the table, so its title falls back to the key.
        if (each.name == CString ("Quit"))
        {
            EXPECT_EQ (each.nameTitle, String ("Quit"));     // no translation: the key
        }
    }
}

/// A component-like class with a table, for the row rule.
class Dispatching : public CommandDispatcher<Dispatching>
{
public:
    // The rows the dispatcher walks in order; the all-null row ends the table.
    static const Row commandTable[];
    std::vector<std::string> calls;
    bool answer = true;

    bool first (const CommandMsg& message) { return record ("first", message); }
    bool any (const CommandMsg& message) { return record ("any", message); }
    bool later (const CommandMsg& message) { return record ("later", message); }

private:
    // Logs which handler ran, with "?" for a check-only message, and returns answer, so each case
    // decides whether the handler accepts.
    bool record (const char* which, const CommandMsg& message)
    {
        calls.push_back (std::string (which) + (message.isCheckOnly () ? "?" : ""));
        return answer;
    }
};

// The empty-name row matches any "Edit" command not caught above it, so the "Paste" row after it
// is never reached. The "View" row has flag 4, so it is not registered.
const Dispatching::Row Dispatching::commandTable[] = {
    {"Edit", "Copy", &Dispatching::first, 0},
    {"Edit", "", &Dispatching::any, 0},
    {"Edit", "Paste", &Dispatching::later, 0},
    {"View", "Zoom", &Dispatching::first, 4},
    {nullptr, nullptr, nullptr, 0}};

struct DispatchCase
{
    const char* name;
    const char* category;
    const char* command;
    int32 flags;
    bool answer;
    bool expected;
    const char* call;       ///< the handler called, or "" for none
};

TEST (CommandDispatcher, TheFirstMatchingRowAnswersAndLaterRowsAreNotTried)
{
    // The third case shows that a false answer from the "any" row does not fall through to the
    // "later" row. Flags 1 makes the message check-only.
    const DispatchCase cases[] = {
        {"exact row", "Edit", "Copy", 0, true, true, "first"},
        {"empty name takes the rest", "Edit", "Paste", 0, true, true, "any"},
        {"a false answer stops the walk", "Edit", "Paste", 0, false, false, "any"},
        {"check only reaches the handler", "Edit", "Copy", 1, true, true, "first?"},
        {"category compared exactly", "edit", "Copy", 0, true, false, ""},
        {"name compared exactly", "View", "zoom", 0, true, false, ""},
        {"unknown category", "File", "Quit", 0, true, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh target for each case, so its call log starts empty.
        Dispatching target;
        target.answer = c.answer;
        CommandMsg message;
        message.category = c.category;
        message.name = c.command;
        message.flags = c.flags;
        EXPECT_EQ (target.dispatchCommand (message), c.expected);
        // An empty expected call means that no handler may run.
        if (*c.call)
            EXPECT_EQ (target.calls, std::vector<std::string> {c.call});
        else
            EXPECT_TRUE (target.calls.empty ());
    }
}

TEST (CommandDispatcher, RegistersItsRowsExceptFlag4)
{
    const int32 mark = CommandRegistry::getEntries ().count ();
    // Of the four rows, the empty-name "Edit" row and the flag-4 "View" row are left out, by the
    // same rules the registry applies.
    EXPECT_TRUE (CommandDispatcher<Dispatching>::registerCommands ());
    EXPECT_EQ (entriesSince (mark), (std::vector<std::string> {"Edit/Copy/0", "Edit/Paste/0"}));
}

} // namespace
} // namespace Tyx
