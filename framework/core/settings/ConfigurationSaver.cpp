/*
 * Moves one registry value between the registry and the settings. restore reads the entry
 * "<section>.<key>" from the persistent list in the settings section "Configuration" and sets it
 * into the registry. flush stores the registry's current value back there.
 */
#include "core/settings/ConfigurationSaver.h"

#include "core/configuration/Registry.h"
#include "core/attributes/PersistentAttributes.h"
#include "tyx/base/Variant.h"

namespace Tyx {

namespace {

constexpr char kSectionPath[] = "Configuration";
constexpr char kValuesID[] = "values";

} // namespace

ConfigurationSaver::ConfigurationSaver (const CString& section, const CString& key,
                                        Configuration::IRegistry* registry)
: section (section.str ()),
  key (key.str ()),
  registry (registry)
{}

Configuration::IRegistry* ConfigurationSaver::getRegistry () const
{
    // The registry is resolved on each call, so a saver without its own registry uses the
    // process-wide one of that moment.
    return registry ? registry : Configuration::Registry::instance ();
}

MutableCString ConfigurationSaver::getEntryName () const
{
    // With section "Audio" and key "Rate", the name is "Audio.Rate".
    MutableCString name (section);
    name.append (".");
    name.append (key.str ());
    return name;
}

PersistentAttributes* ConfigurationSaver::getValues (Settings& settings)
{
    Settings::Section* found = settings.getSection (kSectionPath, true);
    if (!found)
        return nullptr;
    Attributes& list = found->getOrCreateAttributes ();
    // An existing list is reused, so every saver works on the same list within one settings
    // object.
    if (auto* values = list.getObject<PersistentAttributes> (kValuesID))
        return values;
    auto* values = new PersistentAttributes;
    if (!values)
        return nullptr;
    // kAdopt hands the new list's reference to the attribute list. On failure the list is released
    // here and null is returned.
    if (!list.setAttribute (kValuesID, Variant (values->asUnknown ()), IAttributeList::kAdopt))
    {
        values->release ();
        return nullptr;
    }
    return values;
}

void ConfigurationSaver::restore (Settings& settings)
{
    Configuration::IRegistry* target = getRegistry ();
    PersistentAttributes* values = getValues (settings);
    Variant value;
    // Nothing is set when the registry, the list or the stored entry is missing.
    if (target && values && values->getAttribute (value, getEntryName ()))
        target->setValue (section, key, value);
}

void ConfigurationSaver::flush (Settings& settings)
{
    Configuration::IRegistry* source = getRegistry ();
    Variant value;
    if (!source || !source->getValue (value, section, key))
        return;
    if (PersistentAttributes* values = getValues (settings))
        values->setAttribute (getEntryName (), value, IAttributeList::kClone);
}

} // namespace Tyx
