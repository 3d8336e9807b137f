#pragma once

// An options page of the test's own, for lists and dialogs that take any IUserOption: it counts what was asked
// of it.

#include "tyx/app/options/IUserOption.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx::Testing {

/// A page whose name is also its title; modified until told otherwise; counts applies, reverts and closes.
class TestOptionPage : public Unknown, public IUserOption
{
public:
    explicit TestOptionPage (const char* name) : name (name) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IUserOption> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    const String& getName () override { return name; }
    const String& getTitle () override { return name; }
    IImage* getIcon () override { return nullptr; }
    bool isModified () override { return modified; }
    bool apply () override
    {
        applied++;
        return true;
    }
    void revert () override { reverted++; }
    void onClose () override { closed++; }

    String name;                ///< the name and title
    bool modified = true;       ///< what isModified answers
    int32 applied = 0;          ///< apply calls
    int32 reverted = 0;         ///< revert calls
    int32 closed = 0;           ///< onClose calls
};

} // namespace Tyx::Testing
