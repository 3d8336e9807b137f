#pragma once

#include "tyx/gui/ISprite.h"
#include "tyx/app/gui/IDrawable.h"
#include "tyx/gui/IView.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// A drag image over a view: keeps its rectangle, whether it is shown and how often it was painted again; it
/// holds its drawable until it ends (class kSpriteClass).
class Sprite : public Unknown, public ISprite
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISprite
    tresult setup (IView* view, const Rect& size, IDrawable* drawable) override;
    Rect getSize () override { return size; }
    void show (int32 flags) override;
    void hide (int32 flags) override;
    void moveTo (const Point& position, int32 flags) override;
    void resize (const Rect& size) override;
    void refresh () override;
    IDrawable* getDrawable () override { return drawable; }
    bool isVisible () override { return visible; }
    IView* getView () override { return view; }
    int32 countRefreshes () override { return refreshes; }
    int32 countResizes () override { return resizes; }
    void drawInto (IGraphics& graphics) override;

private:
    AutoPtr<IView> view;
    AutoPtr<IDrawable> drawable;
    Rect size;
    bool visible = false;
    int32 refreshes = 0;
    int32 resizes = 0;
};

} // namespace Tyx::Gui
