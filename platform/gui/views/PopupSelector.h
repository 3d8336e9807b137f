#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/ITheme.h"

namespace Tyx::Gui {

/// The headless pop-up selector: each pop-up goes into a record shared by all instances and closes at once
/// with the next queued answer, else without a choice.
class PopupSelector : public Unknown, public IPopupSelector, public IPopupSelectorRecorder
{
public:
    /// The module ends: the shared record and queue are forgotten.
    static void end ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IPopupSelector
    void setTheme (ITheme* newTheme) override { theme.share (newTheme); }
    bool popup (IParameter* parameter, IView* view, const Point& position, const Point& limit) override;

    // IPopupSelectorRecorder
    void queueAnswer (int32 index) override;
    int32 countPopups () override;
    bool getPopup (int32 index, PopupRecord& record) override;
    void clearPopups () override;

private:
    AutoPtr<ITheme> theme;
};

} // namespace Tyx::Gui
