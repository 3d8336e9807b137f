#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IImage;

/// One page of the options dialog: a form with a title and an icon whose settings can be applied or reverted.
class IUserOption : public IUnknown
{
public:
    virtual const String& getName () = 0;       ///< the page's name ("CommandEditorOption")
    virtual const String& getTitle () = 0;      ///< the title, which may be empty
    virtual IImage* getIcon () = 0;             ///< borrowed; null without theme or image
    virtual bool isModified () = 0;             ///< something differs from what was applied
    virtual bool apply () = 0;                  ///< takes over what was changed
    virtual void revert () = 0;                 ///< gives up what was changed
    virtual void onClose () = 0;                ///< the dialog closes

    static constexpr UIDBytes iid = uidFromText ("{F5C54669-B7BD-43BA-B3C7-2ECE5B2595F9}");
};

/// An ordered set of option pages that remembers which page was selected last.
class IUserOptionList : public IUnknown
{
public:
    virtual const String& getName () = 0;                       ///< "UserOptions" unless named
    virtual const String& getTitle () = 0;                      ///< the title, or the name
    virtual int32 countOptions () = 0;
    virtual IUserOption* getOption (int32 index) = 0;           ///< borrowed; null outside or for a child that is no page
    virtual const String& getLastSelected () = 0;               ///< the name of the page selected last
    virtual void setLastSelected (const String& name) = 0;

    static constexpr UIDBytes iid = uidFromText ("{A3FD6C2C-00C1-4F46-8AFF-F6CEAD7287D1}");
};

} // namespace Tyx
