#pragma once

#include "app/dragdrop/DragHandler.h"
#include "app/dragdrop/IDataTarget.h"
#include "core/containers/UnknownList.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Tyx {

/// A drag handler that hands what was dropped to a data target once the drop is over: the tab bar's target
/// installs one, so that a drop on it opens a new tab. Everything else is the handler's own (Base).
template <class Base>
class DragHandlerDelegate : public Base
{
public:
    /// On the view (not retained); the target is not retained either: it outlives the drag it set the handler for.
    DragHandlerDelegate (IView* view, IDataTarget* target) : Base (view), target (target) {}

    /// The handler's own step first; then the target's insertData with the handler's items, or the session's
    /// when it kept none. False without a target.
    bool afterDrop (const DragEvent& event) override
    {
        Base::afterDrop (event);
        if (!target)
            return false;
        UnknownList& kept = Base::getDragItems ();
        if (!kept.isEmpty ())
            return target->insertData (static_cast<IUnknownList*> (&kept), event.session);
        auto dropped = makeAuto<UnknownList> ();
        if (IDragSession* session = event.session)
            for (int32 index = 0; index < session->countItems (); ++index)
                dropped->add (session->getItem (index), true);
        return target->insertData (static_cast<IUnknownList*> (dropped.get ()), event.session);
    }

    IDataTarget* getTarget () const { return target; } ///< borrowed; or null

private:
    IDataTarget* target = nullptr;
};

} // namespace Tyx
