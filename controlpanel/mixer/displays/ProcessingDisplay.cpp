/*
 * Implements the shared base of the EQ and dynamics displays. Parameters are looked up by name
 * through the controller, and the display observes each one at most once, recording it in observed
 * so that both the destructor and a parameter's "destroyed" message can undo the observation.
 * "changed" messages reach the subclass through parameterChanged. onAttached sets the theme's
 * pens, brushes and point radius before observing starts. A drag creates a PresetDragHandler,
 * whose drop runs loadPresetFile and then applyPresetGroup, which sets only the values that
 * acceptsPresetParameter accepts.
 */
#include "controlpanel/mixer/displays/ProcessingDisplay.h"

#include "controlpanel/mixer/displays/DisplayConstants.h"
#include "controlpanel/mixer/displays/DisplayMouseHandler.h"
#include "controlpanel/mixer/displays/PresetDragHandler.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/components/IController.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/objects/IMessage.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

#include <algorithm>

namespace Veltaron {

using Tyx::IParameter;

Tyx::Object* ProcessingDisplay::createNewObject (Tyx::MetaClass&)
{
    return nullptr; // the EQ and dynamics displays are made; the base alone is not
}
Tyx::MetaClass ProcessingDisplay::metaClass (&Tyx::UserControl::metaClass, "ProcessingDisplay", nullptr, nullptr, true);

ProcessingDisplay::ProcessingDisplay (Tyx::IController* controller, uint64_t deviceID, const Tyx::Rect& size,
                                      const char* presetPathWord)
: UserControl (size),
  controller (controller),
  deviceID (deviceID),
  device (DeviceManagerFactory::instance ()->findDevice (deviceID)),
  presetPathWord (presetPathWord)
{}

ProcessingDisplay::~ProcessingDisplay ()
{
    // Observation is removed first so that the parameters no longer hold this display; only then
    // do this display's own observers receive "destroyed".
    stopObserving ();
    Tyx::AutoPtr<Tyx::Message> message (new Tyx::Message (Tyx::kDestroyed));
    signal (*message);
}

Tyx::IUnknown* ProcessingDisplay::getController ()
{
    return controller;
}

Tyx::Rect ProcessingDisplay::getClient () const
{
    const Tyx::Rect size = getSize ();
    // The client rectangle is the size moved to the origin; for example, a size of (10, 20, 110,
    // 70) gives (0, 0, 100, 50).
    return Tyx::Rect (0, 0, size.getWidth (), size.getHeight ());
}

void ProcessingDisplay::invalidateAll ()
{
    invalidate (getClient ());
}

//------------------------------------------------------------------------------------------------
// Parameters
//------------------------------------------------------------------------------------------------

IParameter* ProcessingDisplay::findParameter (const char* name) const
{
    // With no controller every name yields null, so valueOf then reads 0 for it.
    return controller ? controller->findParameter (Tyx::CString (name)) : nullptr;
}

double ProcessingDisplay::valueOf (IParameter* parameter)
{
    return parameter ? parameter->getValue ().asDouble () : 0.;
}

void ProcessingDisplay::setParameterValue (IParameter* parameter, double value)
{
    if (parameter)
        parameter->setValue (Tyx::Variant (value), true);
}

void ProcessingDisplay::observeParameter (IParameter* parameter, bool stop)
{
    if (!parameter)
        return;
    // The search keeps the list free of duplicates: starting twice adds the parameter once, and
    // stopping one that is not in the list does nothing.
    const auto found = std::find (observed.begin (), observed.end (), parameter);
    // A parameter is recorded only when addObserverTo reports success, so stopObserving removes
    // only observers that were actually added.
    if (stop && found != observed.end ())
    {
        Tyx::removeObserverFrom (parameter, this);
        observed.erase (found);
    }
    else if (!stop && found == observed.end () && Tyx::addObserverTo (parameter, this))
        observed.push_back (parameter);
}

void ProcessingDisplay::stopObserving ()
{
    // The list is emptied afterwards, so a later observeParameters(false) can add the same
    // parameters again.
    for (IParameter* parameter : observed)
        Tyx::removeObserverFrom (parameter, this);
    observed.clear ();
}

void ProcessingDisplay::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    const Tyx::CString& id = message.getID ();
    // A dying parameter is removed from observed before parameterGone runs, so the subclass
    // already sees the list without it, and stopObserving will not touch it later.
    if (id == Tyx::kDestroyed)
    {
        Tyx::UnknownPtr<IParameter> parameter (subject);
        std::erase (observed, parameter.get ());
        parameterGone ();
        return;
    }
    // Any message other than "changed" or "destroyed" goes to the base control.
    if (id != Tyx::kChanged)
        return UserControl::notify (subject, message);
    Tyx::UnknownPtr<IParameter> parameter (subject);
    // A "changed" message from a subject that is not a parameter is dropped.
    if (parameter)
        parameterChanged (*parameter);
}

//------------------------------------------------------------------------------------------------
// Theme and mouse
//------------------------------------------------------------------------------------------------

void ProcessingDisplay::onAttached (Tyx::int64)
{
    // Each color falls back to white when the theme lacks it; "shade" colors both the shade pen
    // and the shade brush.
    curvePen.color = getThemeColor ("curve", DisplayConstants::kWhite);
    shadePen.color = getThemeColor ("shade", DisplayConstants::kWhite);
    pointPen.color = getThemeColor ("ball", DisplayConstants::kWhite);
    gridPen.color = getThemeColor ("grid", DisplayConstants::kWhite);
    shadeBrush.color = getThemeColor ("shade", DisplayConstants::kWhite);
    dropBrush.color = getThemeColor ("droptarget", DisplayConstants::kWhite);
    curvePen.width = float (getThemeMetric ("curvewidth", 1));
    shadePen.width = float (getThemeMetric ("shadewidth", 1));
    // The point outline takes the shade line width rather than a metric of its own.
    pointPen.width = shadePen.width;
    gridPen.width = float (getThemeMetric ("gridwidth", 1));
    pointRadius = Tyx::int16 (getThemeMetric ("ballradius", 4));
    // Observing starts last, after the pens, brushes and radius are in place.
    observeParameters (false);
}

bool ProcessingDisplay::pressWithoutEditing (Tyx::MouseEvent& event)
{
    // The base press and the double-click detection run before the editability test, so an
    // editable display still records the click; it then returns false and leaves the press to its
    // caller.
    UserControl::onMouseDown (event);
    const bool doubleClick = detectDoubleClick (event);
    if (isEditable ())
        return false;
    // Only a double click on a non-editable display toggles the detail page, and only when the
    // controller yields a mixer.
    if (doubleClick)
        if (MixerComponent* mixer = MixerComponent::ofController (controller))
            mixer->toggleDetailPage ();
    return true;
}

bool ProcessingDisplay::isNearPoint (const Tyx::Rect& point, const Tyx::Point& where)
{
    // Widens the rectangle by 5 on each side, with left and top inclusive and right and bottom
    // exclusive. For a point at (10, 10, 18, 18), an x from 5 through 22 hits.
    return where.x >= point.left - 5 && where.x < point.right + 5 && where.y >= point.top - 5
           && where.y < point.bottom + 5;
}

Tyx::IMouseHandler* ProcessingDisplay::createMouseHandler (const Tyx::MouseEvent&)
{
    auto* handler = new DisplayMouseHandler (this);
    handler->setFlags (DisplayMouseHandler::kTrackFlags);
    return handler;
}

//------------------------------------------------------------------------------------------------
// Presets
//------------------------------------------------------------------------------------------------

Tyx::IDragHandler* ProcessingDisplay::createDragHandler (const Tyx::DragEvent& event)
{
    // The session is set to copy before the handler exists, even for a path the handler will later
    // refuse.
    if (event.session)
        event.session->setResult (Tyx::kDropCopy);
    // The display serves as both the handler's control and its drop target.
    return new PresetDragHandler (this, this, presetPathWord);
}

void ProcessingDisplay::setDropHighlight (bool state)
{
    dropHighlight = state;
    invalidateAll ();
}

bool ProcessingDisplay::loadPresetFile (const Tyx::IUrl& file)
{
    // applyPresetFile passes the groups it finds to applyPresetGroup through this callback.
    const MixerDocuments::ReadResult result =
        MixerDocuments::applyPresetFile (file, [this] (const Tyx::XmlNode& group) { applyPresetGroup (group); });
    // The drop is over unless the file was no preset at all; the caller learns whether anything was applied.
    if (result != MixerDocuments::kInvalid)
        setDropHighlight (false);
    return result == MixerDocuments::kRead;
}

void ProcessingDisplay::applyPresetGroup (const Tyx::XmlNode& group)
{
    // A name resolves to its parameter only if the parameter exists and acceptsPresetParameter
    // takes it; otherwise the callback returns null.
    MixerDocuments::applyChangedValues (group, [this] (const Tyx::CString& name) -> IParameter* {
        IParameter* parameter = findParameter (name.str ());
        return parameter && acceptsPresetParameter (parameter) ? parameter : nullptr;
    });
}

} // namespace Veltaron
