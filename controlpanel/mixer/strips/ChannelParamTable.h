#pragma once

#include "tyx/base/Types.h"
#include "tyx/base/Unknown.h"

namespace Tyx {
class IFormatter;
}

namespace Veltaron {

/// The program's knowledge of the channel parameter ids 0 to 80 (the device catalogue's identifiers, which are
/// also the strip parameters' tags): the name the catalogue reports, the formatter and curve the program gives
/// the parameter, and how a stereo link and a dropped channel-strip preset treat it.
class ChannelParamTable
{
public:
    static constexpr Tyx::int32 kFirstID = 0;
    static constexpr Tyx::int32 kLastID = 80; ///< ids above are no channel parameters

    /// Which value formatter the program gives a parameter.
    enum class FormatterKind
    {
        kNone,
        kFaderGain, ///< Media::Format::FaderGain
        kStereoPan, ///< Media::Format::StereoPan
        kGain,      ///< Media::Format::Gain
        kHPF,       ///< HPFFormatter16M on model codes 19 and 256 to 258, else HPFFormatter
        kEQFreq,    ///< EQFreqFormatter, column = id - 22
        kEQQ,
        kEQGain,
        kCompThresh,
        kCompRatio,
        kCompAttack,
        kCompRelease, ///< CompReleaseFormatter24 on model code 18, else CompReleaseFormatter16
        kCompGain,
        kLimThresh,
        kGateKeyFltr,
        kGateThresh,
        kGateRange,
        kGateAttack,
        kGateRelease
    };

    /// How a change of the parameter reaches the partner of a linked stereo pair.
    enum class Mirror
    {
        kIfLinkable, ///< unchanged, only when the device reports the id stereo-linkable
        kAlways,     ///< unchanged, whatever the device says (the fader)
        kInverted    ///< as 1 - value (the pans)
    };

    /// One row of the table.
    struct Entry
    {
        const char* name; ///< the catalogue's name
        FormatterKind formatter;
        bool faderCurve; ///< a Devices::FaderCurve
        bool centered;   ///< state 0x8: the control position maps around the middle
        Mirror mirror;
    };

    static bool isChannelParam (Tyx::int32 id) { return id >= kFirstID && id <= kLastID; }
    /// The row of an id 0..80; null for any other.
    static const Entry* find (Tyx::int32 id);
    /// A new formatter for the id as the program gives it: by the table, the device's model code (the high-pass
    /// and compressor-release variants) and the device's EQ band count (the EQ frequency tables); null for ids
    /// without one.
    static Tyx::AutoPtr<Tyx::IFormatter> createFormatter (Tyx::int32 id, Tyx::int32 modelCode, Tyx::int32 eqBandCount);
    /// Ids 21 to 44 and 62 to 80: the processing-strip parameters a dropped preset may set.
    static bool isKesh (Tyx::int32 id) { return (id >= 21 && id <= 44) || (id >= 62 && id <= 80); }
    /// 100 for ids up to 51, 1 from 52 up.
    static Tyx::int32 precisionOf (Tyx::int32 id) { return id <= 51 ? 100 : 1; }

    /// Ids with a meaning of their own in the strips' code.
    enum IDs : Tyx::int32
    {
        kLevel = 0,
        kPan = 1,
        kPan2 = 2,
        kAuxPan12 = 15,
        kAuxPan78 = 18,
        kAuxPan910 = 19,
        kHighPass = 21,
        kEQFirstFrequency = 22,
        kCompAttack = 36,
        kCompRelease = 37,
        kMute = 52,
        kSolo = 53,
        kLink = 54,
        kBusSwitchMain = 55,
        kBusSwitchLast = 58,
        kCompAuto = 74,
        kHighPassOn = 80
    };
};

} // namespace Veltaron
