#pragma once

// A menu item that keeps its check mark, and whether it was ever set, for the menus that mark the current choice.

#include "tyx/base/Unknown.h"
#include "tyx/gui/IMenu.h"

namespace Tyx::Testing {

class CheckMarkItem : public Unknown, public IMenuItem
{
public:
    int checked = -1;       ///< -1: never set; else 1 checked, 0 not

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMenuItem> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    void setChecked (bool state) override { checked = state ? 1 : 0; }
    bool isChecked () override { return checked == 1; }
};

} // namespace Tyx::Testing
