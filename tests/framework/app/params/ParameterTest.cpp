/*
 * Exercises the parameter family (the plain two-state Parameter, IntParam, FloatParam, ListParam
 * and ScrollParam) through the ParamFixture helpers. Events from a watched parameter are read and
 * cleared with take, and valueOf and textOf render values as text. Each test drives values, state
 * bits, curves, formatters, script properties or script methods, then compares the recorded
 * "changed", "update", edit and "destroyed" entries in order. Case tables reset the parameter
 * before each row, so no row depends on the one before. The last tests check that a NaN from any
 * route leaves every numeric kind unchanged, and that huge inputs saturate at the ends of the
 * range.
 */
#include "ParamTestSupport.h"

#include "app/params/FloatParam.h"
#include "app/params/IntParam.h"
#include "app/params/ListParam.h"
#include "app/params/ParamCurve.h"
#include "app/params/Parameter.h"
#include "app/params/ScrollParam.h"
#include "core/formatters/Formatter.h"
#include "tyx/app/params/IParamResolver.h"

#include <cmath>
#include <limits>

namespace Tyx {
namespace {

using namespace Testing;

// These feed the saturation and NaN tables: a NaN must leave the stored value alone, while an
// infinity must clamp to one end of the range.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();
constexpr double kInfinity = std::numeric_limits<double>::infinity ();

// Each test gets a fresh parameter named "power". Releasing the AutoPtr ends its life, which the
// "destroyed" entries rely on.
class Toggle : public ParamFixture
{
protected:
    AutoPtr<Parameter> toggle = makeAuto<Parameter> (CString ("power"));
};

TEST_F (Toggle, SetValueStoresOnForEveryValueWhoseIntegerIsNotZero)
{
    struct Case
    {
        const char* name;
        Variant value;
        const char* stored;
    } const cases[] = {
        {"five is clamped", Variant (int32 (5)), "1"},
        {"minus three", Variant (int32 (-3)), "0"},
        {"0.7 truncated", Variant (0.7), "0"},
        {"1.5 truncated", Variant (1.5), "1"},
        {"beyond 32 bits", Variant (int64 (1) << 40), "1"},
        {"minus beyond 32 bits", Variant (-(int64 (1) << 40)), "0"},
        {"1e300", Variant (1e300), "1"},
        {"minus infinity", Variant (-kInfinity), "0"},
        {"a text", Variant (String ("1"), true), "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Resetting to 0 first means a row expecting "0" proves the value was written as 0, not
        // merely left over from the previous row.
        toggle->setValue (Variant (int32 (0)), false);
        toggle->setValue (c.value, false);
        EXPECT_EQ (valueOf (toggle), c.stored);
        // The kToggleValue state bit must mirror the stored value in every row.
        EXPECT_EQ (toggle->getState (IParameter::kToggleValue), std::string (c.stored) == "1");
    }
}

// What the observers and the controller hear of one setValue, in order.
TEST_F (Toggle, AnnouncesBeforeTheControllerAndHonoursNotifyBeforeAndSignalAlways)
{
    // Each row sets a start value and state flags, then sets 1. The expected list holds
    // "changed:<value>" entries from the observer and "update:<value>" entries from the
    // controller. With kNotifyBefore, the controller first hears the old value 0, but only when
    // update is asked for and the value really changes. An unchanged value is silent unless
    // kSignalAlways is set.
    struct Case
    {
        const char* name;
        uint32 state;
        bool startOn;
        bool update;
        EventLog expected;
    } const cases[] = {
        {"a change with update", 0, false, true, {"changed:1", "update:1"}},
        {"a change without update", 0, false, false, {"changed:1"}},
        {"0x2: before and after", IParameter::kNotifyBefore, false, true, {"update:0", "changed:1", "update:1"}},
        {"0x2 without update", IParameter::kNotifyBefore, false, false, {"changed:1"}},
        {"unchanged", 0, true, true, {}},
        {"unchanged, 0x4, update", IParameter::kSignalAlways, true, true, {"changed:1", "update:1"}},
        {"unchanged, 0x4, no update", IParameter::kSignalAlways, true, false, {"changed:1"}},
        {"unchanged, 0x2 and 0x4", IParameter::kNotifyBefore | IParameter::kSignalAlways, true, true,
         {"changed:1", "update:1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<Parameter> parameter = makeAuto<Parameter> ();
        // The start value and the state flags are applied before watch, so they leave nothing in
        // the log.
        parameter->setValue (Variant (int32 (c.startOn ? 1 : 0)), false);
        parameter->setState (c.state, true);
        watch (parameter);
        parameter->setValue (Variant (int32 (1)), c.update);
        EXPECT_EQ (take (), c.expected);
        // Releasing the parameter makes the observer log "destroyed". The take below drains that
        // entry, so the next row starts empty.
        parameter.release ();
        take ();    // "destroyed"
    }
}

TEST_F (Toggle, SetStateAnnouncesOnlyThePositionBitsAndTreatsAMaskAsSetWhenAnyBitIs)
{
    watch (toggle);
    // The steps run in order on one toggle, so stateAfter is the whole accumulated state. When
    // setting, a mask counts as already set if any of its bits is set: 0x40|0x100 leaves 0x100
    // clear, and 0x48 after 0x8 changes nothing. Clearing removes every bit of the mask, taking
    // 0x58 to 0x10. Only changes to 0x8, 0x10 or 0x20 are announced, each as "changed:0".
    struct Step
    {
        const char* name;
        uint32 mask;
        bool on;
        uint32 stateAfter;
        bool announced;
    } const steps[] = {
        {"0x40 silently", 0x40, true, 0x40, false},
        {"0x40|0x100 counts as set", 0x40 | 0x100, true, 0x40, false},
        {"0x10 announces", 0x10, true, 0x50, true},
        {"0x8", 0x8, true, 0x58, true},
        {"0x48 with 0x8 set", 0x48, true, 0x58, false},
        {"clearing 0x48 clears both", 0x48, false, 0x10, true},
        {"0x20 announces", 0x20, true, 0x30, true},
        {"an application bit", 0x10000, true, 0x10030, false},
        {"clearing what is clear", 0x4, false, 0x10030, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE (s.name);
        toggle->setState (s.mask, s.on);
        // The loop walks all 32 bits and stops when the shift pushes the bit out of uint32,
        // leaving 0. The hex output names a failing bit.
        for (uint32 bit = 1; bit; bit <<= 1)
            EXPECT_EQ (toggle->getState (bit), (s.stateAfter & bit) != 0) << std::hex << bit;
        EXPECT_EQ (take (), s.announced ? EventLog {"changed:0"} : EventLog {});
    }
}

TEST_F (Toggle, EnableAndAuxStateAnnounceOnlyChanges)
{
    watch (toggle);
    // Enabling an already enabled toggle is silent. The two disables below produce a single
    // "changed:0", and the repeated setAuxState (3) likewise announces once.
    toggle->enable (true);
    EXPECT_TRUE (take ().empty ());
    toggle->enable (false);
    toggle->enable (false);
    EXPECT_FALSE (toggle->isEnabled ());
    EXPECT_TRUE (toggle->getState (IParameter::kDisabled));
    EXPECT_EQ (take (), EventLog {"changed:0"});

    toggle->setAuxState (3);
    toggle->setAuxState (3);
    EXPECT_EQ (toggle->getAuxState (), 3);
    EXPECT_EQ (take (), EventLog {"changed:0"});
}

TEST_F (Toggle, HoldsCurveAndFormatterAndAnnouncesOnlyANewOne)
{
    watch (toggle);
    AutoPtr<ConcaveCurve> curve = makeAuto<ConcaveCurve> ();
    toggle->setCurve (curve);
    toggle->setCurve (curve);
    EXPECT_EQ (toggle->getCurve (), static_cast<IParamCurve*> (curve));
    // A count of 2 is the test's reference plus one held by the parameter, so setting the same
    // curve again neither retains it twice nor announces.
    EXPECT_EQ (countOf (curve->asUnknown ()), 2u);
    EXPECT_EQ (take (), EventLog {"changed:0"});

    toggle->setCurve (nullptr);
    // Clearing with nullptr gives back the parameter's reference, and the change is announced.
    EXPECT_EQ (countOf (curve->asUnknown ()), 1u);
    EXPECT_EQ (take (), EventLog {"changed:0"});
}

TEST_F (Toggle, StepsAndTakesValuesThroughTheNormalisedValueWhenRangesDiffer)
{
    watch (toggle);
    // At 0 a decrement is silent. An increment notifies both observer and controller, and a second
    // increment at 1 is silent again.
    toggle->decrement ();
    EXPECT_TRUE (take ().empty ());
    toggle->increment ();
    EXPECT_EQ (take (), (EventLog {"changed:1", "update:1"}));
    toggle->increment ();
    EXPECT_TRUE (take ().empty ());

    // 50 of 0..100 is 0.5, which the toggle truncates to off
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 100);
    level->setValue (Variant (int32 (50)), false);
    // The toggle goes from 1 to 0, and because update is true the controller also hears
    // "update:0".
    toggle->takeValue (level, true);
    EXPECT_EQ (valueOf (toggle), "0");
    EXPECT_EQ (take (), (EventLog {"changed:0", "update:0"}));

    // an equal range copies the plain value
    AutoPtr<IntParam> wide = makeAuto<IntParam> (0, 100);
    level->setValue (Variant (int32 (37)), false);
    // With update false the copy sends no controller update.
    wide->takeValue (level, false);
    EXPECT_EQ (valueOf (wide), "37");
}

TEST_F (Toggle, NormalisesWithoutClamping)
{
    // There is no clamping here: 2 on a 0..1 toggle normalises to 2. Below, 150 of 0..100 gives
    // 1.5, and a zero-width range 4..4 normalises to 0.
    EXPECT_FLOAT_EQ (toggle->valueToNormalized (Variant (int32 (2))), 2.f);
    EXPECT_FLOAT_EQ (toggle->valueToNormalized (Variant (0.25)), 0.25f);
    AutoPtr<IntParam> fixed = makeAuto<IntParam> (4, 4);
    EXPECT_EQ (fixed->getNormalized (), 0.f);
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 100);
    EXPECT_FLOAT_EQ (level->valueToNormalized (Variant (int32 (150))), 1.5f);
}

TEST_F (Toggle, TextWithoutFormatterIsTheVariantsAndOnlyOneSwitchesItOn)
{
    String text;
    toggle->toString (text);
    EXPECT_EQ (utf8 (text), "0");

    struct Case
    {
        const char* text;
        const char* stored;
    } const cases[] = {{"1", "1"}, {"1.5", "1"}, {"yes", "0"}, {"2", "0"}, {"0.5", "0"}, {"", "0"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Each row starts from the opposite of its expected value, so it passes only if fromString
        // wrote that value. Unlike setValue, where 5 stores 1, the text "2" stores 0.
        toggle->setValue (Variant (int32 (std::string (c.stored) == "1" ? 0 : 1)), false);
        toggle->fromString (String (c.text), false);
        EXPECT_EQ (valueOf (toggle), c.stored);
    }
}

// Prints "<value>" or, normalised, "n<value>"; scans numbers, refuses "bad".
class TestFormatter : public Formatter
{
public:
    explicit TestFormatter (bool normalized) : normalized (normalized) {}

    bool isNormalized () override { return normalized; }
    // The formatter prints whatever it is given. With a normalised formatter, 50 on 0..200 arrives
    // as 0.25 and prints "n0.25".
    bool print (String& text, const Variant& value) override
    {
        text = String (normalized ? "n" : "");
        String number;
        value.toString (number);
        text.append (number);
        return true;
    }
    bool scan (Variant& value, const String& text) override
    {
        double number = 0.0;
        // A failed scan returns false, and the parameter then keeps its value, as "bad" shows
        // below.
        if (!text.getFloatValue (number))
            return false;
        value = Variant (number);
        return true;
    }

private:
    bool normalized;
};

TEST_F (Toggle, AFormatterPrintsAndScansPlainOrNormalisedValues)
{
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 200);
    watch (level);
    auto plain = makeAuto<TestFormatter> (false);
    level->setFormatter (plain);
    String text;
    level->toString (text, Variant (int32 (50)));
    EXPECT_EQ (utf8 (text), "50");
    level->fromString (String ("120"), true);
    EXPECT_EQ (valueOf (level), "120");
    level->fromString (String ("bad"), true);
    EXPECT_EQ (valueOf (level), "120");

    auto normalised = makeAuto<TestFormatter> (true);
    level->setFormatter (normalised);
    level->toString (text, Variant (int32 (50)));
    EXPECT_EQ (utf8 (text), "n0.25");
    // The normalised formatter makes the scanned 0.75 a fraction of 0..200, which gives 150.
    level->fromString (String ("0.75"), false);
    EXPECT_EQ (valueOf (level), "150");
    level->fromString (String ("nan"), false);
    EXPECT_EQ (valueOf (level), "150");
    // The log traces the steps in order. The first setFormatter gives changed:0. "120" with update
    // gives changed:120 and update:120, and "bad" gives nothing. The second formatter gives
    // changed:120, and "0.75" without update gives only changed:150.
    EXPECT_EQ (take (), (EventLog {"changed:0", "changed:120", "update:120", "changed:120", "changed:150"}));
}

TEST_F (Toggle, SignalThroughTheParameterArrivesLaterButEditsAtOnce)
{
    watch (toggle);
    AutoPtr<Message> message = makeAuto<Message> (CString ("hello"), Variant (int32 (4)));
    toggle->signal (*message);
    message.release ();
    // The signal is queued, and nothing is logged until the handler is flushed.
    EXPECT_TRUE (log.empty ());
    GetSignalHandler ()->flush ();
    EXPECT_EQ (take (), EventLog {"hello"});

    toggle->beginEdit ();
    toggle->endEdit ();
    // Each edit boundary yields two entries, the "edit:" one logged first, and begin comes before
    // end.
    EXPECT_EQ (take (), (EventLog {"edit:begin", "beginEdit", "edit:end", "endEdit"}));
}

TEST_F (Toggle, TellsItsObserversWhenItIsDestroyed)
{
    watch (toggle);
    toggle.release ();
    EXPECT_EQ (take (), EventLog {"destroyed"});
}

TEST_F (Toggle, AnObserverDroppingTheLastReferenceStillLetsTheControllerBeTold)
{
    struct Dropper : public RecordingObserver
    {
        using RecordingObserver::RecordingObserver;
        AutoPtr<Parameter> held;
        void notify (ISubject* subject, IMessage& message) override
        {
            RecordingObserver::notify (subject, message);
            if (isMessage (message, "changed"))
                held.release ();
        }
    };
    auto dropper = makeAuto<Dropper> (log);
    // detach takes the pointer out of the fixture's AutoPtr, and adopt gives that reference to the
    // dropper. The dropper therefore owns the only reference.
    Parameter* parameter = toggle.detach ();
    dropper->held = adopt (parameter);
    parameter->connect (controller, 1);
    parameter->addObserver (dropper);
    parameter->setValue (Variant (int32 (1)), true);
    // "destroyed" comes last, so the parameter stays alive to tell the controller "update:1" even
    // after the observer dropped it during "changed".
    EXPECT_EQ (take (), (EventLog {"changed:1", "update:1", "destroyed"}));
}

// Records which parameter asked and answers with its own Object, so a test can check both the
// question and the reply.
class Resolver : public Unknown, public IParamResolver
{
public:
    AutoPtr<Object> answer = makeAuto<Object> ();
    IParameter* asked = nullptr;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IParamResolver> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    IUnknown* resolveParameter (IParameter* parameter) override
    {
        asked = parameter;
        return answer->asUnknown ();
    }
};

// A controller that is a resolver itself, or that offers one as its extension "Resolver".
class ResolvingController : public RecordingController, public IExtensible
{
public:
    ResolvingController (EventLog& log, bool direct) : RecordingController (log), direct (direct) {}
    AutoPtr<Resolver> resolver = makeAuto<Resolver> ();

    tresult queryInterface (UIDRef iid, void** object) override
    {
        // In direct mode the query is forwarded, so the caller receives the resolver's interface
        // rather than one on the controller.
        if (direct && iid == IParamResolver::iid)
            return resolver->queryInterface (iid, object);
        if (!direct && answerInterface<IExtensible> (this, iid, object))
            return kResultOk;
        return RecordingController::queryInterface (iid, object);
    }
    uint32 retain () override { return RecordingController::retain (); }
    uint32 release () override { return RecordingController::release (); }
    IUnknown* getExtension (const CString& name) override
    {
        // Only the name "Resolver" yields an extension; any other name gives null.
        return name == "Resolver" ? static_cast<IParamResolver*> (resolver) : nullptr;
    }

private:
    bool direct;
};

TEST_F (Toggle, ResolvesThroughTheControllerOrItsResolverExtension)
{
    EXPECT_EQ (toggle->resolveTarget (), nullptr);
    toggle->connect (controller, 1);
    // A connected controller that is neither a resolver nor extensible still yields null.
    EXPECT_EQ (toggle->resolveTarget (), nullptr);
    for (bool direct : {true, false})
    {
        SCOPED_TRACE (direct ? "the controller" : "its extension");
        auto resolving = makeAuto<ResolvingController> (log, direct);
        // Each connect replaces the previous controller, so the two rows test the direct and
        // extension paths separately.
        toggle->connect (resolving, 1);
        EXPECT_EQ (toggle->resolveTarget (), resolving->resolver->answer->asUnknown ());
        EXPECT_EQ (resolving->resolver->asked, static_cast<IParameter*> (toggle));
        // Counts of 1 show that connecting and resolving leave no extra reference on the
        // controller or on its resolver.
        EXPECT_EQ (countOf (static_cast<IParamObserver*> (resolving)), 1u);
        EXPECT_EQ (countOf (static_cast<IParamResolver*> (resolving->resolver)), 1u);
    }
}

TEST_F (Toggle, ScriptPropertiesReadAndWriteThroughTheParameter)
{
    watch (toggle);
    Variant value;
    ASSERT_TRUE (toggle->getProperty (value, "name"));
    EXPECT_EQ (textOf (value), "power");
    // Unlike setValue, which stores 0 for a text "1", the "value" property reads the text as a
    // number. It passes update false, so only "changed:1" appears.
    ASSERT_TRUE (toggle->setProperty ("value", Variant (String ("1"), true)));
    EXPECT_EQ (valueOf (toggle), "1");
    EXPECT_EQ (take (), EventLog {"changed:1"});     // update false

    const char* numeric[][2] = {{"type", "0"}, {"value", "1"}, {"min", "0"}, {"max", "1"}, {"default", "0"},
                                {"string", "1"}, {"enabled", "1"}, {"signalAlways", "0"}};
    for (auto& row : numeric)
    {
        SCOPED_TRACE (row[0]);
        ASSERT_TRUE (toggle->getProperty (value, row[0]));
        EXPECT_EQ (textOf (value), row[1]);
    }

    // A double is truncated, so 0.9 disables. Below, any non-zero integer such as 7 sets
    // kSignalAlways.
    toggle->setProperty ("enabled", Variant (0.9));          // truncated to 0
    EXPECT_FALSE (toggle->isEnabled ());
    toggle->setProperty ("signalAlways", Variant (int32 (7)));
    EXPECT_TRUE (toggle->getState (IParameter::kSignalAlways));
    toggle->setProperty ("string", Variant (String ("0"), true));
    EXPECT_EQ (valueOf (toggle), "0");
    // A non-text name is not refused: it leaves the name empty.
    toggle->setProperty ("name", Variant (int32 (5)));
    EXPECT_TRUE (toggle->getName ().isEmpty ());
    EXPECT_FALSE (toggle->getProperty (value, "colour"));
    // "type" can be read but not written, so the set reports failure.
    EXPECT_FALSE (toggle->setProperty ("type", Variant (int32 (2))));
}

TEST_F (Toggle, ScriptMethodsTakeAnOptionalUpdateFlag)
{
    AutoPtr<IntParam> level = makeAuto<IntParam> (0, 100);
    watch (level);
    Variant result;
    auto call = [&] (Parameter* target, const char* method, const Variant& a = Variant (), const Variant& b = Variant ())
    {
        Message message (CString (method), a, b);
        return target->invokeMethod (result, message);
    };
    // The second argument is the update flag. When it is absent or 0, only the observer hears
    // "changed". When it is 1 or 1.0, the controller also gets "update", as the expected log
    // shows.
    EXPECT_TRUE (call (level, "setValue", Variant (String ("42"), true)));
    EXPECT_TRUE (call (level, "setValue", Variant (int32 (43)), Variant (1.0)));
    EXPECT_TRUE (call (level, "fromString", Variant (String ("44"), true), Variant (int32 (0))));
    EXPECT_TRUE (call (level, "setNormalized", Variant (int32 (0)), Variant (int32 (1))));
    EXPECT_EQ (take (), (EventLog {"changed:42", "changed:43", "update:43", "changed:44", "changed:0", "update:0"}));

    level->setValue (Variant (int32 (25)), false);
    ASSERT_TRUE (call (level, "getNormalized"));
    // getNormalized returns a float variant: 25 of 0..100 is 0.25.
    EXPECT_DOUBLE_EQ (result.getFloat (), 0.25);

    level->setFormatter (makeAuto<TestFormatter> (false));
    // Passing an object that is not a formatter still succeeds, but it clears the formatter set
    // just before.
    EXPECT_TRUE (call (level, "setFormatter", Variant (level->asUnknown ())));   // not a formatter
    EXPECT_EQ (level->getFormatter (), nullptr);

    const struct
    {
        Parameter* target;
        const char* className;
        int64 expected;
    } typeCases[] = {{level, "IntParam", 1}, {level, "Parameter", 1}, {level, "Object", 1}, {toggle, "IntParam", 0},
                     {level, "FloatParam", 0}, {level, "NoSuchClass", 0}};
    // isType matches the class and its bases by name, so an IntParam is also a Parameter and an
    // Object. Unknown names and sibling classes give 0.
    for (auto& c : typeCases)
    {
        SCOPED_TRACE (c.className);
        ASSERT_TRUE (call (c.target, "isType", Variant (String (c.className), true)));
        EXPECT_EQ (result.getInt (), c.expected);
    }
    EXPECT_FALSE (call (level, "noSuchMethod"));
}

// Values from remote clients, scripts and files: a NaN changes nothing; everything else saturates.
TEST_F (Toggle, ANaNChangesNothingInAnyNumericKind)
{
    // Two items, so that the list holds 1 and a NaN read as 0 would show.
    AutoPtr<ListParam> list = makeAuto<ListParam> ();
    // The appended strings become items 0 and 1, so the value 1 selects "second".
    list->appendString (String ("first"), -1);
    list->appendString (String ("second"), -1);
    AutoPtr<Parameter> kinds[] = {makeAuto<Parameter> (), makeAuto<IntParam> (0, 10), list,
                                  makeAuto<ScrollParam> (100), makeAuto<FloatParam> (0.0, 10.0)};
    for (auto& parameter : kinds)
    {
        SCOPED_TRACE (parameter->myClass ().getRawClassName ());
        parameter->setValue (Variant (int32 (1)), false);
        const Variant before = parameter->getValue ();
        // If the valid form of 0 equalled the stored value, a NaN mistaken for 0 would go
        // unnoticed. The assertion rules that out for every kind.
        ASSERT_FALSE (before == parameter->makeValid (Variant (int32 (0))));   // a NaN read as 0 would show
        watch (parameter);

        // Six routes carry a NaN: setValue, setNormalized, fromString, the "value" property as a
        // number and as text, and the script method setNormalized. None may change the value or
        // log an event.
        parameter->setValue (Variant (kNaN), true);
        parameter->setNormalized (std::numeric_limits<float>::quiet_NaN (), true);
        parameter->fromString (String ("nan"), true);
        parameter->setProperty ("value", Variant (kNaN));
        parameter->setProperty ("value", Variant (String ("nan"), true));
        Message call (CString ("setNormalized"), Variant (kNaN), Variant (int32 (1)));
        Variant result;
        parameter->invokeMethod (result, call);

        // makeValid turns a NaN into the current value, not into zero or a range end.
        EXPECT_TRUE (parameter->makeValid (Variant (kNaN)) == before);
        EXPECT_TRUE (parameter->getValue () == before);
        EXPECT_EQ (take (), EventLog {});
    }
}

TEST_F (Toggle, HugeValuesReachTheEndsOfTheRange)
{
    struct Case
    {
        const char* name;
        Variant value;
        const char* stored;
    } const cases[] = {
        {"infinity", Variant (kInfinity), "10"},
        {"minus infinity", Variant (-kInfinity), "-10"},
        {"1e300", Variant (1e300), "10"},
        {"-1e300", Variant (-1e300), "-10"},
        {"2^40", Variant (int64 (1) << 40), "10"},
        {"-2^40", Variant (-(int64 (1) << 40)), "-10"},
        {"int64 minimum", Variant (INT64_MIN), "-10"},
        {"a decimal text beyond 32 bits", Variant (String ("99999999999"), true), "10"},
    };
    AutoPtr<IntParam> level = makeAuto<IntParam> (-10, 10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        level->setValue (Variant (int32 (0)), false);
        // The property route saturates every input at -10 or 10. This includes int64 values and a
        // decimal text too large for 32 bits.
        level->setProperty ("value", c.value);
        EXPECT_EQ (valueOf (level), c.stored);
    }

    // the whole 32-bit range: steps and normalised values are computed in 64 bits
    AutoPtr<IntParam> whole = makeAuto<IntParam> (INT32_MIN, INT32_MAX);
    // The range width, 2^32 - 1, does not fit in int32, and the expected precision is INT32_MAX.
    EXPECT_EQ (whole->getPrecision (), INT32_MAX);
    EXPECT_EQ (textOf (whole->normalizedToValue (1.f)), "2147483647");
    EXPECT_EQ (textOf (whole->normalizedToValue (0.f)), "-2147483648");
    // Normalised inputs above 1, including 1e30 and an infinity below, clamp to the top of the
    // range.
    EXPECT_EQ (textOf (whole->normalizedToValue (1e30f)), "2147483647");
    EXPECT_FLOAT_EQ (whole->valueToNormalized (Variant (int32 (INT32_MAX))), 1.f);
    whole->setNormalized (std::numeric_limits<float>::infinity (), false);
    EXPECT_EQ (valueOf (whole), "2147483647");

    AutoPtr<FloatParam> gain = makeAuto<FloatParam> (-1e300, 1e300);
    gain->setValue (Variant (1e300), false);
    // A double range of ±1e300 still stores 1e300 as the largest float, so the stored value is
    // limited to float range.
    EXPECT_EQ (gain->getValue ().getFloat (), double (std::numeric_limits<float>::max ()));
    // Even with that huge range, normalising must still produce a number.
    EXPECT_FALSE (std::isnan (gain->getNormalized ()));
}

} // namespace
} // namespace Tyx
