/*
 * Builds the strip container by passing the list and size to ListItemContainer with style flags
 * {1, 0}.
 */
#include "controlpanel/mixer/strips/ChannelContainer.h"

#include "controlpanel/app/mixer/ChannelList.h"

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelContainer, Tyx::ListItemContainer);

ChannelContainer::ChannelContainer (ChannelList* list, const Tyx::Rect& size)
: ListItemContainer (list, size, Tyx::StyleFlags {1, 0})
{}

} // namespace Veltaron
