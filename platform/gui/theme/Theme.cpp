/*
 * Answers lookups by name for a loaded theme (images, metrics, colours, fonts, styles, cursors),
 * falling back to the caller's default or null on a miss. The constructor makes one style object
 * and one cursor object per entry up front, so later lookups only search maps. createView builds a
 * form as a container of control views bound to the controller's parameters; addFactoryView adds
 * the <View> elements, either made by the controller or built by recursing into createView for a
 * nested form. A thread-local record of the forms under construction guards that recursion against
 * self-inclusion, too deep nesting and too many views. Problems become reports, kept for reading
 * back and logged as warnings.
 */
#include "theme/Theme.h"

#include "theme/ThemePainter.h"
#include "views/ContainerView.h"
#include "views/FormControlView.h"
#include "tyx/app/components/IController.h"
#include "tyx/app/components/IViewFactory.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImageFrames.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/translation/ITranslationTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tyx::Gui {

namespace {

/// The forms being built on this thread, outermost first, and the views the outermost one has made so far.
struct FormBuild
{
    std::vector<std::string> path;
    // Counts every control walked since the outermost form started, nested forms' controls
    // included.
    int32 views = 0;
    bool bounded = false;       ///< the bound was reached and reported
};
// Per thread, so builds on different threads keep separate paths and counts.
thread_local FormBuild formBuild;

// Once the path holds this many forms, a nested form is not built and its <View> is reported as
// missing instead.
constexpr int32 kMaxFormNesting = 16;       ///< forms inside forms
// Checked after pre-incrementing the count for each control, so control number 10001 stops the
// build.
constexpr int32 kMaxFormViews = 10000;      ///< views of one form, nested forms included

} // namespace

// Style and cursor objects get their UTF-8 key as a String name; the maps stay keyed by the UTF-8
// names.
Theme::Theme (ThemeData&& themeData, const CString& applicationID, ITranslationTable* translations)
: data (std::move (themeData)), applicationID (applicationID)
{
    table.share (translations);
    for (const auto& [key, style] : data.styles)
    {
        String name;
        name.appendCString (Encoding::kUTF8, key.c_str ());
        // Each style is handed the theme's images along with its own values.
        styles[key] = makeAuto<VisualStyle> (name, style, data.images);
    }
    for (const auto& [key, cursor] : data.cursors)
    {
        String name;
        name.appendCString (Encoding::kUTF8, key.c_str ());
        // A cursor naming an image the theme lacks gets a null image instead of failing.
        auto image = data.images.find (cursor.image);
        cursors[key] = makeAuto<ThemeCursor> (name, image != data.images.end () ? image->second.get () : nullptr, cursor.hotSpot);
    }
}

tresult Theme::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ITheme> (this, iid, object) || answerInterface<IThemePainter> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

IImage* Theme::getImage (const char* name)
{
    // A null name is searched as the empty name, as in every lookup below; a miss answers null.
    auto found = data.images.find (name ? name : "");
    return found != data.images.end () ? found->second.get () : nullptr;
}

void Theme::drawImage (IGraphics& graphics, IImage* image, const Point& position, float opacity)
{
    const ImageMode mode {0, opacity};
    // A filmstrip whose frame was chosen shows that frame.
    if (UnknownPtr<IImageFrames> frames (image); frames && frames->getCurrentFrame () >= 0)
        if (IImage* frame = image->getFrame (frames->getCurrentFrame ()))
            image = frame;
    // Without a chosen frame, or when the frame lookup fails, the whole image is drawn.
    graphics.drawImage (image, &position, &mode);
}

void Theme::drawCheckBox (IGraphics& graphics, const Rect& rect, int32 state, int32 visualState)
{
    ThemePainter::drawCheckBox (*this, graphics, rect, state, visualState);
}

void Theme::drawButtonFrame (IGraphics& graphics, const Rect& rect, int32 visualState)
{
    ThemePainter::drawButtonFrame (*this, graphics, rect, visualState);
}

int32 Theme::getMetric (int32 metric)
{
    // Out of range answers 0 with no lookup; otherwise the theme value by name wins over the
    // built-in default, e.g. metric 1 looks up "margin" and falls back to 4.
    if (metric < 0 || metric >= kThemeMetricCount)
        return 0;
    return getMetricByName (kNumberedMetrics[metric].name, kNumberedMetrics[metric].value);
}

Color Theme::getColor (int32 color)
{
    // Out of range answers a default Color; otherwise, e.g., colour 1 looks up "text" and falls
    // back to its built-in default.
    if (color < 0 || color >= kThemeColorCount)
        return Color ();
    return getColorByName (kNumberedColors[color].name, kNumberedColors[color].value);
}

int32 Theme::getMetricByName (const char* name, int32 defaultValue)
{
    auto found = data.metrics.find (name ? name : "");
    return found != data.metrics.end () ? found->second : defaultValue;
}

Color Theme::getColorByName (const char* name, const Color& defaultColor)
{
    auto found = data.colors.find (name ? name : "");
    return found != data.colors.end () ? found->second : defaultColor;
}

FontDescription Theme::getFont (const char* name, const FontDescription& defaultFont)
{
    auto found = data.fonts.find (name ? name : "");
    return found != data.fonts.end () ? found->second : defaultFont;
}

IVisualStyle* Theme::getVisualStyle (const char* name)
{
    auto found = styles.find (name ? name : "");
    return found != styles.end () ? found->second.get () : nullptr;
}

ICursor* Theme::getCursor (const char* name)
{
    auto found = cursors.find (name ? name : "");
    return found != cursors.end () ? found->second.get () : nullptr;
}

void Theme::report (const String& text)
{
    // Kept in order for getReport as well as logged as a warning.
    reports.push_back (text);
    GetLogger ()->log (kLogWarning, text);
}

bool Theme::getReport (int32 index, String& text)
{
    if (index < 0 || index >= countReports ())
        return false;
    text = reports[static_cast<size_t> (index)];
    return true;
}

void Theme::addFactoryView (IView& form, const String& formText, const FormControlData& control, IUnknown* controller)
{
    // The controller makes its own views (meters, displays, nested forms) by name; the form only places them.
    UnknownPtr<IViewFactory> factory (controller);
    // Without IViewFactory the controller can still get nested forms, but its plain <View>
    // elements are reported as missing.
    const MutableCString name (control.name, Encoding::kUTF8);
    AutoPtr<IView> made;
    if (!control.form.isEmpty ())
    {
        // A form that holds itself, directly or through others, would nest for ever; one that holds others
        // several times each fans out, which the bound on the views of one form stops.
        const MutableCString nested (control.form, Encoding::kUTF8);
        // createView pushes a form before walking its controls, so the form holding this <View> is
        // always on the path.
        const auto& path = formBuild.path;
        // Form A holding B holding A: while building B the path is {A, B}, A is found, and that
        // <View> is left out with a report.
        if (std::find (path.begin (), path.end (), nested.str ()) != path.end ())
        {
            report (String ("Form \"").append (formText).append ("\": form \"").append (control.form)
                        .append ("\" includes itself; left out"));
            return;
        }
        // At the bound, made stays null and the "no view" report below fires; a nested build uses
        // the same controller and keeps adding to the outer form's view count.
        if (static_cast<int32> (path.size ()) < kMaxFormNesting)
            made = adopt (createView (nested.str (), controller, 0));
    }
    else if (factory)
        made = adopt (factory->createView (name, Variant (), control.size));
    // Reached when the factory is absent or makes nothing, or the nested form is too deep or
    // unknown; an unknown form has already been reported once by createView.
    if (!made)
    {
        report (String ("Form \"").append (formText).append ("\": no view \"").append (control.name).append ("\""));
        return;
    }
    // Set before the view joins the form: a control reads its style when it is attached.
    if (!control.style.isEmpty ())
        made->setProperty ("style", Variant (control.style, true));
    // A view with a positive size keeps it and only moves to the control's top-left; an empty one
    // takes the whole control rectangle, e.g. 50x20 at control (10,10,200,100) ends at
    // (10,10,60,30).
    Rect size = made->getSize ();
    if (size.getWidth () <= 0 || size.getHeight () <= 0)
        size = control.size;
    else
        size = Rect (control.size.left, control.size.top, control.size.left + size.getWidth (), control.size.top + size.getHeight ());
    made->setSize (size, 0);
    // The form is known here only as an IView, so the view joins through its children list.
    form.getChildren ().add (made);
}

// Returns a new container holding one reference, which the caller takes over; null, with a report,
// for an unknown form.
IView* Theme::createView (const char* formName, IUnknown* controller, int32)
{
    // The outermost form starts the count of the views it makes, nested forms included.
    if (formBuild.path.empty ())
    {
        formBuild.views = 0;
        // Reset with the count, so each outermost build reports its own overflow once.
        formBuild.bounded = false;
    }
    String formText;
    formText.appendCString (Encoding::kUTF8, formName ? formName : "");
    auto found = data.forms.find (formName ? formName : "");
    if (found == data.forms.end ())
    {
        report (String ("Form \"").append (formText).append ("\" not found in theme \"").append (data.name).append ("\""));
        return nullptr;
    }
    const FormData& form = found->second;
    // Pushed only once the form is found; the guard pops it on every return, so an unknown nested
    // form leaves the path as it was.
    formBuild.path.emplace_back (formName);
    struct LeaveForm
    {
        ~LeaveForm () { formBuild.path.pop_back (); }
    } leave;

    auto view = makeAuto<ContainerView> ();
    view->setSize (form.size, 0);
    view->setAttribute (kAttrName, Variant (form.name));
    if (!form.title.isEmpty ())
        view->setAttribute (kAttrTitle, Variant (form.title));
    view->setAttribute (kAttrTheme, Variant (static_cast<ITheme*> (this)));
    view->setController (controller);

    // Parameters are found only through an IController; otherwise every named control is reported
    // and built unbound.
    UnknownPtr<IController> parameters (controller);
    for (const auto& control : form.controls)
    {
        // The count spans nested forms: once a nested form passes the bound, its outer form's next
        // control passes it too and stops there, without a second report.
        if (++formBuild.views > kMaxFormViews)
        {
            if (!formBuild.bounded)
                report (String ("Form \"").append (formText).append ("\": more than ")
                            .appendIntValue (kMaxFormViews).append (" views in one form; the rest left out"));
            formBuild.bounded = true;
            break;
        }
        // A <View> counts against the bound before its own nested controls add more.
        if (control.isView)
        {
            addFactoryView (*view, formText, control, controller);
            continue;
        }
        IParameter* parameter = nullptr;
        // An unnamed control is built unbound with no report.
        if (!control.name.isEmpty ())
        {
            if (parameters)
                parameter = parameters->findParameter (MutableCString (control.name, Encoding::kUTF8));
            // A missing parameter is reported, yet the control is still built and bound to null.
            if (!parameter)
                report (String ("Form \"").append (formText).append ("\": no parameter \"").append (control.name).append ("\""));
        }
        auto child = makeAuto<FormControlView> ();
        child->bind (control.controlClass, control.name, parameter);
        child->setSize (control.size, 0);
        child->setAttribute (kAttrName, Variant (control.name));
        if (!control.title.isEmpty ())
            child->setAttribute (kAttrTitle, Variant (control.title));
        view->add (child);
    }
    // detach hands the single reference to the caller without releasing it.
    return view.detach ();
}

} // namespace Tyx::Gui
