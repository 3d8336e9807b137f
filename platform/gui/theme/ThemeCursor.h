#pragma once

#include "theme/ThemeImage.h"
#include "tyx/gui/ITheme.h"

namespace Tyx::Gui {

/// A cursor of a theme: an image of the theme and its hot spot.
class ThemeCursor : public Unknown, public ICursor
{
public:
    ThemeCursor (const String& name, ThemeImage* image, const Point& hotSpot) : name (name), hotSpot (hotSpot)
    {
        this->image.share (image);
    }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICursor> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ICursor
    void getName (String& text) override { text = name; }
    IImage* getImage () override { return image; }
    Point getHotSpot () override { return hotSpot; }

private:
    String name;
    AutoPtr<ThemeImage> image;
    Point hotSpot;
};

} // namespace Tyx::Gui
