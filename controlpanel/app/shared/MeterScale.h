#pragma once

#include "tyx/base/Types.h"

namespace Devices {

/// The dB scale of a meter: linear levels (1.0 = full scale) to scale dB and positions 0..1, in one of six
/// range modes. A plain copyable record; its owner keeps it.
class MeterScale
{
public:
    /// Range modes.
    enum Mode : Tyx::int32
    {
        kNone = -1,         ///< before the first setMode
        kCustom = 0,        ///< the custom range (-60..+6 unless set)
        kK20 = 1,           ///< -40..+20, offset -20
        kK14 = 2,           ///< -46..+14, offset -14
        kK12 = 3,           ///< -48..+12, offset -12
        kFullRange = 4,     ///< -144..+10
        kSecondCustom = 5   ///< the second custom range (-60..0 unless set)
    };

    /// A fraction brought into 0..1; NaN gives 0.
    static float clampUnit (float v);

    MeterScale () = default;                                    ///< no mode yet; call init
    MeterScale (Tyx::int32 mode, Tyx::int32 kind) { init (mode, kind); }

    /// Kind stored, the defaults restored (custom ranges -60..+6 and -60..0), then the mode set.
    void init (Tyx::int32 mode, Tyx::int32 kind);
    /// Chooses a mode's range and offset; the current mode again changes nothing.
    void setMode (Tyx::int32 mode);
    /// A range of its own; remembered as the custom range of modes 0 and 5; the offset stays.
    void setRange (float low, float high);

    float toDb (float level) const;             ///< scale dB of a linear level; -144 - offset below 6.31e-8
    float toAmplitude (float db) const;         ///< linear level of a scale dB value (a quadratic 2^f); 0 below -144
    float toPosition (float level) const;       ///< the level's place on the scale, 0..1
    float dbToPosition (float db) const;        ///< a scale dB value's place, 0..1
    bool isKMode () const;                      ///< modes 1, 2, 3

    /// True when the two records DIFFER (mode, kind or a remembered custom range): the name is the
    /// device code's, the meaning is "not equal". Low, high and offset are not compared.
    bool equals (const MeterScale& other) const;
    void copyFrom (const MeterScale& other);    ///< every field

    /// The warn and clip places of the level display: -6 and 0 dB, or 0 and +4 on a K scale (another mode keeps
    /// the values passed in), each turned into its position.
    void getColorBands (float& warn, float& clip) const;

    Tyx::int32 getKind () const { return kind; }
    float getOffset () const { return offset; }
    Tyx::int32 getMode () const { return mode; }
    float getLow () const { return low; }
    float getHigh () const { return high; }
    float getInverseSpan () const { return inverseSpan; }
    float getSpan () const { return span; }

private:
    /// Takes low and high as the range in use: its span, and the custom range of the mode when it has one.
    void takeRange ();
    Tyx::int32 kind = 0;
    float offset = 0.f;
    Tyx::int32 mode = kNone;
    float low = -144.f;
    float high = 0.f;
    float inverseSpan = 0.f;
    float span = 0.f;
    float customLow = -60.f;
    float customHigh = 6.f;
    float secondCustomLow = -60.f;
    float secondCustomHigh = 0.f;
};

} // namespace Devices
