#pragma once

#include "app/lists/ListItemContainer.h"

namespace Veltaron {

class ChannelList;

/// Lays the mixer window's strip views out side by side, in channel-list order.
class ChannelContainer : public Tyx::ListItemContainer
{
    TYX_DECLARE_CLASS (ChannelContainer, Tyx::ListItemContainer)

public:
    /// Retains the list; style 1 (horizontal).
    explicit ChannelContainer (ChannelList* list = nullptr, const Tyx::Rect& size = Tyx::Rect ());
};

} // namespace Veltaron
