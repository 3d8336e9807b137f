#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IDrawable;
class IGraphics;
class IView;

/// A drawing that floats over a view (drag feedback). Made by class (kSpriteClass); hidden until shown.
class ISprite : public IUnknown
{
public:
    /// The view it floats over, its rectangle (the top-left corner its position) and what it shows; the view and
    /// the drawable are retained. False for a null drawable.
    virtual tresult setup (IView* view, const Rect& size, IDrawable* drawable) = 0;
    virtual Rect getSize () = 0;
    virtual void show (int32 flags) = 0;
    virtual void hide (int32 flags) = 0;
    virtual void moveTo (const Point& position, int32 flags) = 0;      ///< keeps the size
    virtual void resize (const Rect& size) = 0;                        ///< a new rectangle; the drawable is painted again
    virtual void refresh () = 0;                                       ///< the drawable is painted again
    virtual IDrawable* getDrawable () = 0;                             ///< borrowed; null before setup

    // The headless record
    virtual bool isVisible () = 0;
    virtual IView* getView () = 0;                                     ///< borrowed; null before setup
    virtual int32 countRefreshes () = 0;                               ///< refresh calls
    virtual int32 countResizes () = 0;                                 ///< resize calls
    /// Paints the drawable into the port over (0, 0, width, height), as the screen would.
    virtual void drawInto (IGraphics& graphics) = 0;

    static constexpr UIDBytes iid = uidFromText ("{2304098d-89a4-4333-b94d-0206c31124e9}");
};

} // namespace Tyx
