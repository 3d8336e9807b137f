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

/// How a writer gives a value. Each document keeps the form it was always written in: the preferences and a
/// device page's settings hold numbers only; the mixer's, the strips' and the setup page's documents hold a
/// text parameter's text.
struct ParamWritePolicy
{
    bool textForStrings = false;    ///< a string parameter is written as its text, not as a number
};

/// The "PARAM" elements every document of the program is made of: the value encoding writers use, the
/// reading rule readers follow, and the one reader and the one writer every document goes through.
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
    /// Answers whether a writer writes the parameter.
    using ParamFilter = std::function<bool (Tyx::IParameter& parameter)>;

    /// Appends one "PARAM" with the parameter's name and value: the text of a string parameter when the policy
    /// says so, else the value as a number in the formatValue form (0 for a parameter without one).
    static void writeParam (Tyx::XmlNode& group, Tyx::IParameter& parameter, ParamWritePolicy policy = {});
    /// Appends one "PARAM" (writeParam) per parameter of the component that the filter takes, in list order.
    static void writeParams (Tyx::XmlNode& group, Tyx::Component& owner, const ParamFilter& take, ParamWritePolicy policy);
    /// As above, every persisted parameter of the component but the aliases, every value written as a number.
    static void writeNumericParams (Tyx::XmlNode& group, Tyx::Component& owner);
    /// Whether the parameter stands in front of another (an alias answers its target's value and state).
    static bool isAlias (Tyx::IParameter& parameter);
    /// Whether the parameter is persisted and has a name: what the mixer's and the strips' documents hold (an
    /// alias under its own name).
    static bool isPersistedAndNamed (Tyx::IParameter& parameter);
};

} // namespace Veltaron
