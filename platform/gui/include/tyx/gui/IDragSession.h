#pragma once

#include "tyx/app/gui/Point.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IDragHandler;
class IUnknownList;
class IView;
class Variant;

/// A drag in progress, as drop targets see it; DropResult and DropEffect give its numbers.
class IDragSession : public IUnknown
{
public:
    virtual IUnknown* getSource () = 0;                         ///< what started it (borrowed), or null
    virtual int32 countItems () = 0;                            ///< the dragged objects
    virtual IUnknown* getItem (int32 index) = 0;                ///< borrowed; each may offer IUrl
    virtual bool getAttribute (Variant& value, const char* name) = 0;  ///< "focusItem" ...
    virtual void setAttribute (const char* name, const Variant& value) = 0;
    virtual int32 getResult () = 0;                             ///< DropResult or DropEffect; 0 no drop
    virtual void setResult (int32 result) = 0;
    virtual void setDragHandler (IDragHandler* handler) = 0;    ///< retained for the rest of the drag
    virtual IDragHandler* getDragHandler () = 0;                ///< borrowed; null when none was set

    static constexpr UIDBytes iid = uidFromText ("{5e9035e3-151b-4f10-bb87-a7b2de48debb}");
};

/// Starts a drag from the program (made by class, kDragOperationClass).
class IDragOperation : public IDragSession
{
public:
    virtual void addItem (IUnknown* item) = 0;                  ///< retained
    virtual void setSource (IUnknown* source) = 0;              ///< not retained
    /// Runs the drag from the view; the drop result when it ends. Headless: the drag goes to the drop target a
    /// test set (enter, over, drop, after drop), through the drag handler its control makes or the handler set on
    /// the session; without a target nothing is dropped.
    virtual int32 run (IView* view) = 0;

    // The headless record
    virtual void setDropTarget (IView* target, const Point& where, int32 keys) = 0;   ///< retained; null: none
    virtual IView* getSourceView () = 0;                        ///< the view run was called with (borrowed)

    static constexpr UIDBytes iid = uidFromText ("{52f5f393-ea2c-4cc8-aa3a-150d1fae2af5}");
};

} // namespace Tyx
