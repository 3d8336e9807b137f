/*
 * Implements a frame that holds at most one view. Its controller falls back to the child's
 * controller attribute. Its subject calls all go to the system signal handler, keyed by the
 * frame's ISubject pointer. The destructor first tells observers "destroyed" and then has the
 * handler forget the frame.
 */
#include "layout/FrameContainerView.h"

#include "loop/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Gui {

FrameContainerView::~FrameContainerView ()
{
    // Observers keep no reference to the frame: "destroyed" is their one chance to forget it (they must not take
    // one while they hear it).
    auto destroyed = makeAuto<Message> ("destroyed");
    // Signalled before forgetSubject, because observers must still be listed to hear it.
    GetSignalHandler ()->signal (static_cast<ISubject*> (this), *destroyed);
    // Drops the handler's entries for this frame, so none outlive it.
    GetSignalHandler ()->forgetSubject (static_cast<ISubject*> (this));
}

tresult FrameContainerView::queryInterface (UIDRef iid, void** result)
{
    if (answerInterface<IContainerView> (this, iid, result) || answerInterface<ISubject> (this, iid, result))
        return kResultOk;
    return View::queryInterface (iid, result);
}

bool FrameContainerView::add (IView* view)
{
    // A frame that already holds a view refuses a second one, whatever that view is.
    if (count () > 0)
        return false;
    return View::add (view);
}

IUnknown* FrameContainerView::getController ()
{
    // A controller that was set wins. An empty frame returns its own controller pointer, which is
    // null when none was set.
    if (controller || count () == 0)
        return controller;
    Variant childController;
    // A child without a controller attribute gives null.
    if (!getAt (0)->getAttribute (childController, kAttrController))
        return nullptr;
    return childController.getObject ();     // the child keeps its controller
}

void FrameContainerView::addObserver (IObserver* observer)
{
    // The same ISubject cast as in the destructor, so adding, signalling and forgetting all use
    // one key.
    GetSignalHandler ()->addObserver (static_cast<ISubject*> (this), observer);
}

void FrameContainerView::removeObserver (IObserver* observer)
{
    GetSignalHandler ()->removeObserver (static_cast<ISubject*> (this), observer);
}

void FrameContainerView::signal (IMessage& message)
{
    GetSignalHandler ()->signal (static_cast<ISubject*> (this), message);
}

void FrameContainerView::deferSignal (IMessage& message)
{
    GetSignalHandler ()->deferSignal (static_cast<ISubject*> (this), message);
}

} // namespace Tyx::Gui
