/*
 * Converts class identity into meta attributes: the class ID is kept as text, and a plug-in class
 * description fills the class keys.
 */
#include "presets/model/PresetMetaAttributes.h"

#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

bool PresetMetaAttributes::getClassID (UID& uid) const
{
    String text = getString (kClassID);
    // Empty text fails before any parsing is tried.
    return !text.isEmpty () && uid.fromString (text);
}

void PresetMetaAttributes::setClassID (const UIDBytes& uid)
{
    String text;
    UID (uid).toString (text);
    setString (kClassID, text);
}

namespace {

String fromUTF8 (const char* text)
{
    String result;
    // A null C string from the description becomes an empty text.
    result.appendCString (Encoding::kUTF8, text ? text : "");
    return result;
}

} // namespace

void PresetMetaAttributes::assignClass (const PlugInClassInfo& description)
{
    setClassID (description.classID);
    setString (kClassName, fromUTF8 (description.name));
    setString (kCategory, fromUTF8 (description.category));
    setString (kSubCategory, fromUTF8 (description.subCategory));
    String vendor;
    // Without a plug-in manager the vendor is written empty; if the class has no vendor attribute,
    // the module vendor is used instead.
    if (IPlugInManager* manager = GetPlugInManager ())
        if (!manager->getClassAttribute (description.classID, kVendor, vendor))
            manager->getModuleVendor (description.classID, vendor);
    setString (kVendor, vendor);
}

} // namespace Tyx
