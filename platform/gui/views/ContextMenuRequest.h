#pragma once

#include "tyx/gui/IContextMenuRequest.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// The object of one context event: keeps the item the handling view named. Headless, no menu is shown.
class ContextMenuRequest : public Unknown, public IContextMenuRequest
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IContextMenuRequest
    void setItem (IUnknown* newItem) override { item.share (newItem); }
    IUnknown* getItem () override { return item; }

private:
    AutoPtr<IUnknown> item;
};

} // namespace Tyx::Gui
