#pragma once

namespace Tyx {
class Component;
class IUrl;
} // namespace Tyx

namespace Veltaron {

/// The application preferences document: the persisted parameters of the application under "P_APPLICATIONPREFS".
class AppPreferences
{
public:
    /// Applies the file to the owner's parameters; a missing, malformed or foreign file changes nothing.
    static void load (const Tyx::IUrl& file, Tyx::Component& owner);
    /// Replaces the file in one step; false, with the old file kept, when that fails.
    [[nodiscard]] static bool save (const Tyx::IUrl& file, Tyx::Component& owner);
};

} // namespace Veltaron
