#pragma once

#include "tyx/strings/String.h"

namespace Tyx {
class Component;
class IParameter;
class XmlNode;
} // namespace Tyx

namespace Veltaron {

/// The "PARAM" elements every document of the program is made of: the value encoding writers use and the
/// reading rule readers follow.
class ParamDocument
{
public:
    /// The value as a single-precision float, printed with every significant digit ("%.50g" of the float).
    static Tyx::String formatValue (double value);
    /// Applies a stored value text to the parameter: a number that differs from the current value (rounded to
    /// single precision) is set with notification, an equal one re-announced. False, with nothing changed,
    /// when the text is not a number.
    static bool applyValue (Tyx::IParameter& parameter, const Tyx::String& text);
    /// Applies every "PARAM" child of the group to the component's parameter of that name; other elements
    /// and unknown names are passed over.
    static void readParams (const Tyx::XmlNode& group, Tyx::Component& owner);
    /// Appends one "PARAM" per persisted parameter of the component (not the aliases), in list order, every
    /// value written as a number.
    static void writeNumericParams (Tyx::XmlNode& group, Tyx::Component& owner);
};

} // namespace Veltaron
