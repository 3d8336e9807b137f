/*
 * Tests StringList, an ordered list of texts compared with letter case. Adding, finding and
 * removing texts are checked, along with reading by index and joining with a separator. Further
 * tests cover insertion in sorted order, feeding a LineListBuilder that has a limit, and cloning
 * into an independent copy. The contents helper joins with "|" so that a whole list compares as
 * one string.
 */
#include "core/boxed/Boxed.h"
#include "core/diagnostics/LineListBuilder.h"
#include "core/kernel/Kernel.h"
#include "core/storables/StringList.h"
#include "tyx/strings/CString.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

/// The list's texts joined by "|", to compare a whole list at once.
std::string contents (const StringList& list)
{
    return utf8 (list.join ("|"));
}

// An ASSERT inside this void helper ends only the helper, not the calling test, so a failed add
// shows up as a failure while the test goes on.
void fillList (StringList& list, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        ASSERT_TRUE (list.add (text));
}

TEST (StringList, AddOnceAndRemoveCompareLetterCase)
{
    StringList list;
    fillList (list, {"Gain", "Pan"});
    // addOnce answers true for a text already present while adding nothing, so the list still
    // holds one "Gain" before "gain" is appended.
    EXPECT_TRUE (list.addOnce ("Gain"));
    EXPECT_TRUE (list.addOnce ("gain"));         // differs in case: a text of its own
    EXPECT_EQ (contents (list), "Gain|Pan|gain");
    EXPECT_TRUE (list.contains ("Pan"));
    EXPECT_FALSE (list.contains ("PAN"));

    list.add ("Gain");
    // Only the first match is removed, so the "Gain" added last stays at the end.
    EXPECT_TRUE (list.remove ("Gain"));          // the first of two
    EXPECT_EQ (contents (list), "Pan|gain|Gain");
    EXPECT_FALSE (list.remove ("GAIN"));
    EXPECT_FALSE (list.remove ("Mute"));
    EXPECT_EQ (list.count (), 3);
}

TEST (StringList, AtCountsFromZeroAndIsEmptyOutside)
{
    StringList list;
    fillList (list, {"a", "b"});
    // Indexes past the end and negative ones give an empty text instead of failing.
    const struct { int32 index; const char* expected; } cases[] = {{0, "a"}, {1, "b"}, {2, ""}, {-1, ""}, {1000, ""}};
    for (const auto& c : cases)
        EXPECT_EQ (utf8 (list.at (c.index)), c.expected) << c.index;
}

TEST (StringList, JoinPutsTheSeparatorOnlyAfterText)
{
    // Trace for {"", "a", "", "b"}: the leading empty adds nothing, then "a", then ";" before the
    // empty, then ";b", giving "a;;b".
    const struct { std::initializer_list<const char*> texts; const char* expected; } cases[] = {
        {{}, ""},
        {{"a"}, "a"},
        {{"", "a", "", "b"}, "a;;b"},       // leading empty texts add nothing, later ones a separator
        {{"a", "", ""}, "a;;"},
        {{"", ""}, ""},
    };
    for (const auto& c : cases)
    {
        StringList list;
        fillList (list, c.texts);
        EXPECT_EQ (utf8 (list.join (";")), c.expected) << c.expected;
    }
}

TEST (StringList, AddSortedInsertsBeforeTheFirstGreaterText)
{
    StringList list;
    // Code-unit trace: "B" (0x42) sorts before "a" (0x61); the second "m" lands after the first.
    for (const char* text : {"m", "b", "z", "B", "m", "a"})
        ASSERT_TRUE (list.addSorted (text));
    // Code-unit order: capitals come first; an equal text goes after the ones there.
    EXPECT_EQ (contents (list), "B|a|b|m|m|z");
}

TEST (StringList, AppendToStopsWhenTheBuilderIsFull)
{
    StringList list;
    fillList (list, {"one", "two", "three", "four"});
    String text;
    LineListBuilder builder (text);
    // With a limit of 2 the builder takes "one" and "two", and appendTo stops offering texts once
    // it is full.
    builder.setLimit (2);
    list.appendTo (builder);
    EXPECT_EQ (utf8 (text), "one\ntwo");
    EXPECT_EQ (builder.getCount (), 2);      // the third was never offered

    String all;
    LineListBuilder roomy (all);
    list.appendTo (roomy);
    EXPECT_EQ (utf8 (all), "one\ntwo\nthree\nfour");
}

TEST (StringList, CloneCopiesEveryTextIntoANewList)
{
    AutoPtr<StringList> list (new StringList);
    fillList (*list, {"x", "y"});
    AutoPtr<Object> copy (list->clone ());
    ASSERT_TRUE (copy && copy->isClass (StringList::metaClass));
    // The isClass check above is what lets this downcast hold.
    StringList& cloned = static_cast<StringList&> (*copy);
    list->remove ("x");
    list->add ("z");
    EXPECT_EQ (contents (cloned), "x|y");
    EXPECT_EQ (contents (*list), "y|z");
    EXPECT_TRUE (cloned.getList ().at (0)->isClass (Boxed::String::metaClass));
    // The clone holds its own boxed strings: its "y" is a different object from the original's
    // "y", which is now at index 0.
    EXPECT_NE (cloned.getList ().at (1), list->getList ().at (0));

    // The class is also made by its registered name through the kernel's class registry.
    AutoPtr<Object> made (Kernel::instance ().getClassRegistry ().createObject ("StringList"));
    EXPECT_TRUE (made && made->isClass (StringList::metaClass));
}

} // namespace
