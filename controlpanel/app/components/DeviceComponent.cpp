/*
 * Binds a form component to one device, looked up by identifier when the component is made, and
 * reads and writes its parameters as "PARAM" elements through ParamDocument under two overridable
 * filters. It also tracks drags over its drop host. Each showDropTarget adds one nesting level and
 * builds the theme overlay on first use, and the hideDropTarget that brings the count back to zero
 * removes and releases it, so the two must come in pairs. Preset loading parses a file and feeds
 * its "PGROUP" element to the virtual loadParams.
 */
#include "controlpanel/app/components/DeviceComponent.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/components/ParamDocument.h"

#include "core/containers/Iterator.h"
#include "core/xml/XmlNode.h"
#include "core/xml/XmlTreeParser.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"

namespace Veltaron {

TYX_DEFINE_CLASS (DeviceComponent, FormBasedComponent);

DeviceComponent::DeviceComponent (uint64_t deviceID, const Tyx::String& name, Tyx::int32 cacheSize)
: FormBasedComponent (name, name, cacheSize),
  deviceID (deviceID),
  device (DeviceManagerFactory::instance ()->findDevice (deviceID))
{
}

DeviceComponent::~DeviceComponent ()
{
    // Only an overlay that was built is taken out of the host's children; the AutoPtr releases it
    // afterwards.
    if (dropOverlay && dropHost)
        dropHost->getChildren ().remove (dropOverlay);
}

Tyx::tresult DeviceComponent::queryInterface (Tyx::UIDRef iid, void** object)
{
    // This component answers IDataTarget itself, and every other interface goes to the base.
    if (Tyx::answerInterface<Tyx::IDataTarget> (static_cast<Tyx::IDataTarget*> (this), iid, object))
        return Tyx::kResultOk;
    return FormBasedComponent::queryInterface (iid, object);
}

Tyx::IUnknown* DeviceComponent::getObject (const Tyx::CString& name)
{
    // Forms that ask for "dropTarget" get this component as their controller.
    if (name == "dropTarget")
        return static_cast<Tyx::IController*> (this);
    return FormBasedComponent::getObject (name);
}

void DeviceComponent::loadParams (const Tyx::XmlNode& node)
{
    // A name with no parameter, or one the load filter refuses, maps to null, so readParams passes
    // that "PARAM" over.
    const auto find = [this] (const Tyx::CString& name) -> Tyx::IParameter* {
        Tyx::IParameter* parameter = findParameter (name);
        return parameter && shouldLoadParam (parameter) ? parameter : nullptr;
    };
    // The default read policy takes numbers only and announces an equal value again through
    // performUpdate.
    ParamDocument::readParams (node, find, {});
}

void DeviceComponent::saveParams (Tyx::XmlNode& node)
{
    const auto saved = [this] (Tyx::IParameter& parameter) {
        // Aliases are never written, whatever the save filter says; with this class's filter
        // answering false, nothing is written at all.
        return !ParamDocument::isAlias (parameter) && shouldSaveParam (&parameter);
    };
    ParamDocument::writeParams (node, *this, saved, {});
}

bool DeviceComponent::shouldSaveParam (Tyx::IParameter*)
{
    return false;
}

bool DeviceComponent::shouldLoadParam (Tyx::IParameter*)
{
    return true;
}

void DeviceComponent::updateParams ()
{
    // performUpdate on each persisted parameter lets its controller hear the present value again,
    // without changing it.
    for (Tyx::int32 i = 0; i < countParameters (); i++)
        if (Tyx::IParameter* parameter = getParameterAt (i))
            if (parameter->getState (Tyx::IParameter::kPersisted))
                parameter->performUpdate ();
}

bool DeviceComponent::canInsertData (Tyx::IUnknown*, Tyx::IDragSession*, Tyx::IView*)
{
    return false;
}

bool DeviceComponent::insertData (Tyx::IUnknown*, Tyx::IDragSession*)
{
    return false;
}

void DeviceComponent::showDropTarget ()
{
    // Without a host view no overlay is made and the nesting count is not raised.
    if (!dropHost)
        return;
    // The overlay is built once from the theme's "droptarget" form; adopt takes over its creation
    // reference.
    if (!dropOverlay)
        if (Tyx::ITheme* theme = getTheme ())
            dropOverlay = Tyx::adopt (theme->createView ("droptarget", static_cast<Tyx::IController*> (this), 0));
    if (dropOverlay)
    {
        const Tyx::Rect host = dropHost->getSize ();
        // The overlay is sized to the whole host, in host coordinates from 0,0.
        dropOverlay->setSize (Tyx::Rect (0, 0, host.getWidth (), host.getHeight ()), 0);
        // It is added only when not already a child, so a nested enter does not add it twice.
        if (dropOverlay->getParent () != dropHost)
            dropHost->getChildren ().add (dropOverlay);
    }
    // The count rises even when the theme gave no overlay.
    dropNesting++;
}

void DeviceComponent::hideDropTarget ()
{
    // For example, two enters and one leave leave the count at 1, and the overlay stays.
    dropNesting--;
    if (dropNesting > 0 || !dropOverlay || !dropHost)
        return;
    if (dropOverlay->getParent () == dropHost)
        dropHost->getChildren ().remove (dropOverlay);
    // Dropping the overlay makes the next show build a fresh one; setting the count to 0 also
    // clears a negative count.
    dropOverlay = nullptr;
    dropNesting = 0;
}

bool DeviceComponent::loadPresetFile (const Tyx::IUrl& file)
{
    Tyx::XmlTreeParser parser;
    parser.setCollectText (true);
    if (!parser.parseFile (file))
        return false;
    Tyx::XmlNode* root = parser.getRoot ();
    // A root that is missing or not named "document" returns false before any parameter is
    // touched.
    if (!root || root->getNameCString () != "document")
        return false;
    Tyx::XmlNode* group = root->findChildNode ("PGROUP");
    if (!group || group->getNameCString () != "PGROUP")
        return false;
    // This goes through the virtual loadParams, so a subclass's load filter applies to presets
    // too.
    loadParams (*group);
    return true;
}

} // namespace Veltaron
