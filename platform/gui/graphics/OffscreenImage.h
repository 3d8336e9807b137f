#pragma once

#include "graphics/RecordingGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IOffscreenImage.h"

namespace Tyx::Gui {

/// The stand-in's offscreen image: a size and a recording port; what was drawn into it is read from the
/// port's calls (IGraphicsRecorder), like any port's.
class OffscreenImage : public Unknown, public IOffscreenImage, public IImage
{
public:
    OffscreenImage ();
    ~OffscreenImage () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IOffscreenImage
    void setSize (int32 newWidth, int32 newHeight) override;   ///< also forgets what was drawn
    IGraphics* getGraphics () override { return port; }

    // IImage
    int32 getWidth () override { return width; }
    int32 getHeight () override { return height; }
    int32 countFrames () override { return 1; }
    IImage* getFrame (int32 index) override { return index == 0 ? this : nullptr; }
    void getName (String& name) override;                      ///< "offscreen"

private:
    RecordingGraphics* port;    ///< owned
    int32 width = 0;
    int32 height = 0;
};

} // namespace Tyx::Gui
