/*
 * Holds one constant row for every channel parameter id 0 to 80, indexed directly by id, and
 * builds value formatters from those rows. find checks the id with isChannelParam before indexing,
 * so it and createFormatter return null for ids outside the table instead of reading past it.
 * createFormatter turns a row's FormatterKind into a new formatter object, picking a variant by
 * the device's model code for two kinds and passing the EQ frequency formatter its column and the
 * device's band count. Row n describes id n, so inserting or moving a row shifts the name,
 * formatter and flags of every later id.
 */
#include "controlpanel/mixer/strips/ChannelParamTable.h"

#include "controlpanel/app/shared/MediaFormatters.h"
#include "controlpanel/mixer/numerics/StripFormatters.h"
#include "veltaron/DeviceInterface.h"

using Tyx::AutoPtr;
using Tyx::IFormatter;
using Tyx::int32;
using Tyx::makeAuto;
using namespace Veltaron;

namespace {

using Kind = ChannelParamTable::FormatterKind;
using Mirror = ChannelParamTable::Mirror;

// Sized kLastID + 1 = 81, so ids 0..80 each have a row, and the list holds exactly 81; a shorter
// list would still compile and leave the trailing rows zero-filled (null name, kNone, no flags,
// kIfLinkable). Columns are name, formatter kind, fader curve, centred, mirror. Fader curves go to
// level, aux1 to aux10, fxa and fxb; centred rows are pan, pan2 and the five aux pans; only level
// mirrors always, and pan plus the aux pans (ids 15 to 19) mirror inverted.
constexpr ChannelParamTable::Entry kEntries[ChannelParamTable::kLastID + 1] = {
    {"level", Kind::kFaderGain, true, false, Mirror::kAlways},
    {"pan", Kind::kStereoPan, false, true, Mirror::kInverted},
    {"pan2", Kind::kNone, false, true, Mirror::kIfLinkable},
    {"aux1", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux2", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux3", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux4", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux5", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux6", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux7", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux8", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux9", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"aux10", Kind::kGain, true, false, Mirror::kIfLinkable},
    {"fxa", Kind::kNone, true, false, Mirror::kIfLinkable},
    {"fxb", Kind::kNone, true, false, Mirror::kIfLinkable},
    {"auxpan12", Kind::kNone, false, true, Mirror::kInverted},
    {"auxpan34", Kind::kNone, false, true, Mirror::kInverted},
    {"auxpan56", Kind::kNone, false, true, Mirror::kInverted},
    {"auxpan78", Kind::kNone, false, true, Mirror::kInverted},
    {"auxpan910", Kind::kNone, false, true, Mirror::kInverted},
    {"fxpanab", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"hpf", Kind::kHPF, false, false, Mirror::kIfLinkable},
    {"eqlf", Kind::kEQFreq, false, false, Mirror::kIfLinkable},
    {"eqlmf", Kind::kEQFreq, false, false, Mirror::kIfLinkable},
    {"eqhmf", Kind::kEQFreq, false, false, Mirror::kIfLinkable},
    {"eqhhf", Kind::kEQFreq, false, false, Mirror::kIfLinkable},
    {"eqlQ", Kind::kEQQ, false, false, Mirror::kIfLinkable},
    {"eqlmQ", Kind::kEQQ, false, false, Mirror::kIfLinkable},
    {"eqhmQ", Kind::kEQQ, false, false, Mirror::kIfLinkable},
    {"eqhQ", Kind::kEQQ, false, false, Mirror::kIfLinkable},
    {"eqlg", Kind::kEQGain, false, false, Mirror::kIfLinkable},
    {"eqlmg", Kind::kEQGain, false, false, Mirror::kIfLinkable},
    {"eqhmg", Kind::kEQGain, false, false, Mirror::kIfLinkable},
    {"eqhg", Kind::kEQGain, false, false, Mirror::kIfLinkable},
    {"cthresh", Kind::kCompThresh, false, false, Mirror::kIfLinkable},
    {"cratio", Kind::kCompRatio, false, false, Mirror::kIfLinkable},
    {"cattack", Kind::kCompAttack, false, false, Mirror::kIfLinkable},
    {"crel", Kind::kCompRelease, false, false, Mirror::kIfLinkable},
    {"cgain", Kind::kCompGain, false, false, Mirror::kIfLinkable},
    {"climthresh", Kind::kLimThresh, false, false, Mirror::kIfLinkable},
    {"gkeyfilter", Kind::kGateKeyFltr, false, false, Mirror::kIfLinkable},
    {"gthresh", Kind::kGateThresh, false, false, Mirror::kIfLinkable},
    {"grange", Kind::kGateRange, false, false, Mirror::kIfLinkable},
    {"gattack", Kind::kGateAttack, false, false, Mirror::kIfLinkable},
    {"grel", Kind::kGateRelease, false, false, Mirror::kIfLinkable},
    {"fw2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"tp2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"aa2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"ab2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"fxa2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"fxb2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"tb2am", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"mute", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"solo", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"link", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"as1", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"as2", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"as3", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"as4", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"asm", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"48v", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"1394", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"phz", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"pdsp", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqls", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqlmhq", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqhmhq", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqhs", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqlOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqlmOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqhmdOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"eqhOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"cOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"cauto", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"csoft", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"cltOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"gkeyls", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"gexp", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"gOn", Kind::kNone, false, false, Mirror::kIfLinkable},
    {"hpOn", Kind::kNone, false, false, Mirror::kIfLinkable},
};

} // namespace

// The pointer goes into the static table and stays valid for the program's lifetime; negative ids
// and ids above 80 give null without touching the array.
const ChannelParamTable::Entry* ChannelParamTable::find (int32 id)
{
    return isChannelParam (id) ? &kEntries[id] : nullptr;
}

// Each call makes a fresh formatter held by the returned AutoPtr; unknown ids and kNone rows both
// give an empty pointer, so callers must test the result.
AutoPtr<IFormatter> ChannelParamTable::createFormatter (int32 id, int32 modelCode, int32 eqBandCount)
{
    const Entry* entry = find (id);
    if (!entry)
        return {};
    switch (entry->formatter)
    {
    // Rows marked kNone, such as pan2, the aux pans and all the switches from id 45 up, get no
    // formatter, just like ids outside the table.
    case Kind::kNone:
        return {};
    case Kind::kFaderGain:
        return makeAuto<Media::Format::FaderGain> ();
    case Kind::kStereoPan:
        return makeAuto<Media::Format::StereoPan> ();
    case Kind::kGain:
        return makeAuto<Media::Format::Gain> ();
    case Kind::kHPF:
        // Model codes kModelConsole19 and kModelOX2 through kModelOX8 get the 16M high-pass
        // variant; the range test needs the OX codes to be consecutive values, and every other
        // code falls back to HPFFormatter.
        if (modelCode == kModelConsole19 || (modelCode >= kModelOX2 && modelCode <= kModelOX8))
            return makeAuto<HPFFormatter16M> ();
        return makeAuto<HPFFormatter> ();
    case Kind::kEQFreq:
        // The column is the offset from the first EQ frequency id 22: eqlf (22) gives column 0,
        // eqlmf 1, eqhmf 2 and eqhhf (25) 3; the device's band count is passed on unchanged.
        return makeAuto<EQFreqFormatter> (id - kEQFirstFrequency, eqBandCount);
    case Kind::kEQQ:
        return makeAuto<EQQFormatter> ();
    case Kind::kEQGain:
        return makeAuto<EQGainFormatter> ();
    case Kind::kCompThresh:
        return makeAuto<CompThreshFormatter> ();
    case Kind::kCompRatio:
        return makeAuto<CompRatioFormatter> ();
    case Kind::kCompAttack:
        return makeAuto<CompAttackFormatter> ();
    case Kind::kCompRelease:
        // Only kModelConsole18 gets the 24 release variant; any other model code, unknown ones
        // included, gets the 16 variant.
        if (modelCode == kModelConsole18)
            return makeAuto<CompReleaseFormatter24> ();
        return makeAuto<CompReleaseFormatter16> ();
    case Kind::kCompGain:
        return makeAuto<CompGainFormatter> ();
    case Kind::kLimThresh:
        return makeAuto<LimThreshFormatter> ();
    case Kind::kGateKeyFltr:
        return makeAuto<GateKeyFltrFormatter> ();
    case Kind::kGateThresh:
        return makeAuto<GateThreshFormatter> ();
    case Kind::kGateRange:
        return makeAuto<GateRangeFormatter> ();
    case Kind::kGateAttack:
        return makeAuto<GateAttackFormatter> ();
    case Kind::kGateRelease:
        return makeAuto<GateReleaseFormatter> ();
    }
    // The switch covers every FormatterKind, so this line runs only when an entry holds a value
    // outside the enum.
    return {};
}
