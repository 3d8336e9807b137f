#include "app/gui/GraphicsHelper.h"

#include "app/controls/CreateInstance.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

AutoPtr<IGraphicsPath> GraphicsHelper::createPath ()
{
    return createInstance<IGraphicsPath> (kGraphicsPathClass);
}

} // namespace Tyx
