#pragma once

#include "tyx/gui/IImage.h"
#include "tyx/gui/IImageFrames.h"
#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx::Gui {

/// A theme image: its name, its file in the theme folder, the size of a frame and its frames. Headless: the
/// pixels are never read.
class ThemeImage : public Unknown, public IImage, public IImageFrames
{
public:
    /// An image of frames of the size (frames 1: a plain image).
    ThemeImage (const String& name, const String& file, int32 width, int32 height, int32 frames);

    const String& getFile () const { return file; }      ///< relative to the theme folder

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IImage
    int32 getWidth () override { return width; }
    int32 getHeight () override { return height; }
    int32 countFrames () override { return frameCount; }
    IImage* getFrame (int32 index) override;
    void getName (String& text) override { text = name; }

    // IImageFrames
    int32 getFrameIndex (const char* state) override;     ///< "normal" 0, "pressed" 1, "mouseover" 2, "disabled" 3
    void setCurrentFrame (int32 index) override { currentFrame = index >= 0 && index < frameCount ? index : -1; }
    int32 getCurrentFrame () override { return currentFrame; }

private:
    String name;
    String file;
    int32 width;
    int32 height;
    int32 frameCount;
    int32 currentFrame = -1;
    std::vector<AutoPtr<ThemeImage>> frames;    ///< made on first use; empty for a plain image
};

} // namespace Tyx::Gui
