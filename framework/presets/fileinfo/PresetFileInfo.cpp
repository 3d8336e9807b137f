/*
 * Fills a file-info panel for preset files. handles accepts a url that is not a folder and that
 * some registered preset handler claims. setFile opens the preset through the registry and copies
 * its name, description, class name and creator into text parameters. Each optional text has a
 * switch parameter, set to 1 when that text is not empty. The registry given at construction is
 * used when present, otherwise the process-wide instance.
 */
#include "presets/fileinfo/PresetFileInfo.h"

#include "presets/model/IPreset.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/registry/PresetFileRegistry.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PresetFileInfo, StandardFileInfo);

PresetFileInfo::PresetFileInfo (PresetFileRegistry* registry)
: StandardFileInfo (String ("PresetFileInfo"), CString ("PresetFileInfo")),
  registry (registry)
{
    // The form is the product theme's own, not one of the framework's "Tyx/" forms.
    setFormPrefix (CString ());
    parameters.addString (CString ("presetName"), kPresetName);
    parameters.addString (CString ("description"), kDescription);
    parameters.addString (CString ("className"), kClassName);
    parameters.addParam (CString ("hasClassName"), kHasClassName);
    parameters.addString (CString ("creator"), kCreator);
    parameters.addParam (CString ("hasDescription"), kHasDescription);
    parameters.addParam (CString ("hasCreator"), kHasCreator);
}

PresetFileRegistry& PresetFileInfo::getRegistry () const
{
    // A null registry from the constructor falls back to the process-wide one on every call.
    return registry ? *registry : PresetFileRegistry::instance ();
}

bool PresetFileInfo::handles (const IUrl& url, PresetFileRegistry* registry)
{
    if (url.getType () == IUrl::kFolder)
        return false;
    return (registry ? *registry : PresetFileRegistry::instance ()).findHandlerForUrl (url) != nullptr;
}

bool PresetFileInfo::setFile (const IUrl& url)
{
    // Files that are not local are refused before any attempt to open them.
    if (!isLocalFile (url))
        return false;
    AutoPtr<IPreset> preset = adopt (getRegistry ().openPreset (url));
    // When the preset cannot be opened, the base class is never told of the file, so the panel
    // keeps showing its previous one.
    if (!preset)
        return false;
    StandardFileInfo::setFile (url);

    const String name = preset->getName ();
    String description, className, creator;
    // Without meta information the three texts stay empty, so their switches become 0.
    if (IAttributeList* meta = preset->getMetaInfo ())
    {
        const PresetMetaAttributes attributes (*meta);
        description = attributes.getDescription ();
        className = attributes.getClassName ();
        creator = attributes.getCreator ();
    }
    const auto setSwitch = [this] (int32 tag, const String& text) {
        if (IParameter* parameter = parameters.findByTag (tag))
            parameter->setValue (Variant (int32 (text.isEmpty () ? 0 : 1)), false);
    };
    setText (kPresetName, name);
    setText (kDescription, description);
    setSwitch (kHasDescription, description);
    setText (kClassName, className);
    setSwitch (kHasClassName, className);
    setText (kCreator, creator);
    setSwitch (kHasCreator, creator);
    return true;
}

} // namespace Tyx
