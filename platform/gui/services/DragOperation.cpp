#include "services/DragOperation.h"

#include "tyx/app/gui/IUserControl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IUserControlHost.h"

namespace Tyx::Gui {

DragOperation::~DragOperation () = default;

tresult DragOperation::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDragOperation> (this, iid, object) || answerInterface<IDragSession> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IUnknown* DragOperation::getItem (int32 index)
{
    if (index < 0 || index >= countItems ())
        return nullptr;
    return items[static_cast<size_t> (index)];
}

bool DragOperation::getAttribute (Variant& value, const char* name)
{
    auto found = attributes.find (name ? name : "");
    if (found == attributes.end ())
        return false;
    value = found->second;
    return true;
}

void DragOperation::setAttribute (const char* name, const Variant& value)
{
    Variant stored = value;
    stored.share ();
    attributes[name ? name : ""] = stored;
}

void DragOperation::addItem (IUnknown* item)
{
    if (item)
        items.push_back (AutoPtr<IUnknown> ().share (item));
}

void DragOperation::setDropTarget (IView* newTarget, const Point& newWhere, int32 newKeys)
{
    target.share (newTarget);
    where = newWhere;
    keys = newKeys;
}

int32 DragOperation::run (IView* view)
{
    sourceView.share (view);
    result = 0;
    if (!target)
        return result;

    // Kept for the whole drag: a handler or a view may let go of this operation or of the target meanwhile.
    const auto keep = retained<IDragOperation> (this);
    AutoPtr<IView> over = target;

    DragEvent event;
    event.where = where;
    event.keys = keys;
    event.session = this;

    // The control under the pointer may hand out a handler; else its view takes the drag events itself.
    AutoPtr<IDragHandler> handler;
    void* object = nullptr;
    if (over->queryInterface (IUserControlHost::iid, &object) == kResultOk && object)
    {
        AutoPtr<IUserControlHost> host = adopt (static_cast<IUserControlHost*> (object));
        if (IUserControl* control = host->getUserControl ())
        {
            event.eventType = kDragEnter;
            handler = adopt (control->createDragHandler (event));
        }
    }

    // A handler the session was given (a data target installs one) takes over from there on.
    auto current = [&] () -> IDragHandler* { return dragHandler ? dragHandler.get () : handler.get (); };
    const int32 steps[] = {kDragEnter, kDragOver, kDrop};
    IDragHandler* entered = nullptr;    // only compared: the handler that has been told the drag entered
    for (int32 step : steps)
    {
        event.eventType = step;
        AutoPtr<IDragHandler> active;
        active.share (current ());
        if (!active)
        {
            over->handleEvent (event);
            continue;
        }
        if (step != kDragEnter && active.get () != entered)
        {
            // Installed by the view while the drag entered (its item model took the drag): it enters now.
            event.eventType = kDragEnter;
            active->dragEnter (event);
            event.eventType = step;
        }
        entered = active.get ();
        switch (step)
        {
        case kDragEnter: active->dragEnter (event); break;
        case kDragOver: active->dragOver (event); break;
        default:
            active->drop (event);
            active->afterDrop (event);
            break;
        }
    }
    dragHandler.release ();
    return result;
}

} // namespace Tyx::Gui
