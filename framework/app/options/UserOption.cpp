/*
 * Implements an option component that owns its elements, collects their parameters and observes
 * each parameter that is a subject. A parameter change is re-announced as this option's own
 * "changed" message, and a "destroyed" notification drops the subject from the observed list, so
 * the destructor unregisters only from subjects it still knows. apply and revert walk the elements
 * and clear the option's own modified flag, while isModified reports that flag or any modified
 * element.
 */
#include "app/options/UserOption.h"

#include "app/components/CurrentTheme.h"
#include "core/objects/Message.h"
#include "tyx/gui/ITheme.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (UserOption, Component);

UserOption::UserOption (const String& name, const String& title) : Component (name, title)
{
    elements.setOwnsObjects (true);
}

UserOption::~UserOption ()
{
    // Unregisters from every subject still in the observed list before the signals are detached.
    for (ISubject* subject : observed)
        subject->removeObserver (this);
    observed.clear ();
    detachSignals ();
}

tresult UserOption::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUserOption> (this, iid, object))
        return kResultOk;
    return Component::queryInterface (iid, object);
}

IImage* UserOption::getIcon ()
{
    ITheme* theme = getCurrentTheme ();
    if (!theme)
        return nullptr;
    // The icon is looked up in the current theme by "OptionIcon:" followed by the component name,
    // e.g. "OptionIcon:Audio" for a component named Audio.
    MutableCString imageName ("OptionIcon:");
    imageName.append (Component::getName (), Encoding::kUTF8);
    return theme->getImage (imageName.str ());
}

bool UserOption::isModified ()
{
    if (modified)
        return true;
    for (int32 i = 0; i < elements.count (); i++)
        if (auto* element = static_cast<UserOptionElement*> (elements.at (i)); element && element->isModified ())
            return true;
    return false;
}

bool UserOption::apply ()
{
    for (int32 i = 0; i < elements.count (); i++)
        if (auto* element = static_cast<UserOptionElement*> (elements.at (i)); element && element->isModified ())
            element->apply ();
    modified = false;
    return true;
}

void UserOption::revert ()
{
    for (int32 i = 0; i < elements.count (); i++)
        if (auto* element = static_cast<UserOptionElement*> (elements.at (i)))
            element->revert ();
    // Every element reverts, modified or not.
    modified = false;
}

void UserOption::notify (ISubject* subject, IMessage& message)
{
    if (isMessage (message, kChanged.str ()))
    {
        UnknownPtr<IParameter> parameter (subject);
        // Only changes coming from parameters are forwarded; changes from other subjects just
        // reach Component.
        if (parameter)
        {
            AutoPtr<Message> changed = makeAuto<Message> (kChanged);
            if (changed)
                Object::signal (*changed);
        }
    }
    else if (isMessage (message, kDestroyed.str ()))
        std::erase (observed, subject);
    // Component receives every message, including the ones handled above.
    Component::notify (subject, message);
}

IView* UserOption::createView (const CString& name, const Variant&, const Rect&)
{
    ITheme* theme = getCurrentTheme ();
    // Only the view named "Options" is made, from the form named by formName, with this option as
    // its controller.
    if (!theme || name != "Options")
        return nullptr;
    return theme->createView (formName.str (), static_cast<IController*> (this), 0);
}

void UserOption::addElement (UserOptionElement* element)
{
    if (!element)
        return;
    if (IParameter* parameter = element->getParameter ())
    {
        // The parameter is added shared and this option registers as its observer; the subject is
        // remembered so that the destructor can unregister.
        parameters.addShared (parameter);
        UnknownPtr<ISubject> subject (parameter);
        if (subject)
        {
            subject->addObserver (this);
            observed.push_back (subject);
        }
    }
    // When the element array refuses the element, the caller's reference is released, while its
    // parameter stays added and observed.
    if (!elements.add (element))
        element->release ();
}

} // namespace Tyx
