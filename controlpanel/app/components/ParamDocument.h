#pragma once

#include "tyx/strings/String.h"

#include <functional>

namespace Tyx {
class CString;
class Component;
class IParameter;
class XmlNode;
} // namespace Tyx

namespace Veltaron {

/// What a reader does with a stored value. Each document keeps the rule it was written for: the
/// preferences and a page's settings announce an unchanged value again, so its controller hears it as it
/// would a change; a preset applied over a running mixer touches only what it changes.
struct ParamReadPolicy
{
    /// A stored value equal to the current one (both as single-precision floats, or the same text).
    enum Equal
    {
        kSetAgain,          ///< set with notification like any other
        kSkipEqual,         ///< passed over
        kAnnounceEqual      ///< left as it is and announced again (performUpdate)
    };
    bool finiteOnly = false;        ///< "nan" and "inf" are passed over
    Equal equal = kAnnounceEqual;
    bool textForStrings = false;    ///< a string parameter takes the text as it stands, not as a number
};

/// The "PARAM" elements every document of the program is made of: the value encoding writers use and the
/// reading rule readers follow.
class ParamDocument
{
public:
    /// Answers the parameter a "PARAM" of that name loads into, or null to pass it over.
    using ParamFinder = std::function<Tyx::IParameter* (const Tyx::CString& name)>;

    /// The value as a single-precision float, printed with every significant digit ("%.50g" of the float).
    static Tyx::String formatValue (double value);
    /// Applies a stored value text to the parameter under the policy: a number that differs from the current
    /// value (rounded to single precision) is set with notification; an equal one as the policy says. False,
    /// with nothing changed, when the text is no value the policy takes.
    static bool applyValue (Tyx::IParameter& parameter, const Tyx::String& text, ParamReadPolicy policy = {});
    /// Applies every "PARAM" child of the group, in order, to the parameter the finder answers for its name;
    /// other elements and names the finder passes over are passed over.
    static void readParams (const Tyx::XmlNode& group, const ParamFinder& find, ParamReadPolicy policy);
    /// As above, to the component's parameter of that name, every number taken and an equal one announced.
    static void readParams (const Tyx::XmlNode& group, Tyx::Component& owner);
    /// Appends one "PARAM" per persisted parameter of the component (not the aliases), in list order, every
    /// value written as a number.
    static void writeNumericParams (Tyx::XmlNode& group, Tyx::Component& owner);
};

} // namespace Veltaron
