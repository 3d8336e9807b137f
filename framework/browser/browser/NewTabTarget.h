#pragma once

#include "app/components/Component.h"
#include "app/dragdrop/IDataTarget.h"

namespace Tyx {

class Browser;
class BrowserNode;

/// The drop target of a browser's tab bar (the child component "TabsDropTarget", found through the browser's
/// "tabsDropTarget"): a dropped item that the browser can open becomes the root of a new tab. What can be
/// opened is a kind of browser's choice (canOpenData, getNodeForData); a plain browser opens nothing.
class NewTabTarget : public Component, public IDataTarget
{
    TYX_DECLARE_CLASS (NewTabTarget, Component)

public:
    explicit NewTabTarget (Browser* browser = nullptr); ///< not retained: the browser owns its children

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override; ///< IDataTarget, else the component's answer
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IDataTarget
    /// With a view, installs a drag handler that shows "New Tab" and hands the drop back here; drop result 2.
    bool canInsertData (IUnknown* data, IDragSession* session, IView* view) override;
    /// A new root tab, rooted at the node the data names when there is one.
    bool insertData (IUnknown* data, IDragSession* session) override;

    /// Whether the browser can open the data in a tab; false here.
    virtual bool canOpenData (Browser* browser, IUnknown* data);
    /// The node the data names (borrowed), or null; null here.
    virtual BrowserNode* getNodeForData (Browser* browser, IUnknown* data);

    Object* clone () const override; ///< a target of no browser until its browser is set
    Browser* getBrowser () const { return browser; }
    void setBrowser (Browser* newBrowser) { browser = newBrowser; } ///< not retained

protected:
    Browser* browser = nullptr;
};

} // namespace Tyx
