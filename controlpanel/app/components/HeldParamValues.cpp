#include "controlpanel/app/components/HeldParamValues.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>

namespace Veltaron {

void HeldParamValues::remember (Tyx::IParameter* parameter)
{
    if (!parameter)
        return;
    Tyx::Variant value = parameter->getValue ();
    value.share ();     // a text must outlive the parameter's change of it
    held[parameter->getTag ()] = value;
}

Tyx::Variant HeldParamValues::getHeld (Tyx::int32 tag) const
{
    const auto found = held.find (tag);
    return found != held.end () ? found->second : Tyx::Variant ();
}

void HeldParamValues::noteRefusal (Tyx::IParameter* parameter, int32_t record, const char* owner)
{
    if (!parameter || !logged.insert (parameter->getTag ()).second)
        return;
    Tyx::ILogger* logger = GetLogger ();
    if (!logger)
        return;
    Tyx::String backText;
    if (!getHeld (parameter->getTag ()).toString (backText))
        backText = Tyx::String ("what it had");
    const Tyx::MutableCString kept (backText);
    char text[256];
    std::snprintf (text, sizeof (text), "%s: the device refused record %d for \"%s\" (tag %d); it keeps %s",
                   owner ? owner : "", int (record), parameter->getName ().str (), int (parameter->getTag ()),
                   kept.str ());
    logger->logCString (Tyx::kLogDebug, text);
}

void HeldParamValues::putBack (Tyx::IParameter* parameter, int32_t record, const char* owner)
{
    if (!parameter)
        return;
    noteRefusal (parameter, record, owner);
    // Without the controller: the value the device holds needs no second write, and a device that refuses
    // everything must not be asked again and again.
    const Tyx::Variant back = getHeld (parameter->getTag ());
    if (!back.isEmpty ())
        parameter->setValue (back, false);
}

} // namespace Veltaron
