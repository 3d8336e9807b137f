#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IView;
struct KeyEvent;

/// What an inline edit control asks the view that hosts it: the host may take keys the editor does not
/// use itself (tab to the next field).
class IEditControlHost : public IUnknown
{
public:
    /// A key of the edit control's view; true when the host took it.
    virtual bool onEditKey (const KeyEvent& event, IView* editControl) = 0;
    /// Editing in the control ended.
    virtual void onEditEnded (IView* editControl) = 0;

    static constexpr UIDBytes iid = uidFromText ("{F2EFC091-9B48-4B3C-BD83-0635A5A4F146}");
};

} // namespace Tyx
