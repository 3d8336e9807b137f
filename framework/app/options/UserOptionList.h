#pragma once

#include "app/components/Component.h"
#include "core/containers/Vector.h"
#include "tyx/app/options/IUserOption.h"

namespace Tyx {

class UserOption;

/// An ordered set of option pages: its child components that are pages, then extra pages that are no children.
/// Remembers the name of the page selected last and keeps it as "lastSelected".
class UserOptionList : public Component, public IUserOptionList
{
    TYX_DECLARE_CLASS (UserOptionList, Component)

public:
    /// An empty name becomes "UserOptions".
    explicit UserOptionList (const String& name = String (), const String& title = String ());

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IUserOptionList
    const String& getName () override { return Component::getName (); }
    const String& getTitle () override { return Component::getTitle (); }
    int32 countOptions () override;
    IUserOption* getOption (int32 index) override;
    const String& getLastSelected () override { return lastSelected; }
    void setLastSelected (const String& name) override { lastSelected = name; }

    bool load (const Storage& storage) override;       ///< "lastSelected"; true
    bool save (const Storage& storage) const override; ///< "lastSelected"; true

    /// Adds the page as a child, taking over the caller's reference.
    bool addOption (UserOption* page);
    /// A page that is no child (borrowed: its owner keeps it alive while it is listed).
    void addExtraOption (IUserOption* page);
    /// The first page, in getOption order, whose name is exactly the name; null when none.
    IUserOption* findOption (const String& name);

protected:
    String lastSelected;
    Vector<IUserOption*> extraOptions {5};
};

} // namespace Tyx
