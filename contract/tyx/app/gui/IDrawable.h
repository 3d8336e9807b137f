#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphics;
class IImage;

/// What the GUI module hands to a drawable's draw: the port and where to paint.
struct DrawArgs
{
    IGraphics* graphics = nullptr;  ///< the port, borrowed for the call
    const Rect* target = nullptr;   ///< where the drawable goes
    const Rect* clip = nullptr;     ///< what needs painting
};

/// Something the GUI module paints for the program: a sprite's picture, a fill, an image.
class IDrawable : public IUnknown
{
public:
    virtual void draw (const DrawArgs& args) = 0;
    virtual float getOpacity () = 0;        ///< 0..1, applied by the GUI module over the whole drawing

    static constexpr UIDBytes iid = uidFromText ("{e999120b-ca98-4f48-ab2f-76a9cc6404ba}");
};

/// A drawable that paints an image.
class IImageDrawable : public IDrawable
{
public:
    virtual IImage* getImage () = 0;        ///< borrowed

    static constexpr UIDBytes iid = uidFromText ("{cd8bad78-be69-4515-8309-af34700a8af0}");
};

} // namespace Tyx
