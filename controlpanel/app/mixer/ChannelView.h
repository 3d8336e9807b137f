#pragma once

#include "app/lists/ListItemView.h"

namespace Veltaron {

class ChannelComponent;

/// Shows one strip's main view inside the mixer's channel list; tab in a strip's edit field moves on to the
/// neighbouring strip. The mixer opens its detail page on a double click (wired by the mixer).
class ChannelView : public Tyx::ListItemView
{
    TYX_DECLARE_CLASS (ChannelView, Tyx::ListItemView)

public:
    /// Retains the strip; style 0.
    explicit ChannelView (ChannelComponent* strip = nullptr, const Tyx::Rect& size = Tyx::Rect ());

    // IEditControlHost
    bool onEditKey (const Tyx::KeyEvent& event, Tyx::IView* editControl) override; ///< tab moves editing on
    void onDoubleClick (const Tyx::MouseEvent& event) override;                   ///< the mixer's detail page opens or closes

    ChannelComponent* getStrip () const; ///< the controller as a strip, or null
};

} // namespace Veltaron
