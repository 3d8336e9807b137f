/*
 * Base drop target. prepare gathers into dragItems the dragged objects that acceptItem lets
 * through, and makes the sprite from the builder's lines. Each drag step then runs its own part
 * and passes the event on to the child handler, if there is one. Only the outermost handler shows
 * key help, on enter, and it is cleared on leave and on drop.
 */
#include "app/dragdrop/DragHandler.h"

#include "app/controls/KeyHelp.h"
#include "app/dragdrop/DraggedObjects.h"
#include "app/controls/UserControl.h"
#include "tyx/core/containers/IContainer.h"
#include "tyx/gui/IDragSession.h"

namespace Tyx {

// Hidden: drop targets make their handlers, nothing makes one by name.
TYX_DEFINE_CLASS_HIDDEN (DragHandler, Object);

namespace {

/// Set while a handler runs its child's dragEnter: the key help is the outermost handler's alone.
bool childEnterRunning = false;

} // namespace

DragHandler::DragHandler () : DragHandler (static_cast<IView*> (nullptr)) {}

// The builder gets the same view, and without a view it never makes a sprite.
DragHandler::DragHandler (IView* view) : view (view), spriteBuilder (view) {}

DragHandler::DragHandler (UserControl* control) : DragHandler (control ? control->getView () : nullptr) {}

DragHandler::~DragHandler () = default;

tresult DragHandler::queryInterface (UIDRef iid, void** object)
{
    // IDragHandler is answered through the AbstractDragHandler base, which implements it; every
    // other interface is left to Object.
    if (answerInterface<IDragHandler> (static_cast<AbstractDragHandler*> (this), iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool DragHandler::dragEnter (const DragEvent& event)
{
    if (!childEnterRunning)
        showHelp ();
    if (AutoPtr<IDragHandler> next = child)
    {
        // The flag is saved and restored rather than cleared, so with nested handlers several
        // levels deep it stays set until the outermost child returns.
        const bool wasRunning = childEnterRunning;
        childEnterRunning = true;
        next->dragEnter (event);
        childEnterRunning = wasRunning;
    }
    moveSprite (event);
    return true;
}

bool DragHandler::dragOver (const DragEvent& event)
{
    if (AutoPtr<IDragHandler> next = child)
        next->dragOver (event);
    moveSprite (event);
    return true;
}

bool DragHandler::dragLeave (const DragEvent& event)
{
    clearKeyHelp ();
    if (AutoPtr<IDragHandler> next = child)
        next->dragLeave (event);
    hideSprite ();
    return true;
}

bool DragHandler::drop (const DragEvent& event)
{
    clearKeyHelp ();
    if (AutoPtr<IDragHandler> next = child)
        next->drop (event);
    hideSprite ();
    return true;
}

bool DragHandler::afterDrop (const DragEvent& event)
{
    if (AutoPtr<IDragHandler> next = child)
        next->afterDrop (event);
    return true;
}

// Every object is accepted, and the extra retain is the new reference the caller then owns.
IUnknown* DragHandler::acceptItem (IUnknown* object, IUnknown*)
{
    if (object)
        object->retain ();
    return object;
}

void DragHandler::buildSprite () {}

bool DragHandler::describeKeys (IHelpInfo&)
{
    return false;
}

bool DragHandler::prepare (IContainer* items, IDragSession* session)
{
    IUnknown* context = session ? session->getSource () : nullptr;
    collectItems (items, context);
    buildSprite ();
    createSprite ();
    return !dragItems->isEmpty ();
}

bool DragHandler::prepareData (IUnknown* data, IDragSession* session)
{
    auto items = makeAuto<UnknownList> ();
    for (IUnknown* object : getDraggedObjects (data ? data : session))
        items->add (object, true);
    return prepare (items, session);
}

void DragHandler::collectItems (IContainer* items, IUnknown* context)
{
    if (!items)
        return;
    AutoPtr<IUnknownIterator> iterator = adopt (items->createIterator ());
    while (iterator && !iterator->done ())
    {
        IUnknown* accepted = acceptItem (iterator->nextUnknown (), context);
        // acceptItem's reference goes to the list; if the list does not take it, the reference is
        // released here so it does not leak.
        if (accepted && !dragItems->add (accepted, false))
            accepted->release ();
    }
}

void DragHandler::createSprite ()
{
    // Once a sprite exists, further calls change nothing, even if lines were added since.
    if (sprite)
        return;
    sprite = spriteBuilder.createSprite ();
    spriteOffset = spriteBuilder.getOffset ();
}

void DragHandler::showHelp ()
{
    showKeyHelp ([this] (IHelpInfo& info) { return describeKeys (info); });
}

} // namespace Tyx
