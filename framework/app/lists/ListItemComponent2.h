#pragma once

#include "app/lists/ListItemComponent.h"

namespace Tyx {

/// The component of an item of a hierarchical list: its toggle "expanded" expands and collapses a folder, and
/// forms read the item's place in the tree through "depth", "isFirst", "isLast" and "canExpand".
class ListItemComponent2 : public ListItemComponent
{
    TYX_DECLARE_CLASS (ListItemComponent2, ListItemComponent)

public:
    static constexpr int32 kExpandedTag = 0x45787061;  ///< 'Expa'

    explicit ListItemComponent2 (const String& name = String ());  ///< adds "expanded" after "selected"
    ListItemComponent2 (const ListItemComponent2& other) = default;

    Object* clone () const override;
    bool getProperty (Variant& value, const MemberID& id) override;    ///< the tree properties, else the component's

    // IParamObserver
    /// "expanded" expands or collapses a folder with children and snaps back to 0 on an empty one.
    tresult paramChanged (IParameter* parameter) override;
};

} // namespace Tyx
