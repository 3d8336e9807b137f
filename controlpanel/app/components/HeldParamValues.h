#pragma once

#include "tyx/base/Variant.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace Tyx {
class IParameter;
}

namespace Veltaron {

/// What a device holds of a component's parameters, as far as the program knows: the value each parameter had
/// when the device last took it (or when the component made it, from the device's own initial values). When the
/// device refuses a change, the parameter goes back to that value, so that what the window and the remote
/// clients show is what the device does.
class HeldParamValues
{
public:
    /// Takes the parameter's present value as the one the device holds: after the device took it, and for what
    /// the component made from the device's own values.
    void remember (Tyx::IParameter* parameter);

    /// After the device refused a write of the parameter's value: the parameter goes back to the held value (its
    /// observers, the remote clients among them, hear of it; its controller does not, so nothing is written
    /// again), and the first refusal of that parameter is logged at debug level with the text that names its
    /// owner. Without a held value the parameter keeps what it has.
    void putBack (Tyx::IParameter* parameter, int32_t record, const char* owner);

    /// Logs the device's refusal of a write of the parameter at debug level, the first time only.
    void noteRefusal (Tyx::IParameter* parameter, int32_t record, const char* owner);

    /// The held value of the tag; an empty value when none was taken.
    Tyx::Variant getHeld (Tyx::int32 tag) const;

private:
    std::unordered_map<Tyx::int32, Tyx::Variant> held;
    std::unordered_set<Tyx::int32> logged;     ///< tags whose refusal was logged
};

} // namespace Veltaron
