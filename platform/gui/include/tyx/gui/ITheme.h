#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphics;
class IImage;
class IView;
class IVisualStyle;

/// A mouse cursor of the theme.
class ICursor : public IUnknown
{
public:
    virtual void getName (String& name) = 0;
    virtual IImage* getImage () = 0;        ///< borrowed; null when the cursor names no image
    virtual Point getHotSpot () = 0;

    static constexpr UIDBytes iid = uidFromText ("{968fd310-0f4b-4032-b255-9d59a6195690}");
};

/// A loaded theme: images, cursors, fonts, metrics and colours, visual styles and forms (theme folders are
/// described in platform/gui/theme/README.md).
class ITheme : public IUnknown
{
public:
    virtual IImage* getImage (const char* name) = 0;                    ///< borrowed; null when absent
    /// Paints an image at the position with an opacity (0..1) through the port.
    virtual void drawImage (IGraphics& graphics, IImage* image, const Point& position, float opacity) = 0;
    virtual int32 getMetric (int32 metric) = 0;                         ///< ThemeMetric; 0 for an unknown number
    virtual Color getColor (int32 color) = 0;                           ///< ThemeColor; opaque black for an unknown number
    virtual IVisualStyle* getVisualStyle (const char* name) = 0;        ///< borrowed; null when absent
    /// A new container view (count 1) made from the form, with the controller (retained by the view) and one
    /// child per control bound to the parameter the controller finds under the control's name. Null for an
    /// unknown form; an unknown form and a name the controller does not resolve are logged and recorded.
    virtual IView* createView (const char* formName, IUnknown* controller, int32 flags) = 0;

    virtual int32 getMetricByName (const char* name, int32 defaultValue) = 0;          ///< numbered ones by their names too
    virtual Color getColorByName (const char* name, const Color& defaultColor) = 0;     ///< numbered ones by their names too
    virtual FontDescription getFont (const char* name, const FontDescription& defaultFont) = 0;
    virtual ICursor* getCursor (const char* name) = 0;                  ///< borrowed; null when absent

    // The headless record
    virtual int32 countReports () = 0;                                  ///< problems met while making views
    virtual bool getReport (int32 index, String& text) = 0;             ///< false outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{337e2fb9-c559-45ee-bebe-ad1ae26bd70c}");
};

} // namespace Tyx
