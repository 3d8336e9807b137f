#pragma once

#include "core/formatters/Formatter.h"

namespace Veltaron {

/// Shows an effects unit's 0..1 values the way its panel labels them: the reverb pre-delay (tag 5) in
/// milliseconds up to 200, the delay times (tags 6, 7 and 12) in milliseconds up to 800, everything else as a
/// percentage. Text is read back by the base formatter.
class OXFXFormatter : public Tyx::Formatter
{
public:
    explicit OXFXFormatter (Tyx::int32 tag = 0) : tag (tag) {}

    bool print (Tyx::String& text, const Tyx::Variant& value) override;

    Tyx::int32 getTag () const { return tag; }    ///< the parameter tag it prints for

    /// The whole number v × factor, rounded half away from zero; 0 for a value that is not finite.
    static Tyx::int64 roundScaled (double value, double factor);

private:
    Tyx::int32 tag;
};

} // namespace Veltaron
