#pragma once

#include "app/params/ListParam.h"
#include "tyx/app/params/IMenuExtension.h"

namespace Tyx {

/// A list parameter shown as a menu; its controller may add to the menu while it is built.
class MenuParam : public ListParam, public IMenuExtension
{
    TYX_DECLARE_CLASS (MenuParam, ListParam)

public:
    explicit MenuParam (const CString& name = CString ()) : ListParam (name) {}
    MenuParam (const MenuParam& other) = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return ListParam::retain (); }
    uint32 release () override { return ListParam::release (); }

    Object* clone () const override { return new MenuParam (*this); }

    // IMenuExtension
    void extendMenu (IUnknown* menu) override;
};

} // namespace Tyx
