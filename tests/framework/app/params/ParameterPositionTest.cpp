/*
 * Tests setParameterPosition and getParameterPosition, which map between a control position in
 * 0..1 and a parameter's value through an optional curve and the centred and reversed state bits;
 * the curve classes are also tested on their own. Hand-picked cases come first. The PositionTable
 * suite then runs position_table.py once with python3 through popen, keeps its output as rows of
 * words keyed by their first word, and compares values and positions exactly with the script's
 * results. When the script cannot run, the table is empty and each table test fails its row-count
 * assertion.
 */
#include "ParamTestSupport.h"

#include "app/params/FloatParam.h"
#include "app/params/IntParam.h"
#include "app/params/ParamCurve.h"
#include "app/params/ParameterPosition.h"
#include "support/TreeFolders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

namespace Tyx {
namespace {

using namespace Testing;

constexpr double kPositionInfinity = std::numeric_limits<double>::infinity ();

// Names other than the three curves, such as "none", give an empty pointer, so the parameter gets
// no curve and maps linearly.
AutoPtr<IParamCurve> makeCurve (const std::string& name)
{
    if (name == "concave")
        return makeAuto<ConcaveCurve> ();
    if (name == "convex")
        return makeAuto<ConvexCurve> ();
    if (name == "straight")
        return makeAuto<StraightCurve> ();
    return AutoPtr<IParamCurve> ();
}

/// A float parameter 0..1 with the state bits and the curve: its normalised value is its value.
AutoPtr<FloatParam> makeUnit (uint32 state, const std::string& curve)
{
    AutoPtr<FloatParam> parameter = makeAuto<FloatParam> (0.0, 1.0);
    parameter->setState (state, true);
    parameter->setCurve (makeCurve (curve));
    return parameter;
}

TEST (ParameterPosition, SetsThroughCurveCentreAndReversal)
{
    // Expected values worked through: reversed 0.25 gives 1 - 0.25 = 0.75; concave maps 0.5 to
    // 0.25. Centred with concave, 0.75 lies halfway up the upper half, and the curve gives a
    // quarter of that half, so 0.5 + 0.25 × 0.5 = 0.625; 0.25 mirrors it to 0.375. Positions
    // outside 0..1 are clamped.
    const struct
    {
        const char* name;
        uint32 state;
        const char* curve;
        double position;
        float normalized;
    } cases[] = {
        {"plain", 0, "none", 0.25, 0.25f},
        {"reversed", IParameter::kReversed, "none", 0.25, 0.75f},
        {"concave", 0, "concave", 0.5, 0.25f},
        {"centred middle", IParameter::kCentered, "none", 0.5, 0.5f},
        {"centred bottom", IParameter::kCentered, "none", 0.0, 0.f},
        {"centred top", IParameter::kCentered, "none", 1.0, 1.f},
        {"centred reversed bottom", IParameter::kCentered | IParameter::kReversed, "none", 0.0, 1.f},
        {"centred concave above", IParameter::kCentered, "concave", 0.75, 0.625f},
        {"centred concave below", IParameter::kCentered, "concave", 0.25, 0.375f},
        {"below 0 is 0", 0, "none", -3.0, 0.f},
        {"above 1 is 1", 0, "none", 7.5, 1.f},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<FloatParam> parameter = makeUnit (c.state, c.curve);
        // Every case starts from 0.4, so a position that maps to 0 or 1 still has to change the
        // value.
        parameter->setValue (Variant (0.4), false);
        setParameterPosition (parameter, false, c.position);
        EXPECT_EQ (parameter->getNormalized (), c.normalized);
    }
}

TEST (ParameterPosition, ReadsThroughCurveCentreAndReversal)
{
    const struct
    {
        const char* name;
        uint32 state;
        double normalized;
        double position;
    } cases[] = {
        {"centred middle", IParameter::kCentered, 0.5, 0.5},
        {"centred bottom", IParameter::kCentered, 0.0, 0.0},
        {"centred three quarters", IParameter::kCentered, 0.75, 0.75},
        {"reversed", IParameter::kReversed, 0.25, 0.75},
        {"centred and reversed top", IParameter::kCentered | IParameter::kReversed, 1.0, 0.0},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<FloatParam> parameter = makeUnit (c.state, "none");
        parameter->setValue (Variant (c.normalized), false);
        // Reading inverts setting: reversed 0.25 reads as 0.75, and centred plus reversed at the
        // top reads as 0.
        EXPECT_EQ (getParameterPosition (parameter), c.position);
    }
    // With no parameter the position reads as 0.
    EXPECT_EQ (getParameterPosition (nullptr), 0.0);
}

TEST (ParameterPosition, IgnoresNoParameterAndPositionsThatAreNotFinite)
{
    setParameterPosition (nullptr, true, 0.5);
    EventLog log;
    auto controller = makeAuto<RecordingController> (log);
    AutoPtr<FloatParam> parameter = makeUnit (0, "none");
    parameter->setValue (Variant (0.5), false);
    parameter->connect (controller, 1);
    for (double position : {std::numeric_limits<double>::quiet_NaN (), kPositionInfinity, -kPositionInfinity})
        setParameterPosition (parameter, true, position);
    EXPECT_EQ (parameter->getValue ().getFloat (), 0.5);
    EXPECT_TRUE (log.empty ());
    setParameterPosition (parameter, true, 1.0);
    EXPECT_EQ (log, EventLog {"update:1"});
}

// Every value a numeric kind can hold maps to a position in 0..1, also one outside its range.
TEST (ParameterPosition, IsAlwaysInsideZeroToOne)
{
    const struct
    {
        const char* name;
        std::function<AutoPtr<Parameter> ()> make;
    } cases[] = {
        {"a minimum above the maximum", [] {
             AutoPtr<IntParam> p = makeAuto<IntParam> (0, 10);
             p->setValue (Variant (int32 (10)), false);
             // Raising the minimum past both the value and the maximum leaves an inverted range.
             p->setMin (Variant (int32 (20)));
             return AutoPtr<Parameter> (std::move (p));
         }},
        {"an infinite range", [] {
             AutoPtr<FloatParam> p = makeAuto<FloatParam> (-kPositionInfinity, kPositionInfinity);
             p->setValue (Variant (3.0), false);
             return AutoPtr<Parameter> (std::move (p));
         }},
        {"a huge float range", [] {
             AutoPtr<FloatParam> p = makeAuto<FloatParam> (-1e300, 1e300);
             p->setValue (Variant (1e300), false);
             return AutoPtr<Parameter> (std::move (p));
         }},
        {"a tiny float range", [] {
             AutoPtr<FloatParam> p = makeAuto<FloatParam> (0.0, 1e-300);
             // The maximum is raised to 1.0 before the value is set and lowered after, leaving a
             // value of 1.0 against a range of only ±1e-300.
             p->setMax (Variant (1.0));
             p->setValue (Variant (1.0), false);
             p->setMax (Variant (1e-300));
             p->setMin (Variant (-1e-300));
             return AutoPtr<Parameter> (std::move (p));
         }},
        {"the whole integer range", [] {
             // The span INT32_MAX - INT32_MIN does not fit in 32 bits.
             AutoPtr<IntParam> p = makeAuto<IntParam> (INT32_MIN, INT32_MAX);
             p->setValue (Variant (int32 (INT32_MAX)), false);
             return AutoPtr<Parameter> (std::move (p));
         }},
    };
    // Each kind runs under every combination of the state bits 0x8 and 0x10 and with no curve,
    // concave and convex: 5 × 4 × 3 = 60 runs.
    for (auto& c : cases)
        for (uint32 state : {0u, 0x8u, 0x10u, 0x18u})
            for (const char* curve : {"none", "concave", "convex"})
            {
                SCOPED_TRACE (std::string (c.name) + ", state " + std::to_string (state) + ", " + curve);
                AutoPtr<Parameter> parameter = c.make ();
                parameter->setState (state, true);
                parameter->setCurve (makeCurve (curve));
                const double position = getParameterPosition (parameter);
                EXPECT_TRUE (position >= 0.0 && position <= 1.0) << position;
            }
}

TEST (ParameterPosition, CurveDefaultsAndTicks)
{
    AutoPtr<ConcaveCurve> concave = makeAuto<ConcaveCurve> ();
    // applyDelta results are clamped to 0..1, as the first two checks show; inside the range the
    // third yields 0.4.
    EXPECT_EQ (concave->applyDelta (0.2, 0.5, 0.9), 1.0);
    EXPECT_EQ (concave->applyDelta (0.5, 0.2, 0.1), 0.0);
    EXPECT_DOUBLE_EQ (concave->applyDelta (0.5, 0.6, 0.3), 0.4);
    for (int32 level : {1, 2, 3})
        EXPECT_EQ (concave->countTicks (level), 0) << level;
    EXPECT_EQ (concave->getTickPosition (1, 0), 0.f);

    AutoPtr<StraightCurve> straight = makeAuto<StraightCurve> ();
    // A straight curve has two ticks at level 1, at 0 and 1, and none deeper; clone keeps both the
    // class and the ticks.
    EXPECT_EQ (straight->countTicks (1), 2);
    EXPECT_EQ (straight->countTicks (2), 0);
    EXPECT_EQ (straight->countTicks (3), 0);
    EXPECT_EQ (straight->getTickPosition (1, 0), 0.f);
    EXPECT_EQ (straight->getTickPosition (1, 1), 1.f);
    AutoPtr<Object> copy = adopt (straight->clone ());
    ASSERT_TRUE (copy->isClass (StraightCurve::metaClass));
    EXPECT_EQ (static_cast<StraightCurve*> (copy.get ())->countTicks (1), 2);

    // the power function's rules, unclamped
    EXPECT_FALSE (std::signbit (concave->valueToPosition (-0.0)));
    EXPECT_EQ (concave->valueToPosition (-kPositionInfinity), kPositionInfinity);
    EXPECT_TRUE (std::isnan (concave->valueToPosition (-1.0)));
    AutoPtr<ConvexCurve> convex = makeAuto<ConvexCurve> ();
    // Convex maps position 0.5 to value 0.75 and back, the mirror of concave's 0.5 to 0.25.
    EXPECT_EQ (convex->positionToValue (0.5), 0.75);
    EXPECT_EQ (convex->valueToPosition (0.75), 0.5);

    void* found = nullptr;
    ASSERT_EQ (convex->queryInterface (IParamCurve::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<IParamCurve*> (convex));
    // queryInterface hands back a retained pointer, released here to balance it.
    static_cast<IParamCurve*> (found)->release ();
}

//------------------------------------------------------------------------------------------------------------------
// Against the table of position_table.py
//------------------------------------------------------------------------------------------------------------------

/// The script's output, one line a vector of words; empty when python3 could not run it.
std::vector<std::vector<std::string>> readTable ()
{
    // The script is run from the source tree, with its path quoted for the shell.
    const std::string command = std::string ("python3 '") + Tyx::Testing::sourceFolder () + "/tests/framework/app/params/position_table.py'";
    std::vector<std::vector<std::string>> rows;
    FILE* pipe = popen (command.c_str (), "r");
    if (!pipe)
        return rows;
    char line[512];
    // fgets reads at most 511 characters at a time, so a longer line would be split into two rows.
    while (std::fgets (line, sizeof (line), pipe))
    {
        std::istringstream words (line);
        std::vector<std::string> row;
        for (std::string word; words >> word;)
            row.push_back (word);
        rows.push_back (row);
    }
    // A nonzero exit status discards everything read, so a partly written table is never compared.
    return pclose (pipe) == 0 ? rows : std::vector<std::vector<std::string>> ();
}

// strtod reads decimal and also hexadecimal floating text such as 0x1.8p-1, which carries the
// script's values exactly; unreadable text gives 0.
double hexNumber (const std::string& text)
{
    return std::strtod (text.c_str (), nullptr);
}

class PositionTable : public ::testing::Test
{
protected:
    // The script runs once for the whole suite, and every test filters the same stored table.
    static void SetUpTestSuite () { table = readTable (); }

    // Keeps the rows whose first word is the kind; blank lines give empty rows and are skipped.
    static std::vector<std::vector<std::string>> rowsOf (const char* kind)
    {
        std::vector<std::vector<std::string>> rows;
        for (auto& row : table)
            if (!row.empty () && row[0] == kind)
                rows.push_back (row);
        return rows;
    }

    static inline std::vector<std::vector<std::string>> table;
};

TEST_F (PositionTable, BothDirectionsForEveryStateAndCurve)
{
    auto rows = rowsOf ("map");
    // 4 states × 4 curves × 65 positions, 0/64 through 64/64. The columns are state, curve,
    // position numerator, expected value and expected read-back position.
    ASSERT_EQ (rows.size (), 4u * 4u * 65u) << "python3 position_table.py did not run";
    for (auto& row : rows)
    {
        SCOPED_TRACE ("state " + row[1] + ", " + row[2] + ", position " + row[3] + "/64");
        AutoPtr<FloatParam> parameter = makeUnit (uint32 (std::stoul (row[1])), row[2]);
        // Dividing by 64 is exact in double, so the position matches the script's bit for bit.
        setParameterPosition (parameter, false, std::stoi (row[3]) / 64.0);
        EXPECT_EQ (parameter->getValue ().getFloat (), hexNumber (row[4]));
        EXPECT_EQ (getParameterPosition (parameter), hexNumber (row[5]));
    }
}

TEST_F (PositionTable, AFloatParameterComesBackToItsPosition)
{
    auto rows = rowsOf ("trip");
    // 4 curves × 65 positions over a range of -60..6; each row gives the curve, the position
    // numerator, and the expected value and read-back position.
    ASSERT_EQ (rows.size (), 4u * 65u) << "python3 position_table.py did not run";
    for (auto& row : rows)
    {
        SCOPED_TRACE (row[1] + ", position " + row[2] + "/64");
        AutoPtr<FloatParam> parameter = makeAuto<FloatParam> (-60.0, 6.0);
        parameter->setCurve (makeCurve (row[1]));
        const double position = std::stoi (row[2]) / 64.0;
        setParameterPosition (parameter, false, position);
        EXPECT_EQ (parameter->getValue ().getFloat (), hexNumber (row[3]));
        EXPECT_EQ (getParameterPosition (parameter), hexNumber (row[4]));
        // Beyond matching the script, the read-back has to land within 1e-3 of the position that
        // was set.
        EXPECT_NEAR (getParameterPosition (parameter), position, 1e-3);
    }
}

TEST_F (PositionTable, StepsMoveThePositionByOnePrecisionStepThroughTheCurve)
{
    auto rows = rowsOf ("step");
    // 210 steps on one parameter, each applied to the value the previous step left; row[1] says up
    // or down.
    ASSERT_EQ (rows.size (), 2u * 105u) << "python3 position_table.py did not run";
    EventLog log;
    auto controller = makeAuto<RecordingController> (log);
    AutoPtr<FloatParam> parameter = makeAuto<FloatParam> (0.0, 100.0);
    parameter->setCurve (makeAuto<ConcaveCurve> ());
    parameter->connect (controller, 1);
    for (auto& row : rows)
    {
        SCOPED_TRACE (row[1] + " " + row[2]);
        if (row[1] == "up")
            parameter->increment ();
        else
            parameter->decrement ();
        EXPECT_EQ (parameter->getValue ().getFloat (), hexNumber (row[3]));
        EXPECT_EQ (getParameterPosition (parameter), hexNumber (row[4]));
    }
    // every change reached the controller; at the ends nothing happens
    auto changes = rowsOf ("changes");
    ASSERT_EQ (changes.size (), 1u);
    // The script's single changes row gives how many steps moved the value; steps at an end move
    // nothing and log nothing, so the log size must equal that number.
    EXPECT_EQ (log.size (), std::stoul (changes[0][1]));
}

} // namespace
} // namespace Tyx
