/*
 * Checks each parameter kind on its own: how integer, float, string, list, scroll, colour,
 * command, menu and image parameters take, clamp and announce values, turn them into text and
 * back, and step. Small local fakes stand in for what the kinds talk to: palettes, GUI services
 * installed only while a FakeGui is alive, controllers that take commands or observe menus, and an
 * image. Events come from parameters passed to watch, and take drains those gathered since its
 * last call, so each event check covers only the calls in between. Two table-driven matrices close
 * the file, checking which interfaces every kind answers and what its clone keeps.
 */
#include "ParamTestSupport.h"

#include "app/params/ColorParam.h"
#include "app/params/CommandParam.h"
#include "app/params/FloatParam.h"
#include "app/params/ImageProvider.h"
#include "app/params/IntParam.h"
#include "app/params/ListParam.h"
#include "app/params/MenuParam.h"
#include "app/params/PaletteParam.h"
#include "app/params/ParamCurve.h"
#include "app/params/ScrollParam.h"
#include "app/params/StringParam.h"
#include "app/params/StructuredParameter.h"
#include "core/boxed/Boxed.h"
#include "core/formatters/Formatter.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace Tyx {
namespace {

using namespace Testing;

using ParamKinds = ParamFixture;

TEST_F (ParamKinds, IntegerValuesAreClampedTruncatedAndFollowTheRange)
{
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 10, CString ("level"));
    watch (level);
    // 12 is clamped to the maximum 10, and 3.9 is truncated, not rounded, to 3.
    level->setValue (Variant (int32 (12)), false);
    EXPECT_EQ (valueOf (level), "10");
    level->setValue (Variant (3.9), false);
    EXPECT_EQ (valueOf (level), "3");
    level->setValue (Variant (int32 (5)), false);
    take ();

    // Lowering the maximum below the value 5 pulls the value down to 2 and announces it once.
    level->setMax (Variant (int32 (2)));
    EXPECT_EQ (valueOf (level), "2");
    EXPECT_EQ (take (), EventLog {"changed:2"});
    // Raising the maximum leaves the value at 2 yet still announces it, so a changed limit is
    // reported even when the value stays.
    level->setMax (Variant (int32 (20)));
    EXPECT_EQ (take (), EventLog {"changed:2"});
    level->setMin (Variant (int32 (7)));
    EXPECT_EQ (valueOf (level), "7");
    // Setting the same minimum again announces nothing: the two calls leave one event.
    level->setMin (Variant (int32 (7)));
    EXPECT_EQ (take (), EventLog {"changed:7"});

    // a minimum above the maximum wins
    level->setMax (Variant (int32 (3)));
    EXPECT_EQ (valueOf (level), "7");
    // With the maximum now below the minimum, the precision is expected to be one.
    EXPECT_EQ (level->getPrecision (), 1);
}

TEST_F (ParamKinds, IntegerNormalisedValuesAreComputedInSinglePrecision)
{
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 100);
    // In single precision 0.505f × 100 rounds to exactly 50.5, which becomes 51; double arithmetic
    // would give just under 50.5.
    EXPECT_EQ (textOf (level->normalizedToValue (0.505f)), "51");
    EXPECT_FLOAT_EQ (level->valueToNormalized (Variant (int32 (25))), 0.25f);
    // An integer parameter over 0..100 has precision 100, one step per unit.
    EXPECT_EQ (level->getPrecision (), 100);
    AutoPtr<IntParam> offset = makeAuto<IntParam> (-50, 50);
    // Normalised values span the whole range: -50 + 0.25 × 100 = -25.
    EXPECT_EQ (textOf (offset->normalizedToValue (0.25f)), "-25");
    String text = String ("junk");
    // toString overwrites whatever the text held.
    offset->toString (text, Variant (int32 (-7)));
    EXPECT_EQ (utf8 (text), "-7");
    // Text that is no number leaves the parameter at -50, the minimum.
    offset->fromString (String ("twelve"), false);
    EXPECT_EQ (valueOf (offset), "-50");
    offset->fromString (String ("12"), false);
    EXPECT_EQ (valueOf (offset), "12");
}

TEST_F (ParamKinds, FloatValuesKeepSinglePrecision)
{
    AutoPtr<FloatParam> gain = makeAuto<FloatParam> (0.0, 1.0);
    watch (gain);
    gain->setValue (Variant (0.1), false);
    // The stored value is 0.1 rounded to a float and widened back, which differs from the double
    // 0.1.
    EXPECT_EQ (gain->getValue ().getFloat (), double (0.1f));
    EXPECT_NE (gain->getValue ().getFloat (), 0.1);
    // The same double rounds to the same float and announces nothing, so only the first set is in
    // the log.
    gain->setValue (Variant (0.1), false);
    EXPECT_EQ (take (), EventLog {"changed:" + textOf (Variant (double (0.1f)))});

    // A precision of zero is refused and the previous 100 stays.
    EXPECT_FALSE (gain->setPrecision (0));
    EXPECT_EQ (gain->getPrecision (), 100);
    EXPECT_TRUE (gain->setPrecision (20));
    EXPECT_EQ (gain->getPrecision (), 20);

    String text;
    // Texts show two decimals, so 0.125 prints as "0.13", while an integer value prints without
    // decimals.
    gain->toString (text, Variant (0.125));
    EXPECT_EQ (utf8 (text), "0.13");
    gain->toString (text, Variant (int32 (3)));
    EXPECT_EQ (utf8 (text), "3");
    gain->fromString (String ("0.5"), false);
    EXPECT_EQ (gain->getValue ().getFloat (), 0.5);
    // Text that is no number leaves the value at 0.5.
    gain->fromString (String ("loud"), false);
    EXPECT_EQ (gain->getValue ().getFloat (), 0.5);
}

TEST_F (ParamKinds, FloatRangeChangesKeepTheValueInside)
{
    AutoPtr<FloatParam> gain = makeAuto<FloatParam> (0.0, 10.0);
    gain->setValue (Variant (5.0), false);
    watch (gain);
    // The value 5 lies below the new minimum and moves up to 6.
    gain->setMin (Variant (6.0));
    EXPECT_EQ (take (), EventLog {"changed:6"});
    gain->setMax (Variant (6.0));
    EXPECT_EQ (take (), EventLog {"changed:6"});       // at the value: announced, value kept
    // A maximum below the minimum is taken, but the value stays at the minimum 6.
    gain->setMax (Variant (int32 (4)));
    EXPECT_EQ (gain->getValue ().getFloat (), 6.0);     // the minimum wins
    gain->setMin (Variant (-1.0));
    gain->setValue (Variant (2.0), false);
    // The range is now -1..4, so 2 normalises to (2 + 1) / (4 + 1) = 0.6, which shows the maximum
    // 4 was kept.
    EXPECT_FLOAT_EQ (gain->getNormalized (), 0.6f);
}

TEST_F (ParamKinds, ANaNLimitChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    // Each case builds a parameter over 0..100 and tries to set one of its limits to NaN.
    struct Case
    {
        const char* name;
        std::function<AutoPtr<IParameter> ()> make;
        std::function<void (IParameter&)> setLimit;
    };
    const Case cases[] = {
        {"float minimum", [] { return AutoPtr<IParameter> (makeAuto<FloatParam> (0.0, 100.0)); },
         [&] (IParameter& p) { p.setMin (Variant (nan)); }},
        {"float maximum", [] { return AutoPtr<IParameter> (makeAuto<FloatParam> (0.0, 100.0)); },
         [&] (IParameter& p) { p.setMax (Variant (nan)); }},
        {"integer minimum", [] { return AutoPtr<IParameter> (makeAuto<IntParam> (0, 100)); },
         [&] (IParameter& p) { p.setMin (Variant (nan)); }},
        {"integer maximum", [] { return AutoPtr<IParameter> (makeAuto<IntParam> (0, 100)); },
         [&] (IParameter& p) { p.setMax (Variant (nan)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<IParameter> param = c.make ();
        param->setValue (Variant (int32 (50)), false);
        watch (param);
        take ();
        // A NaN limit must leave both limits, the value and the event log untouched.
        c.setLimit (*param);
        EXPECT_EQ (textOf (param->getMin ()), "0");
        EXPECT_EQ (textOf (param->getMax ()), "100");
        EXPECT_EQ (valueOf (param), "50");
        EXPECT_EQ (take (), EventLog {});
        // the range still clamps
        param->setValue (Variant (-50.0), false);
        EXPECT_EQ (valueOf (param), "0");
        param->setValue (Variant (150.0), false);
        EXPECT_EQ (valueOf (param), "100");
    }
}

TEST_F (ParamKinds, StringTextsCompareWithLetterCase)
{
    AutoPtr<StringParam> title = makeAuto<StringParam> (CString ("title"));
    watch (title);
    // The first text announces a change and, since it is asked for, an update; the same text again
    // announces nothing.
    title->fromString (String ("Main"), true);
    title->fromString (String ("Main"), true);
    // "MAIN" counts as a different text, so the comparison keeps letter case.
    title->fromString (String ("MAIN"), false);
    title->setValue (Variant (int32 (4)), true);       // not a string: ignored
    EXPECT_EQ (take (), (EventLog {"changed:Main", "update:Main", "changed:MAIN"}));

    // With kSignalAlways set, setting the unchanged text still announces a change.
    title->setState (IParameter::kSignalAlways, true);
    title->fromString (String ("MAIN"), false);
    EXPECT_EQ (take (), EventLog {"changed:MAIN"});

    EXPECT_FALSE (title->isNumeric ());
    // A string parameter is not numeric: its normalised value is zero and its minimum equals its
    // maximum.
    EXPECT_EQ (title->getNormalized (), 0.f);
    EXPECT_TRUE (title->getMax () == title->getMin ());
    String text;
    // The current text is written, not the value passed in.
    title->toString (text, Variant (int32 (9)));
    EXPECT_EQ (utf8 (text), "MAIN");
    // The default is not checked to be text: an integer is kept as given.
    title->setDefault (Variant (int32 (42)));
    EXPECT_EQ (textOf (title->getDefault ()), "42");

    // The clone carries both the current text and the default.
    AutoPtr<StringParam> copy = adopt (static_cast<StringParam*> (title->clone ()));
    EXPECT_EQ (valueOf (copy), "MAIN");
    EXPECT_EQ (textOf (copy->getDefault ()), "42");
}

class ListFixture : public ParamFixture
{
protected:
    AutoPtr<ListParam> list = makeAuto<ListParam> (CString ("choice"));

    // Appends each text as a plain string item; an index of -1 appends.
    void fill (std::initializer_list<const char*> texts)
    {
        for (const char* text : texts)
            list->appendString (String (text), -1);
    }
};

TEST_F (ListFixture, AnEmptyListSelectsNothing)
{
    watch (list);
    // With no items the value is 0, while the maximum, one below the count, is -1.
    EXPECT_EQ (valueOf (list), "0");
    EXPECT_EQ (textOf (list->getMax ()), "-1");
    EXPECT_TRUE (list->getSelectedValue ().isEmpty ());
    EXPECT_TRUE (list->isEmpty ());
    // Stepping an empty list does nothing and announces nothing.
    list->increment ();
    list->decrement ();
    String text ("kept");
    // With no item to show, toString leaves the text as it was.
    list->toString (text);
    EXPECT_EQ (utf8 (text), "kept");
    EXPECT_EQ (take (), EventLog {});
}

TEST_F (ListFixture, SteppingSkipsSeparators)
{
    // Items named "-" act as separators; each case fills the list, selects start, steps once in
    // direction and expects the selected index.
    struct Case
    {
        const char* name;
        std::initializer_list<const char*> items;
        int32 start;
        int32 direction;
        const char* selected;
    } const cases[] = {
        {"up over a separator", {"a", "-", "b"}, 0, 1, "2"},
        {"down over a separator", {"a", "-", "b"}, 2, -1, "0"},
        {"only separators below", {"-", "a"}, 1, -1, "1"},
        {"only separators above", {"a", "-", "-"}, 0, 1, "0"},
        {"at the end", {"a", "b"}, 1, 1, "1"},
    };
    // When only separators lie in the chosen direction, or the selection is already at the end,
    // the selection stays where it was.
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clearing between cases keeps each case's items to itself.
        list->removeAll ();
        fill (c.items);
        list->setValue (Variant (c.start), false);
        if (c.direction > 0)
            list->increment ();
        else
            list->decrement ();
        EXPECT_EQ (valueOf (list), c.selected);
    }
}

TEST_F (ListFixture, InsertionFallsBackToAppendingAndTheMaximumFollowsTheCount)
{
    fill ({"a", "b"});
    // An index past the end (7) and a negative one (-5) both append, while 0 inserts before the
    // first item.
    list->appendString (String ("c"), 7);
    list->appendString (String ("first"), 0);
    list->appendString (String ("last"), -5);
    // The maximum follows the count: five items give 4.
    EXPECT_EQ (textOf (list->getMax ()), "4");
    const char* expected[] = {"first", "a", "b", "c", "last"};
    for (int32 i = 0; i < 5; i++)
        EXPECT_EQ (textOf (list->getValueAt (i)), expected[i]) << i;

    watch (list);
    list->setValue (Variant (int32 (4)), false);
    take ();
    // Removing at an index past the end does nothing and announces nothing.
    list->removeAt (9);
    EXPECT_EQ (take (), EventLog {});
    // With the last item selected, removing the first leaves four items; the maximum drops to 3
    // and pulls the selection down with it, which is announced twice.
    list->removeAt (0);
    EXPECT_EQ (list->countItems (), 4);
    EXPECT_EQ (valueOf (list), "3");       // the maximum pulled the selection down
    EXPECT_EQ (take (), (EventLog {"changed:3", "changed:3"}));
    // Removing everything brings the maximum back to -1 and the value to 0.
    list->removeAll ();
    EXPECT_EQ (textOf (list->getMax ()), "-1");
    EXPECT_EQ (valueOf (list), "0");
}

TEST_F (ListFixture, TextSelectionIsCaseSensitive)
{
    fill ({"a", "b"});
    // An item with a value and a title; fromString and toString use its title.
    list->appendItem (Variant (int32 (10)), String ("ten"), -1);
    // "B" matches no item, so the selection stays at 0.
    list->fromString (String ("B"), false);
    EXPECT_EQ (valueOf (list), "0");
    list->fromString (String ("b"), false);
    EXPECT_EQ (valueOf (list), "1");
    list->fromString (String ("ten"), false);
    EXPECT_EQ (valueOf (list), "2");
    String text;
    list->toString (text);
    EXPECT_EQ (utf8 (text), "ten");
}

TEST_F (ListFixture, ValuesAtIndexesFollowTheItemKind)
{
    fill ({"text"});
    list->appendValue (Variant (int32 (5)), -1);
    list->appendItem (Variant (2.5), String ("half"), -1);
    AutoPtr<Object> thing = makeAuto<Object> ();
    // An object item holds its own reference, which makes two with the test's.
    list->appendObject (thing->asUnknown (), -1);
    EXPECT_EQ (countOf (thing->asUnknown ()), 2u);

    EXPECT_EQ (textOf (list->getValueAt (0)), "text");
    EXPECT_EQ (textOf (list->getValueAt (1)), "5");
    EXPECT_EQ (textOf (list->getValueAt (2)), "2.5");
    EXPECT_EQ (list->getValueAt (3).getObject (), thing->asUnknown ());
    // Indexes before the first or past the last item give an empty Variant.
    for (int32 bad : {-1, 4})
        EXPECT_TRUE (list->getValueAt (bad).isEmpty ()) << bad;

    // only boxed values match a value; an object matches by equals
    EXPECT_EQ (list->indexOf (Variant (int32 (5))), 1);
    EXPECT_EQ (list->indexOf (Variant (2.5)), 2);
    // A string item is not a boxed value, so even the same text is not found.
    EXPECT_EQ (list->indexOf (Variant (String ("text"), true)), -1);
    EXPECT_EQ (list->indexOfObject (thing->asUnknown ()), 3);

    // selectValue selects the index of the item holding the value; a value no item holds is
    // refused.
    EXPECT_TRUE (list->selectValue (Variant (2.5), false));
    EXPECT_EQ (valueOf (list), "2");
    EXPECT_EQ (textOf (list->getSelectedValue ()), "2.5");
    EXPECT_FALSE (list->selectValue (Variant (int32 (99)), false));

    watch (list);
    // The text and value items may be replaced, and each replacement announces the unchanged
    // selection 2; the object item at 3 and the index 4 past the end are refused.
    EXPECT_TRUE (list->setValueAt (0, Variant (String ("new"), true)));
    EXPECT_TRUE (list->setValueAt (1, Variant (int32 (6))));
    EXPECT_FALSE (list->setValueAt (3, Variant (int32 (1))));
    EXPECT_FALSE (list->setValueAt (4, Variant (int32 (1))));
    EXPECT_EQ (textOf (list->getValueAt (0)), "new");
    EXPECT_EQ (textOf (list->getValueAt (1)), "6");
    EXPECT_EQ (take (), (EventLog {"changed:2", "changed:2"}));
}

TEST_F (ListFixture, BoxedItemLookupsAnswerOnlyBoxedValues)
{
    fill ({"text"});
    list->appendValue (Variant (int32 (1)), -1);
    list->appendItem (Variant (int32 (2)), String ("two"), -1);
    // For each index, whether the item is a boxed value and whether it is also named, meaning a
    // value with a title; -1 and 3 lie outside the list.
    const struct
    {
        int32 index;
        bool boxed;
        bool named;
    } cases[] = {{-1, false, false}, {0, false, false}, {1, true, false}, {2, true, true}, {3, false, false}};
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        // The string item is neither, the plain value is boxed only, and the value with a title is
        // both.
        EXPECT_EQ (list->getBoxedVariantAt (c.index) != nullptr, c.boxed);
        EXPECT_EQ (list->getNamedVariantAt (c.index) != nullptr, c.named);
    }
}

TEST_F (ListFixture, AppendedValuesKeepTheObjectsTheyHold)
{
    // A new Object starts with one reference, which the test gives up right after appending.
    Object* thing = new Object;
    list->appendValue (Variant (thing->asUnknown ()), -1);      // a borrowed object
    thing->release ();
    // The object is still alive, so the list must hold a reference of its own.
    EXPECT_EQ (countOf (list->getValueAt (0).getObject ()), 2u);
}

TEST_F (ListFixture, ScriptMethodsAppendSelectAndRead)
{
    Variant result;
    // Passes up to two arguments in a message and answers whether the list knew the method.
    auto call = [&] (const char* method, const Variant& a = Variant (), const Variant& b = Variant ())
    {
        Message message (CString (method), a, b);
        return list->invokeMethod (result, message);
    };
    EXPECT_TRUE (call ("appendString", Variant (String ("x"), true)));
    EXPECT_TRUE (call ("appendValue", Variant (int32 (3))));
    // Selects the item whose value is 3; the second argument asks for an update.
    EXPECT_TRUE (call ("selectValue", Variant (int32 (3)), Variant (int32 (1))));
    EXPECT_EQ (valueOf (list), "1");
    result = Variant ();
    // The index 0.7 is truncated to 0.
    EXPECT_TRUE (call ("getValueAt", Variant (0.7)));
    EXPECT_EQ (textOf (result), "x");
    EXPECT_TRUE (result.isShared ());
    EXPECT_TRUE (call ("getSelectedValue"));
    EXPECT_EQ (textOf (result), "3");
    EXPECT_TRUE (call ("removeAll"));
    EXPECT_TRUE (list->isEmpty ());
    // isType answers 1 for the list's own class name.
    EXPECT_TRUE (call ("isType", Variant (String ("ListParam"), true)));
    EXPECT_EQ (result.getInt (), 1);
}

TEST_F (ListFixture, AFormatterShowsValueItemsAndFindsScannedValues)
{
    struct Hex : public Formatter
    {
        // Prints integers as "#" followed by the decimal number, and refuses any other value.
        bool print (String& text, const Variant& value) override
        {
            if (!value.isInt ())
                return false;
            text = String ("#");
            text.appendIntValue (value.getInt ());
            return true;
        }
        // Scans the number after the first character.
        bool scan (Variant& value, const String& text) override
        {
            int64 number = 0;
            if (!text.subString (1).getIntValue (number))
                return false;
            value = Variant (number);
            return true;
        }
    };
    fill ({"plain"});
    list->appendValue (Variant (int32 (40)), -1);
    list->setFormatter (makeAuto<Hex> ());
    String text;
    // Index 1 holds the value 40, which the formatter prints as "#40".
    list->toString (text, Variant (int32 (1)));
    EXPECT_EQ (utf8 (text), "#40");
    list->toString (text, Variant (int32 (0)));         // the formatter does not print it: the item's text
    EXPECT_EQ (utf8 (text), "plain");
    // The scanned 40 is looked up among item values and selects item 1.
    list->fromString (String ("#40"), false);
    EXPECT_EQ (valueOf (list), "1");
    list->fromString (String ("#0"), false);            // not an item's value: the value itself
    EXPECT_EQ (valueOf (list), "0");
}

TEST_F (ParamKinds, ScrollStepsAreATwelfthOfThePage)
{
    AutoPtr<ScrollParam> scroll = makeAuto<ScrollParam> (1200);
    const struct
    {
        float pageSize;
        int32 step;
    } cases[] = {{0.5f, 50}, {0.001f, 1}, {0.f, 1}, {1e30f, INT32_MAX}};
    // The step is a twelfth of the page in range units: 0.5 × 1200 / 12 = 50; a step below one
    // becomes one, and one too large for an int32 becomes INT32_MAX.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.pageSize);
        scroll->setPageSize (c.pageSize);
        EXPECT_EQ (scroll->getStepSize (), c.step);
    }

    scroll->setPageSize (0.5f);
    scroll->setValue (Variant (int32 (1190)), false);
    // 1190 + 50 is clamped to the maximum 1200; stepping down from there gives 1150.
    scroll->increment ();
    EXPECT_EQ (valueOf (scroll), "1200");
    scroll->decrement ();
    EXPECT_EQ (valueOf (scroll), "1150");
    EXPECT_TRUE (scroll->canScroll ());
}

TEST_F (ParamKinds, ScrollRangeAnnouncesAMaximumOrAPageSizeCrossingOne)
{
    AutoPtr<ScrollParam> scroll = makeAuto<ScrollParam> (100);
    scroll->setValue (Variant (int32 (80)), false);
    watch (scroll);
    // Each step sets the maximum and the page size; an announcement is expected only when the
    // maximum changes or the page size crosses one.
    struct Step
    {
        const char* name;
        int32 maximum;
        float pageSize;
        bool announced;
    } const steps[] = {
        {"the same", 100, 0.f, false},
        {"a new page size below one", 100, 0.5f, false},
        {"a page size above one", 100, 2.f, true},
        {"still above one", 100, 3.f, false},
        {"a smaller maximum", 50, 3.f, true},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE (s.name);
        scroll->setRange (s.maximum, s.pageSize);
        EXPECT_EQ (take ().size (), s.announced ? 1u : 0u);
    }
    // The smaller maximum pulled the value 80 down to 50, and with a page size of 3 there is
    // nothing to scroll.
    EXPECT_EQ (valueOf (scroll), "50");
    EXPECT_FALSE (scroll->canScroll ());

    scroll->setPageSize (4.f);
    EXPECT_EQ (take ().size (), 0u);
    // Crossing back below one is announced too, while 3 to 4 is not.
    scroll->setPageSize (0.2f);
    EXPECT_EQ (take ().size (), 1u);
}

// A colour palette that steps the red byte.
class RedPalette : public Unknown, public IColorPalette
{
public:
    // Answers both IPalette and IColorPalette; the colour interface is what makes a colour
    // parameter numeric below.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IPalette> (this, iid, object) || answerInterface<IColorPalette> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int32 countColors () override { return 256; }
    // The colour at index i is pure red with i as the red byte.
    bool getColorAt (int32 index, Color& color) override { color = Color (static_cast<uint8> (index), 0, 0); return true; }
    // Steps the red byte only; the other channels stay as they are.
    Color nextColor (const Color& color, int32, int32) override { Color next = color; next.red++; return next; }
    Color previousColor (const Color& color, int32, int32) override { Color previous = color; previous.red--; return previous; }
};

// A plain palette: no colours to step through.
class PlainPalette : public Unknown, public IPalette
{
public:
    // Answers IPalette only, so a colour parameter gets no colours to step through.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IPalette> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int32 countColors () override { return 0; }
    bool getColorAt (int32, Color&) override { return false; }
};

// The GUI services: colour names "#RRGGBBAA", a command table that records what it is asked.
class FakeGui : public IParamGuiServices
{
public:
    // Each executed command as "category/name mode m flags f", in call order.
    std::vector<std::string> commands;
    // What executeCommand answers; a test turns it off to have a command refused.
    bool handles = true;

    // Installs itself as the global GUI services on construction and removes itself on
    // destruction, so only calls made while a FakeGui is in scope reach it.
    FakeGui () { setParamGuiServices (this); }
    ~FakeGui () override { setParamGuiServices (nullptr); }

    bool executeCommand (const CommandMsg& command, int32 mode) override
    {
        commands.push_back (std::string (command.category.str ()) + "/" + command.name.str () + " mode "
                            + std::to_string (mode) + " flags " + std::to_string (command.flags));
        return handles;
    }
    bool colorToName (String& name, const Color& color) override
    {
        char text[16];
        // Upper-case hex for red, green, blue and alpha, in that order.
        std::snprintf (text, sizeof (text), "#%02X%02X%02X%02X", color.red, color.green, color.blue, color.alpha);
        name = String (text);
        return true;
    }
    bool colorFromName (Color& color, const char* name) override
    {
        unsigned r, g, b, a;
        // Accepts only "#" followed by exactly eight hex digits; anything else, such as a colour
        // word, is refused.
        if (std::strlen (name) != 9 || std::sscanf (name, "#%2x%2x%2x%2x", &r, &g, &b, &a) != 4)
            return false;
        color = Color {uint8 (r), uint8 (g), uint8 (b), uint8 (a)};
        return true;
    }
};

TEST_F (ParamKinds, ColourValuesAreThePackedColourAsASignedInteger)
{
    AutoPtr<ColorParam> colour = makeAuto<ColorParam> ();
    EXPECT_EQ (valueOf (colour), "-16777216");     // opaque black
    colour->setColor (Color {0x12, 0x34, 0x56, 0x78}, false);
    // The value packs red into the low byte: red 0x12, green 0x34, blue 0x56 and alpha 0x78 give
    // 0x78563412, which is 2018915346.
    EXPECT_EQ (valueOf (colour), "2018915346");

    watch (colour);
    colour->setValue (Variant (int64 (0x1FF000000)), true);      // the low 32 bits
    EXPECT_EQ (valueOf (colour), "-16777216");
    colour->setValue (Variant (-16777216.7), true);             // truncated
    colour->setColor (Color {0, 0, 0, 255}, true);
    // Of the three calls with updates, only the first moves the value; the truncated double and
    // the black colour already equal it, so one change and one update are logged.
    EXPECT_EQ (take (), (EventLog {"changed:-16777216", "update:-16777216"}));
}

TEST_F (ParamKinds, ColourTextsAndStepsComeFromTheGuiAndThePalette)
{
    AutoPtr<ColorParam> colour = makeAuto<ColorParam> ();
    String text ("old");
    colour->toString (text);
    EXPECT_EQ (utf8 (text), "#000000");    // the GUI module's own names while no test installed any
    colour->fromString (String ("#11223344"), false);
    colour->toString (text);
    EXPECT_EQ (utf8 (text), "#11223344");
    colour->setColor (Color {0, 0, 0, 255}, false);

    // From here FakeGui names the colours, so the text carries alpha as a fourth byte.
    FakeGui gui;
    colour->toString (text);
    EXPECT_EQ (utf8 (text), "#000000FF");
    colour->fromString (String ("#11223344"), false);
    colour->toString (text);
    EXPECT_EQ (utf8 (text), "#11223344");
    // A name the GUI cannot read leaves the colour unchanged.
    colour->fromString (String ("beige"), false);
    colour->toString (text);
    EXPECT_EQ (utf8 (text), "#11223344");

    EXPECT_FALSE (colour->isNumeric ());
    colour->increment ();
    // Without a stepping palette the parameter is not numeric and increment leaves the packed
    // value at 0x44332211, which is 1144201745.
    EXPECT_EQ (valueOf (colour), "1144201745");
    auto plain = makeAuto<PlainPalette> ();
    colour->setPalette (plain);
    // A palette that answers only IPalette does not make it numeric.
    EXPECT_FALSE (colour->isNumeric ());
    auto steps = makeAuto<RedPalette> ();
    // The palette property takes a palette through a Variant; one that answers IColorPalette makes
    // the parameter numeric.
    ASSERT_TRUE (colour->setProperty ("palette", Variant (static_cast<IPalette*> (steps))));
    EXPECT_TRUE (colour->isNumeric ());
    colour->increment ();
    colour->increment ();
    colour->decrement ();
    colour->toString (text);
    // Two steps up and one down leave red at 0x11 + 1 = 0x12.
    EXPECT_EQ (utf8 (text), "#12223344");

    Variant palette;
    ASSERT_TRUE (colour->getProperty (palette, "palette"));
    EXPECT_EQ (palette.getObject (), static_cast<IUnknown*> (static_cast<IPalette*> (steps)));
    // A property value that is no palette clears the palette and releases it, leaving only the
    // test's reference.
    colour->setProperty ("palette", Variant (int32 (3)));
    EXPECT_EQ (colour->getPalette (), nullptr);
    EXPECT_EQ (countOf (static_cast<IPalette*> (steps)), 1u);
}

TEST_F (ParamKinds, ACommandRunsOnceAndFallsBackToOff)
{
    FakeGui gui;
    // The arguments are the name, the category and the command name.
    AutoPtr<CommandParam> command = makeAuto<CommandParam> (CString ("save"), CString ("File"), CString ("Save"));
    watch (command);
    // Setting 1 runs the command through the GUI services in mode 1 and then drops back to 0; both
    // changes are announced.
    command->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (valueOf (command), "0");
    EXPECT_EQ (gui.commands, std::vector<std::string> {"File/Save mode 1 flags 0"});
    EXPECT_EQ (take (), (EventLog {"changed:1", "changed:0"}));      // the controller is not told

    gui.commands.clear ();
    gui.handles = false;
    // With the GUI refusing, updateEnabled asks in mode 0 with flags 1 and disables the command;
    // once the GUI handles it again, the command is enabled.
    EXPECT_FALSE (command->updateEnabled ());
    EXPECT_FALSE (command->isEnabled ());
    EXPECT_EQ (gui.commands, std::vector<std::string> {"File/Save mode 0 flags 1"});
    gui.handles = true;
    EXPECT_TRUE (command->updateEnabled ());
    EXPECT_TRUE (command->isEnabled ());
}

// A controller that takes commands itself.
class CommandController : public RecordingController, public ICommandHandler
{
public:
    using RecordingController::RecordingController;

    // Answering ICommandHandler is what lets a command parameter hand its command to this
    // controller.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandHandler> (this, iid, object))
            return kResultOk;
        return RecordingController::queryInterface (iid, object);
    }
    uint32 retain () override { return RecordingController::retain (); }
    uint32 release () override { return RecordingController::release (); }
    // Takes commands of any category.
    bool checkCommandCategory (const CString&) override { return true; }
    bool interpretCommand (const CommandMsg& command) override
    {
        // Logs the command name, whether it came from a command parameter, and whether it was only
        // a check.
        UnknownPtr<ICommandParameter> invoker (command.invoker);
        log.push_back (std::string ("command:") + command.name.str () + (invoker ? " from its parameter" : "")
                       + ((command.flags & CommandMsg::kCheckOnly) ? " check" : ""));
        return true;
    }
};

TEST_F (ParamKinds, ACommandHandlerControllerTakesTheCommand)
{
    FakeGui gui;
    auto handler = makeAuto<CommandController> (log);
    AutoPtr<CommandParam> command = makeAuto<CommandParam> (CString ("x"), CString ("Edit"), CString ("Undo"));
    command->connect (handler, 3);
    // The check reaches the controller as a check-only command and the run reaches it plainly; the
    // GUI services are never asked.
    EXPECT_TRUE (command->updateEnabled ());
    command->setValue (Variant (int32 (1)), true);
    EXPECT_EQ (take (), (EventLog {"command:Undo from its parameter check", "command:Undo from its parameter"}));
    EXPECT_TRUE (gui.commands.empty ());
    // setCommand replaces both the category and the name.
    command->setCommand (CString ("Edit"), CString ("Redo"));
    EXPECT_STREQ (command->getCommandName ().str (), "Redo");
}

// A controller that observes: it hears "extendMenu" with the menu.
class MenuController : public RecordingController, public IObserver
{
public:
    using RecordingController::RecordingController;
    // The first argument of the last message, kept without a reference so the test can compare it.
    IUnknown* menu = nullptr;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IObserver> (this, iid, object))
            return kResultOk;
        return RecordingController::queryInterface (iid, object);
    }
    uint32 retain () override { return RecordingController::retain (); }
    uint32 release () override { return RecordingController::release (); }
    void notify (ISubject* subject, IMessage& message) override
    {
        // Logs the message id and marks it when the sender is a menu parameter.
        UnknownPtr<IMenuExtension> extension (subject);
        log.push_back (std::string (message.getID ().str ()) + (extension ? " from the menu parameter" : ""));
        menu = message.getArg (0).getObject ();
    }
};

TEST_F (ParamKinds, AMenuAsksAnObservingControllerToExtendIt)
{
    AutoPtr<MenuParam> menu = makeAuto<MenuParam> ();
    AutoPtr<Object> menuObject = makeAuto<Object> ();
    // The fixture's controller is no observer, so extending the menu reaches nobody and logs
    // nothing.
    menu->connect (controller, 1);
    menu->extendMenu (menuObject->asUnknown ());
    EXPECT_TRUE (log.empty ());

    auto observing = makeAuto<MenuController> (log);
    menu->connect (observing, 1);
    // The observing controller hears "extendMenu" with the menu object as the first argument.
    menu->extendMenu (menuObject->asUnknown ());
    EXPECT_EQ (take (), EventLog {"extendMenu from the menu parameter"});
    EXPECT_EQ (observing->menu, menuObject->asUnknown ());
}

// An image: reference counted, nothing else.
class OnePixelImage : public Unknown, public IImage
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IImage> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    int32 getWidth () override { return 1; }
    int32 getHeight () override { return 1; }
    int32 countFrames () override { return 1; }
    // A single frame: index 0 is the image itself, and any other index gives null.
    IImage* getFrame (int32 index) override { return index == 0 ? this : nullptr; }
    void getName (String&) override {}
};

TEST_F (ParamKinds, AnImageProviderHoldsOnlyImages)
{
    AutoPtr<ImageProvider> provider = makeAuto<ImageProvider> ();
    auto image = makeAuto<OnePixelImage> ();
    watch (provider);
    // The provider takes a reference, which makes two with the test's.
    provider->setValue (Variant (static_cast<IImage*> (image)), true);
    EXPECT_EQ (provider->getImage (), static_cast<IImage*> (image));
    EXPECT_EQ (countOf (static_cast<IImage*> (image)), 2u);
    {
        // Reading the value gives a Variant with its own reference, which is dropped at the end of
        // the block.
        const Variant value = provider->getValue ();
        EXPECT_EQ (countOf (static_cast<IImage*> (image)), 3u);
    }
    // Setting the same image again changes nothing and announces nothing.
    provider->setImage (image, true);
    AutoPtr<Object> notAnImage = makeAuto<Object> ();
    // An object that is not an image clears the provider and releases the image.
    provider->setValue (Variant (notAnImage->asUnknown ()), false);
    EXPECT_EQ (provider->getImage (), nullptr);
    EXPECT_EQ (countOf (static_cast<IImage*> (image)), 1u);
    EXPECT_EQ (take ().size (), 3u);     // set with update (two), cleared (one)
    String text ("x");
    provider->toString (text);
    // With no image the text is empty.
    EXPECT_TRUE (text.isEmpty ());
}

//------------------------------------------------------------------------------------------------------------------
// The queryInterface and clone matrices
//------------------------------------------------------------------------------------------------------------------

struct Kind
{
    // The kind's class name, which the matrices match against.
    const char* name;
    // Returns a new instance with one reference for the caller to adopt.
    std::function<Parameter* ()> make;
};

const Kind kinds[] = {
    {"Parameter", [] { return new Parameter; }},
    {"IntParam", [] { return new IntParam; }},
    {"FloatParam", [] { return new FloatParam; }},
    {"StringParam", [] { return new StringParam; }},
    {"ListParam", [] { return new ListParam; }},
    {"MenuParam", [] { return new MenuParam; }},
    {"PaletteParam", [] { return new PaletteParam; }},
    {"CommandParam", [] { return new CommandParam; }},
    {"ScrollParam", [] { return new ScrollParam; }},
    {"ColorParam", [] { return new ColorParam; }},
    {"ImageProvider", [] { return new ImageProvider; }},
};

TEST (ParamKindMatrix, EachKindAnswersItsOwnInterfacesAndThoseOfItsBases)
{
    const struct
    {
        const char* name;
        UIDBytes iid;
        // Space-separated names of the kinds that must answer the interface; an empty text means
        // none does.
        const char* answeredBy;
    } interfaces[] = {
        {"IParameter", IParameter::iid, "Parameter IntParam FloatParam StringParam ListParam MenuParam PaletteParam "
                                        "CommandParam ScrollParam ColorParam ImageProvider"},
        {"IListParameter", IListParameter::iid, "ListParam MenuParam PaletteParam"},
        {"IMenuExtension", IMenuExtension::iid, "MenuParam"},
        {"IPaletteProvider", IPaletteProvider::iid, "PaletteParam ColorParam ImageProvider"},
        {"ICommandParameter", ICommandParameter::iid, "CommandParam"},
        {"IScrollParameter", IScrollParameter::iid, "ScrollParam"},
        {"IColorParam", IColorParam::iid, "ColorParam"},
        {"IImageProvider", IImageProvider::iid, "ImageProvider"},
        {"IStructuredParameter", IStructuredParameter::iid, ""},
    };
    for (const Kind& kind : kinds)
    {
        AutoPtr<Parameter> parameter = adopt (kind.make ());
        for (auto& i : interfaces)
        {
            SCOPED_TRACE (std::string (kind.name) + " asked for " + i.name);
            // Padding both sides with spaces lets only whole names match, so no kind's name
            // matches as part of another.
            const bool expected = (std::string (" ") + i.answeredBy + " ").find (std::string (" ") + kind.name + " ")
                                  != std::string::npos;
            void* found = nullptr;
            const tresult result = parameter->queryInterface (i.iid, &found);
            // The listed kinds must answer kResultOk with an object; every other kind must answer
            // kNoInterface with null.
            EXPECT_EQ (result, expected ? kResultOk : kNoInterface);
            EXPECT_EQ (found != nullptr, expected);
            if (found)
            {
                // A successful query adds a reference, released at once so the next query starts
                // from one.
                EXPECT_EQ (countOf (parameter->asUnknown ()), 2u);
                static_cast<IUnknown*> (found)->release ();
            }
        }
        EXPECT_TRUE (parameter->isClass (parameter->myClass ()));
        // The reported class name is the kind's own name.
        EXPECT_STREQ (parameter->myClass ().getRawClassName (), kind.name);
    }
}

TEST (ParamKindMatrix, AClonesKeepsTheBaseFieldsAndTheKindsValueButNoController)
{
    EventLog log;
    auto controller = makeAuto<RecordingController> (log);
    auto curve = makeAuto<ConvexCurve> ();
    auto formatter = makeAuto<Format::BipolarFormatter> (nullptr);
    auto palette = makeAuto<RedPalette> ();
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE (kind.name);
        AutoPtr<Parameter> source = adopt (kind.make ());
        source->setName (CString ("source"));
        source->connect (controller, 12);
        // kCentered is set together with a further bit, so the clone must keep state bits beyond
        // the named one.
        source->setState (IParameter::kCentered | 0x100000, true);
        source->setAuxState (9);
        source->setCurve (curve);
        source->setFormatter (formatter);
        source->setMax (Variant (int32 (50)));
        source->setValue (Variant (int32 (1)), false);
        // Kinds that answer IPaletteProvider also get the palette.
        UnknownPtr<IPaletteProvider> sourcePalette (source->asUnknown ());
        if (sourcePalette)
            sourcePalette->setPalette (palette);
        // The palette's count before cloning, so the check can see the clone take one more
        // reference.
        const uint32 paletteCount = countOf (static_cast<IPalette*> (palette));

        AutoPtr<Parameter> copy = adopt (static_cast<Parameter*> (source->clone ()));
        ASSERT_TRUE (copy);
        EXPECT_TRUE (copy->isClass (source->myClass ()));
        EXPECT_NE (copy.get (), source.get ());
        EXPECT_STREQ (copy->getName ().str (), "source");
        EXPECT_EQ (copy->getTag (), 12);
        // The tag survives the clone, but the controller does not.
        EXPECT_EQ (copy->getController (), nullptr);
        EXPECT_TRUE (copy->getState (IParameter::kCentered));
        EXPECT_TRUE (copy->getState (0x100000));
        EXPECT_EQ (copy->getAuxState (), 9);
        // The curve and the formatter are shared, not copied.
        EXPECT_EQ (copy->getCurve (), static_cast<IParamCurve*> (curve));
        EXPECT_EQ (copy->getFormatter (), static_cast<IFormatter*> (formatter));
        EXPECT_TRUE (copy->getMin () == source->getMin ());
        EXPECT_TRUE (copy->getMax () == source->getMax ());
        EXPECT_TRUE (copy->getValue () == source->getValue ());
        EXPECT_TRUE (copy->getDefault () == source->getDefault ());
        EXPECT_EQ (copy->getPrecision (), source->getPrecision ());
        if (sourcePalette)
        {
            UnknownPtr<IPaletteProvider> copyPalette (copy->asUnknown ());
            EXPECT_EQ (copyPalette->getPalette (), static_cast<IPalette*> (palette));
            EXPECT_EQ (countOf (static_cast<IPalette*> (palette)), paletteCount + 1);
        }
    }
    // With every source and copy gone, only the test's references remain on the palette and the
    // curve.
    EXPECT_EQ (countOf (static_cast<IPalette*> (palette)), 1u);
    EXPECT_EQ (countOf (static_cast<IParamCurve*> (curve)), 1u);
}

TEST (ParamKindMatrix, ClonedListsOwnClonesOfTheItems)
{
    AutoPtr<ListParam> source = makeAuto<ListParam> ();
    source->appendString (String ("a"), -1);
    source->appendItem (Variant (int32 (1)), String ("one"), -1);
    AutoPtr<ListParam> copy = adopt (static_cast<ListParam*> (source->clone ()));
    ASSERT_EQ (copy->countItems (), 2);
    for (int32 i = 0; i < 2; i++)
    {
        // The copy holds different item objects that compare equal to the source's.
        EXPECT_NE (copy->getItemAt (i), source->getItemAt (i));
        EXPECT_TRUE (copy->getItemAt (i)->equals (*source->getItemAt (i)));
        EXPECT_EQ (textOf (copy->getValueAt (i)), textOf (source->getValueAt (i)));
    }
    // A value with a title is still a named value in the copy.
    EXPECT_NE (copy->getNamedVariantAt (1), nullptr);
    source.release ();
    // After the source is let go, the copy's items still answer.
    EXPECT_EQ (textOf (copy->getValueAt (0)), "a");
}

TEST (ParamKindMatrix, ScrollClonesKeepThePageSize)
{
    AutoPtr<ScrollParam> source = makeAuto<ScrollParam> (300);
    source->setPageSize (0.25f);
    AutoPtr<ScrollParam> copy = adopt (static_cast<ScrollParam*> (source->clone ()));
    EXPECT_EQ (copy->getPageSize (), 0.25f);
    // A command clone keeps the category and the command name.
    AutoPtr<CommandParam> command = makeAuto<CommandParam> (CString (), CString ("A"), CString ("B"));
    AutoPtr<CommandParam> commandCopy = adopt (static_cast<CommandParam*> (command->clone ()));
    EXPECT_STREQ (commandCopy->getCategory ().str (), "A");
    EXPECT_STREQ (commandCopy->getCommandName ().str (), "B");
}

TEST (ParamKindMatrix, StandAloneHoldersAreNotReferenceCounted)
{
    auto palette = makeAuto<PlainPalette> ();
    {
        // A PaletteProvider on the stack: retain and release answer one and count nothing, yet it
        // holds a reference to its palette for as long as it lives.
        PaletteProvider provider (palette);
        EXPECT_EQ (provider.retain (), 1u);
        EXPECT_EQ (provider.release (), 1u);
        void* found = nullptr;
        // IUnknown is answered with the provider's IPaletteProvider face; IParameter is refused
        // and the out pointer set to null.
        EXPECT_EQ (provider.queryInterface (IUnknown::iid, &found), kResultOk);
        EXPECT_EQ (found, static_cast<IPaletteProvider*> (&provider));
        EXPECT_EQ (provider.queryInterface (IParameter::iid, &found), kNoInterface);
        EXPECT_EQ (found, nullptr);
        EXPECT_EQ (countOf (static_cast<IPalette*> (palette)), 2u);
    }
    EXPECT_EQ (countOf (static_cast<IPalette*> (palette)), 1u);

    AutoPtr<IntParam> a = makeAuto<IntParam> ();
    AutoPtr<FloatParam> b = makeAuto<FloatParam> ();
    {
        StructuredParameter group;
        // A null parameter is refused, and appended ones are retained, which makes two references
        // on a with the test's.
        EXPECT_FALSE (group.append (nullptr));
        EXPECT_TRUE (group.append (a));
        EXPECT_TRUE (group.append (b));
        EXPECT_EQ (group.countParameters (), 2);
        EXPECT_EQ (group.getParameter (1), static_cast<IParameter*> (b));
        // Indexes outside 0..count-1 give null.
        EXPECT_EQ (group.getParameter (2), nullptr);
        EXPECT_EQ (group.getParameter (-1), nullptr);
        EXPECT_EQ (countOf (static_cast<IParameter*> (a)), 2u);
        EXPECT_EQ (group.retain (), 1u);
        void* found = nullptr;
        // The group answers IStructuredParameter but not IParameter.
        EXPECT_EQ (group.queryInterface (IStructuredParameter::iid, &found), kResultOk);
        EXPECT_EQ (group.queryInterface (IParameter::iid, &found), kNoInterface);
    }
    // Leaving the block released the group's references.
    EXPECT_EQ (countOf (static_cast<IParameter*> (a)), 1u);
}

} // namespace
} // namespace Tyx
