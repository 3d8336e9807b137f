/*
 * Describes one theme image by name, file and size, possibly a strip of frames. A multi-frame
 * image builds its frame images on the first frame request and keeps them; a one-frame image
 * serves as its own only frame.
 */
#include "theme/ThemeImage.h"

#include <cstring>

namespace Tyx::Gui {

// A frame count below 1 is raised to 1, so every image has at least one frame.
ThemeImage::ThemeImage (const String& name, const String& file, int32 width, int32 height, int32 frames)
: name (name), file (file), width (width), height (height), frameCount (frames < 1 ? 1 : frames)
{}

tresult ThemeImage::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IImage> (this, iid, object) || answerInterface<IImageFrames> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IImage* ThemeImage::getFrame (int32 index)
{
    if (index < 0 || index >= frameCount)
        return nullptr;
    if (frameCount == 1)
        return this;
    if (frames.empty ())
    {
        // A frame is named after the image and its index: "fader[2]".
        for (int32 i = 0; i < frameCount; i++)
        {
            String frameName = name;
            frameName.append ("[").appendIntValue (i).append ("]");
            frames.push_back (makeAuto<ThemeImage> (frameName, file, width, height, 1));
        }
    }
    // The list holds frameCount entries once built, so any index that passed the check above is
    // valid.
    return frames[static_cast<size_t> (index)].get ();
}

int32 ThemeImage::getFrameIndex (const char* state)
{
    static const char* const kStates[] = {"normal", "pressed", "mouseover", "disabled"};
    // Only the first four frames carry state names; with two frames, "disabled" answers -1.
    for (int32 i = 0; i < frameCount && i < 4; i++)
        if (state && std::strcmp (state, kStates[i]) == 0)
            return i;
    return -1;
}

} // namespace Tyx::Gui
