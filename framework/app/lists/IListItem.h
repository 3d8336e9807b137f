#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IItemList;

/// One entry of an item list as other objects see it.
class IListItem : public IUnknown
{
public:
    virtual IItemList* getItemList () = 0;          ///< the list it belongs to (borrowed), or null
    virtual IUnknown* getController () = 0;        ///< the component behind it (borrowed), or null
    virtual bool isSelected () = 0;
    virtual void setSelected (bool state) = 0;     ///< stores the state; nothing is announced by the list

    static constexpr UIDBytes iid = uidFromText ("{205fb515-cc76-40a8-9a20-40e9f7e445cc}");
};

} // namespace Tyx
