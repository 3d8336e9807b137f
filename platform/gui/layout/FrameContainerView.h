#pragma once

#include "tyx/core/objects/IObject.h"
#include "tyx/gui/IContainerView.h"
#include "views/View.h"

namespace Tyx::Gui {

/// A frame for one view that the program fills and empties (kFrameContainerClass): it holds at most one child
/// (a second add is refused until the first is removed), reports the child's controller as its own unless one
/// was set (IContainerView), and is a subject (ISubject, through the signal handler) whose observers hear
/// "destroyed" when the frame goes.
class FrameContainerView : public View, public IContainerView, public ISubject
{
public:
    ~FrameContainerView () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IViewChildren
    bool add (IView* view) override;

    // IContainerView
    void setObject (IUnknown* newObject) override { object.share (newObject); }
    IUnknown* getObject () override { return object; }
    void setController (IUnknown* newController) override { controller.share (newController); }
    IUnknown* getController () override;

    // ISubject
    void addObserver (IObserver* observer) override;
    void removeObserver (IObserver* observer) override;
    void signal (IMessage& message) override;
    void deferSignal (IMessage& message) override;

private:
    AutoPtr<IUnknown> object;
};

} // namespace Tyx::Gui
