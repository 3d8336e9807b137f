#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IDrawable;
class IView;

/// A drawing that floats over a view (drag feedback). Made by class (kSpriteClass).
class ISprite : public IUnknown
{
public:
    virtual tresult setup (IView* view, const Rect& size, IDrawable* drawable) = 0;   ///< the view and drawable are retained
    virtual Rect getSize () = 0;
    virtual void show (int32 flags) = 0;
    virtual void hide (int32 flags) = 0;
    virtual void moveTo (const Point& position, int32 flags) = 0;
    virtual void resize (const Rect& size) = 0;
    virtual void refresh () = 0;

    static constexpr UIDBytes iid = uidFromText ("{2304098d-89a4-4333-b94d-0206c31124e9}");
};

} // namespace Tyx
