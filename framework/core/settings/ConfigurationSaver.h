#pragma once

#include "core/settings/Settings.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class PersistentAttributes;

namespace Configuration {
class IRegistry;
} // namespace Configuration

/// Carries one configuration value between the registry and the settings: stored in the settings section
/// "Configuration", in the persistent list "values", under "<section>.<key>".
class ConfigurationSaver : public SettingsSaver
{
public:
    /// The registry is borrowed; null is the process-wide one.
    ConfigurationSaver (const CString& section, const CString& key, Configuration::IRegistry* registry = nullptr);

    /// The stored value, when there is one, is set into the registry (which announces it).
    void restore (Settings& settings) override;
    /// The registry's value, when it has one, is stored as a clone.
    void flush (Settings& settings) override;

    /// The persistent list of configuration values in the settings, made when missing; null only when memory
    /// ran out.
    static PersistentAttributes* getValues (Settings& settings);

private:
    MutableCString section;
    MutableCString key;
    Configuration::IRegistry* registry;

    Configuration::IRegistry* getRegistry () const;
    MutableCString getEntryName () const;
};

} // namespace Tyx
