/*
 * Converts url objects into IPreset objects for the object converter. canConvert accepts only
 * requests for IPreset from objects that expose IUrl. convert first tries to resolve a "class" url
 * to a plug-in class description, and otherwise asks the preset file registry to open the url.
 */
#include "presets/registry/UrlToPresetFilter.h"

#include "core/uid/UID.h"
#include "presets/model/IPreset.h"
#include "presets/model/ObjectPreset.h"
#include "presets/registry/PresetFileRegistry.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (UrlToPresetFilter, ConvertFilter);

namespace {

bool isClassUrl (const IUrl& url)
{
    return url.getProtocol ().compare (String ("class"), false) == 0;
}

} // namespace

bool UrlToPresetFilter::findClassDescription (const IUrl& url, PlugInClassInfo& description)
{
    if (!isClassUrl (url))
        return false;
    UID classID;
    String path = url.getPath ();
    while (path.subString (0, 1) == "/")
        path = path.subString (1);
    // Tries the host name first, and tries the path only when the host name does not parse as a
    // UID.
    if (!classID.fromString (url.getHostName ()) && !classID.fromString (path))
        return false;
    IPlugInManager* manager = GetPlugInManager ();
    return manager && manager->getClassInfo (classID, description);
}

bool UrlToPresetFilter::canConvert (IUnknown* object, UIDRef type)
{
    if (!(UID (type) == UID (IPreset::iid)))
        return false;
    UnknownPtr<IUrl> url (object);
    if (!url)
        return false;
    // Accepts any class url without asking the plug-in manager; when the class is unknown, convert
    // falls back to the registry instead.
    if (isClassUrl (*url))
        return true;
    return PresetFileRegistry::instance ().findHandlerForUrl (*url) != nullptr;
}

IUnknown* UrlToPresetFilter::convert (IUnknown* object, UIDRef)
{
    UnknownPtr<IUrl> url (object);
    if (!url)
        return nullptr;
    PlugInClassInfo description;
    if (findClassDescription (*url, description))
        return static_cast<IPreset*> (new ObjectPreset (&description));
    return PresetFileRegistry::instance ().openPreset (*url);
}

} // namespace Tyx
