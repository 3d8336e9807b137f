#pragma once

#include "theme/ThemeCursor.h"
#include "theme/ThemeData.h"
#include "theme/VisualStyle.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemePainter.h"
#include "tyx/strings/CString.h"

namespace Tyx {
class ITranslationTable;
}

namespace Tyx::Gui {

/// A loaded theme.
class Theme : public Unknown, public ITheme, public IThemePainter
{
public:
    /// Takes over the data of a description; the table (retained) translates the forms' titles.
    Theme (ThemeData&& data, const CString& applicationID, ITranslationTable* table);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITheme
    IImage* getImage (const char* name) override;
    void drawImage (IGraphics& graphics, IImage* image, const Point& position, float opacity) override;
    int32 getMetric (int32 metric) override;
    Color getColor (int32 color) override;
    IVisualStyle* getVisualStyle (const char* name) override;
    IView* createView (const char* formName, IUnknown* controller, int32 flags) override;
    int32 getMetricByName (const char* name, int32 defaultValue) override;
    Color getColorByName (const char* name, const Color& defaultColor) override;
    FontDescription getFont (const char* name, const FontDescription& defaultFont) override;
    ICursor* getCursor (const char* name) override;
    int32 countReports () override { return static_cast<int32> (reports.size ()); }
    bool getReport (int32 index, String& text) override;

    // IThemePainter
    void drawCheckBox (IGraphics& graphics, const Rect& rect, int32 state, int32 visualState) override;
    void drawButtonFrame (IGraphics& graphics, const Rect& rect, int32 visualState) override;

private:
    ThemeData data;
    MutableCString applicationID;
    AutoPtr<ITranslationTable> table;
    std::map<std::string, AutoPtr<VisualStyle>> styles;
    std::map<std::string, AutoPtr<ThemeCursor>> cursors;
    std::vector<String> reports;

    void report (const String& text);
    /// Asks the controller for the named view of a <View> element and places it in the form; reported when none.
    void addFactoryView (IView& form, const String& formText, const FormControlData& control, IUnknown* controller);
};

} // namespace Tyx::Gui
