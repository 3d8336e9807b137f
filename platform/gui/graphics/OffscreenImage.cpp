#include "graphics/OffscreenImage.h"

#include "tyx/strings/String.h"

namespace Tyx::Gui {

OffscreenImage::OffscreenImage () : port (new RecordingGraphics) {}

OffscreenImage::~OffscreenImage ()
{
    port->release ();
}

tresult OffscreenImage::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IOffscreenImage> (this, iid, object) || answerInterface<IImage> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void OffscreenImage::setSize (int32 newWidth, int32 newHeight)
{
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    port->clearCalls ();
}

void OffscreenImage::getName (String& name)
{
    name = String ("offscreen");
}

} // namespace Tyx::Gui
