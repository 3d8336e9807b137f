/*
 * Describes the hardware each model number stands for and derives from it what the simulated
 * device reports. profileFor picks a model's row, or a generic console carrying the asked model
 * number; countOf, setupListsFor and channelName then give channel counts, sample rates, clock
 * sources, digital modes and channel labels from that profile alone. The strip and effects
 * parameter tables are indexed directly by parameter id, and describeStripParameter turns a strip
 * entry's presence bits into a catalogue record. A static_assert checks at compile time that every
 * profile fits the meter block.
 */
#include "Profile.h"

#include <cstdio>

namespace Veltaron::Simulator {

namespace {

// kModelOXU2 and kModelOXU2b carry identical rows, so both model numbers report the same name,
// suffix and channels.
constexpr ModelProfile kProfiles[] = {
    // model       name                A  S  D  F  O  EQ  suffix  alternate  high rates
    {kModelOX2, "Orvantix OX 2", 2, 2, 0, 2, 2, 4, "OX2", "OX", false},
    {kModelOX4, "Orvantix OX 4", 4, 2, 0, 2, 3, 4, "OX4", "OX", false},
    {kModelOX8, "Orvantix OX 8", 8, 2, 8, 2, 5, 4, "OX8", "OX", true},
    {kModelOXU, "Orvantix OXU", 2, 0, 0, 0, 1, 3, "OXU", "OXU", false},
    {kModelOXU2, "Orvantix OXU 2", 2, 2, 0, 1, 2, 4, "OXU2", "OXU", false},
    {kModelOXU2b, "Orvantix OXU 2", 2, 2, 0, 1, 2, 4, "OXU2", "OXU", false},
};

// Its model of 0 is never returned as is: profileFor overwrites it with the model number that was
// asked for.
constexpr ModelProfile kGenericProfile = {0, "Orvantix Console", 2, 0, 0, 0, 1, 4, "Console", "Console", false};

// The meter block has room for 18 physical inputs, 8 computer returns, 2 effects units and 9 stereo outputs.
constexpr bool fitsMeterBlock (const ModelProfile& p)
{
    // The first sum counts physical inputs only; OX 8 reaches exactly the limit, 8 + 2 + 8 = 18,
    // with 8 analog inputs, 2 effects units and 5 outputs.
    return p.analogInputs + p.spdifInputs + p.adatInputs <= 18 && p.analogInputs <= 8 && p.effectsUnits <= 2
           && p.outputs >= 1 && p.outputs <= 9;
}

constexpr bool allFitMeterBlock ()
{
    for (const auto& p : kProfiles)
        if (!fitsMeterBlock (p))
            return false;
    return fitsMeterBlock (kGenericProfile);
}

// A table edit that would overflow the meter block fails the build instead of showing up at run
// time.
static_assert (allFitMeterBlock ());

// Each mask names the channel kinds a strip parameter appears on; kProcessing, for example, covers
// inputs, computer returns, outputs and main but leaves out effects returns.
constexpr uint8_t kFullStrip = kOnInputs | kOnComputerReturns;
constexpr uint8_t kSends = kOnInputs | kOnComputerReturns | kOnEffectsReturns;
constexpr uint8_t kProcessing = kOnInputs | kOnComputerReturns | kOnOutputs | kOnMain;
constexpr uint8_t kEverywhere = kOnInputs | kOnComputerReturns | kOnEffectsReturns | kOnOutputs | kOnMain;

// Indexed by parameter id; the catalogue lists them in this order, so a catalogue index is its id.
constexpr StripParameter kStripParameters[kStripParameterCount] = {
    {"level", kEverywhere, 0.75f, 1, false},
    {"pan", kSends, 0.5f, 1, false},
    {"pan2", kFullStrip, 0.5f, 1, false},
    {"aux1", kSends, 0, 1, true},
    {"aux2", kSends, 0, 1, true},
    {"aux3", kSends, 0, 1, true},
    {"aux4", kSends, 0, 1, true},
    {"aux5", kSends, 0, 1, true},
    {"aux6", kSends, 0, 1, true},
    {"aux7", kSends, 0, 1, true},
    {"aux8", kSends, 0, 1, true},
    {"aux9", kSends, 0, 1, true},
    {"aux10", kSends, 0, 1, true},
    {"fxa", kFullStrip, 0, 1, true},
    {"fxb", kFullStrip, 0, 1, true},
    {"auxpan12", kSends, 0.5f, 1, false},
    {"auxpan34", kSends, 0.5f, 1, false},
    {"auxpan56", kSends, 0.5f, 1, false},
    {"auxpan78", kSends, 0.5f, 1, false},
    {"auxpan910", kSends, 0.5f, 1, false},
    {"fxpanab", kFullStrip, 0.5f, 1, false},
    {"hpf", kProcessing, 0, 1, true},
    {"eqlf", kProcessing, 0.2f, 1, true},
    {"eqlmf", kProcessing, 0.4f, 1, true},
    {"eqhmf", kProcessing, 0.6f, 1, true},
    {"eqhhf", kProcessing, 0.8f, 1, true},
    {"eqlQ", kProcessing, 0.5f, 1, true},
    {"eqlmQ", kProcessing, 0.5f, 1, true},
    {"eqhmQ", kProcessing, 0.5f, 1, true},
    {"eqhQ", kProcessing, 0.5f, 1, true},
    {"eqlg", kProcessing, 0.5f, 1, true},
    {"eqlmg", kProcessing, 0.5f, 1, true},
    {"eqhmg", kProcessing, 0.5f, 1, true},
    {"eqhg", kProcessing, 0.5f, 1, true},
    {"cthresh", kProcessing, 1, 1, true},
    {"cratio", kProcessing, 0, 1, true},
    {"cattack", kProcessing, 0.3f, 1, true},
    {"crel", kProcessing, 0.3f, 1, true},
    {"cgain", kProcessing, 0, 1, true},
    {"climthresh", kProcessing, 1, 1, true},
    {"gkeyfilter", kProcessing, 0, 1, true},
    {"gthresh", kProcessing, 0, 1, true},
    {"grange", kProcessing, 1, 1, true},
    {"gattack", kProcessing, 0.1f, 1, true},
    {"grel", kProcessing, 0.3f, 1, true},
    {"fw2am", kOnInputs, 0, 1, false},
    {"tp2am", kOnInputs, 0, 1, false},
    {"aa2am", kOnInputs, 0, 1, false},
    {"ab2am", kOnInputs, 0, 1, false},
    {"fxa2am", kOnInputs, 0, 1, false},
    {"fxb2am", kOnInputs, 0, 1, false},
    {"tb2am", kOnInputs, 0, 1, false},
    {"mute", kEverywhere, 0, 1, true},
    {"solo", kSends, 0, 1, true},
    {"link", kFullStrip, 0, 1, false},
    {"as1", kSends, 1, 1, false},
    {"as2", kSends, 1, 1, false},
    {"as3", kSends, 1, 1, false},
    {"as4", kSends, 1, 1, false},
    {"asm", kFullStrip, 0, 1, false},
    {"48v", kOnInputs, 0, 1, false},
    {"1394", kOnInputs, 0, 1, false},
    {"phz", kProcessing, 0, 1, true},
    {"pdsp", kProcessing, 0, 1, true},
    {"eqls", kProcessing, 1, 1, true},
    {"eqlmhq", kProcessing, 0, 1, true},
    {"eqhmhq", kProcessing, 0, 1, true},
    {"eqhs", kProcessing, 1, 1, true},
    {"eqOn", kProcessing, 0, 1, true},
    {"eqlOn", kProcessing, 1, 1, true},
    {"eqlmOn", kProcessing, 1, 1, true},
    {"eqhmdOn", kProcessing, 1, 1, true},
    {"eqhOn", kProcessing, 1, 1, true},
    {"cOn", kProcessing, 0, 1, true},
    {"cauto", kProcessing, 0, 1, true},
    {"csoft", kProcessing, 0, 1, true},
    {"cltOn", kProcessing, 0, 1, true},
    {"gkeyls", kProcessing, 0, 1, true},
    {"gexp", kProcessing, 0, 1, true},
    {"gOn", kProcessing, 0, 1, true},
    {"hpOn", kProcessing, 0, 1, true},
};

// Indexed by parameter id: the type on 1, the predelay on 5 and the three delay times on 6, 7 and 12, which the
// program shows in milliseconds.
constexpr const char* kEffectsParameters[kEffectsParameterCount] = {
    "fxenabled",        // 0
    "fxtype",           // 1
    "fxrevroomsize",    // 2
    "fxrevdamping",     // 3
    "fxrevwidth",       // 4
    "fxrevpredelay",    // 5
    "fxdelaytime",      // 6
    "fxdelaytimel",     // 7
    "fxdelayfeedback",  // 8
    "fxdelayfeedbackl", // 9
    "fxdelayfeedbackr", // 10
    "fxdelaydamping",   // 11
    "fxdelaytimer",     // 12
    "fxdelaydampingl",  // 13
    "fxdelaydampingr",  // 14
};

} // namespace

// Computer returns mirror the analog input count. Outputs leave out one pair, which is reported as
// the single main channel, so OX 8 with 5 outputs has 4 Output channels plus Main. Any other type
// counts 0, which makes channelName reject it.
int32_t ModelProfile::countOf (int32_t channelType) const
{
    switch (channelType)
    {
        case kChannelAnalogIn: return analogInputs;
        case kChannelSpdifIn: return spdifInputs;
        case kChannelAdatIn: return adatInputs;
        case kChannelComputerReturn: return analogInputs;
        case kChannelEffectsReturn: return effectsUnits;
        case kChannelOutput: return outputs - 1;
        case kChannelMain: return 1;
        default: return 0;
    }
}

// A linear search that returns the first row whose model matches.
ModelProfile profileFor (int32_t model)
{
    for (const auto& p : kProfiles)
        if (p.model == model)
            return p;
    ModelProfile generic = kGenericProfile;
    generic.model = model;
    return generic;
}

// Every model gets the four base rates, and highRates adds 176400 and 192000. Clock ids 1 to 3 and
// digital modes follow the input counts: OXU, with neither S/PDIF nor ADAT, gets only Internal and
// no digital modes, while OX 8 gets six rates, three clocks and the three ADAT-port modes.
SetupLists setupListsFor (const ModelProfile& profile)
{
    SetupLists lists;
    lists.sampleRates = {44100, 48000, 88200, 96000};
    if (profile.highRates)
    {
        lists.sampleRates.push_back (176400);
        lists.sampleRates.push_back (192000);
    }
    lists.clockSources = {{1, "Internal"}};
    if (profile.spdifInputs > 0)
        lists.clockSources.push_back ({2, "S/PDIF"});
    if (profile.adatInputs > 0)
        lists.clockSources.push_back ({3, "ADAT"});
    // An ADAT port can also carry S/MUX or optical S/PDIF.
    if (profile.adatInputs > 0)
        lists.digitalModes = {{1, "ADAT"}, {2, "S/MUX"}, {3, "Optical S/PDIF"}};
    else if (profile.spdifInputs > 0)
        lists.digitalModes = {{1, "Coaxial S/PDIF"}};
    return lists;
}

// id must lie in 0 to kStripParameterCount - 1, since the array is indexed without a check.
const StripParameter& stripParameter (int32_t id)
{
    return kStripParameters[id];
}

// id must lie in 0 to kEffectsParameterCount - 1, for the same direct indexing.
const char* effectsParameterName (int32_t id)
{
    return kEffectsParameters[id];
}

// nameAddress holds the address of the table's string literal, which has static storage, so the
// address stays valid for as long as the program runs. Each presence bit becomes a separate 0 or 1
// field.
void describeStripParameter (int32_t id, ParamCatalogRecord& entry)
{
    const StripParameter& parameter = stripParameter (id);
    entry.paramID = static_cast<uint16_t> (id);
    entry.nameAddress = reinterpret_cast<uintptr_t> (parameter.name);
    entry.onInputs = parameter.presence & kOnInputs ? 1 : 0;
    entry.onOutputs = parameter.presence & kOnOutputs ? 1 : 0;
    entry.onComputerReturns = parameter.presence & kOnComputerReturns ? 1 : 0;
    entry.onEffectsReturns = parameter.presence & kOnEffectsReturns ? 1 : 0;
    entry.onMain = parameter.presence & kOnMain ? 1 : 0;
}

// number is zero-based and is checked against countOf before anything is written, so an
// out-of-range number or an unknown type returns false and leaves name untouched.
bool channelName (const ModelProfile& profile, int32_t channelType, int32_t number, char (&name)[256])
{
    if (number < 0 || number >= profile.countOf (channelType))
        return false;
    switch (channelType)
    {
        case kChannelAnalogIn: std::snprintf (name, sizeof (name), "Analog %d", number + 1); break;
        case kChannelSpdifIn:
            // Only a pair of S/PDIF inputs is labelled L and R; any other count is numbered from
            // 1.
            if (profile.spdifInputs == 2)
                std::snprintf (name, sizeof (name), "S/PDIF %c", number == 0 ? 'L' : 'R');
            else
                std::snprintf (name, sizeof (name), "S/PDIF %d", number + 1);
            break;
        case kChannelAdatIn: std::snprintf (name, sizeof (name), "ADAT %d", number + 1); break;
        case kChannelComputerReturn: std::snprintf (name, sizeof (name), "DAW %d", number + 1); break;
        // Units are lettered from A, so number 1 gives "FX B".
        case kChannelEffectsReturn: std::snprintf (name, sizeof (name), "FX %c", 'A' + number); break;
        // Output pairs are numbered from 3: number 0 gives "Output 3-4" and number 1 gives "Output
        // 5-6".
        case kChannelOutput: std::snprintf (name, sizeof (name), "Output %d-%d", 2 * number + 3, 2 * number + 4); break;
        case kChannelMain: std::snprintf (name, sizeof (name), "Main"); break;
        default: return false;
    }
    return true;
}

} // namespace Veltaron::Simulator
