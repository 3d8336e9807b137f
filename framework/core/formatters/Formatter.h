#pragma once

#include "core/diagnostics/IFormatter.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// The base of value formatters: answers IFormatter and prints nothing by itself. Subclasses print, and scan
/// when they can read text back.
class Formatter : public Unknown, public IFormatter
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFormatter
    bool isNormalized () override { return false; }
    bool print (String& text, const Variant& value) override = 0;
    bool scan (Variant& value, const String& text) override;   ///< false: no text input

    /// A value as a number: integers converted, doubles unchanged, anything else 0.
    static double toNumber (const Variant& value) { return value.asDouble (); }

    /// The number narrowed to single precision, as the device's control values are computed.
    static float toSingle (const Variant& value) { return static_cast<float> (toNumber (value)); }
};

namespace Format {

/// Shows value × factor + offset through an inner formatter, and reads the inner formatter's text back.
class LinearFormatter : public Formatter
{
public:
    /// Takes over the caller's reference to inner (null prints and scans nothing).
    LinearFormatter (IFormatter* inner, double factor, double offset);

    // IFormatter
    bool print (String& text, const Variant& value) override;
    bool scan (Variant& value, const String& text) override;   ///< (x − offset) / factor; 0 when factor is 0

private:
    AutoPtr<IFormatter> inner;      ///< or null
    double factor;
    double offset;
};

/// Shows a normalized value 0..1 as −1..1 through an inner formatter; text is read back into 0..1.
class BipolarFormatter : public Formatter
{
public:
    /// Takes over the caller's reference to inner (null prints and scans nothing).
    explicit BipolarFormatter (IFormatter* inner);

    // IFormatter
    bool isNormalized () override { return true; }
    bool print (String& text, const Variant& value) override;
    bool scan (Variant& value, const String& text) override;   ///< x × 0.5 + 0.5, clamped to 0..1

private:
    AutoPtr<IFormatter> inner;      ///< or null
};

} // namespace Format
} // namespace Tyx
