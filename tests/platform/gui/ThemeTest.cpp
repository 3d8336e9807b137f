/*
 * Checks loading a theme folder and what the loaded theme answers: images with frames, cursors,
 * metrics, colours, fonts, visual styles, and forms that become view trees. createView builds a
 * form against a controller. FakeController hands out parameters as opaque handles and records
 * every name it is asked for, and FactoryController also makes the views a form names.
 * Descriptions written during a test all go into one work folder, so each load reads the last one
 * written. Problems met while building a form are kept as reports on the theme and logged to
 * stderr, which the tests capture and search.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "tyx/app/components/IViewFactory.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "support/FileTestFolder.h"
#include "platform/system/files/TestUrl.h"
#include "tyx/app/components/IController.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"
#include "tyx/system/SystemModule.h"
#include "tyx/gui/IVisualStyle.h"
#include "tyx/gui/ThemeIds.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/base/Variant.h"
#include "tyx/core/filetypes/FileType.h"
#include "support/TreeFolders.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A component's parameters as forms see them. Parameters are the program's; the module only hands them on,
/// so opaque handles stand in for them here.
class FakeController : public Unknown, public IController
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IController> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    int32 countParameters () override { return static_cast<int32> (parameters.size ()); }
    IParameter* getParameterAt (int32) override { return nullptr; }
    // Records each name it is asked for, found or not, so tests can check which controls looked up
    // a parameter and in what order.
    IParameter* findParameter (const CString& name) override
    {
        asked.push_back (name.str ());
        auto found = parameters.find (name.str ());
        return found != parameters.end () ? found->second : nullptr;
    }
    IUnknown* getObject (const CString&) override { return nullptr; }

    /// A handle that stands for the parameter of the name.
    IParameter* handle (const std::string& name) { return reinterpret_cast<IParameter*> (&handles[name]); }
    // Makes a name findable. Its handle is the same pointer that handle returns for that name
    // later, so tests can compare against it.
    void add (const std::string& name) { parameters[name] = handle (name); }

    std::map<std::string, IParameter*> parameters;
    std::vector<std::string> asked;

private:
    // The handles are addresses of this map's values. A std::map keeps its elements in place as
    // entries are added, so a name's handle stays the same for the controller's life.
    std::map<std::string, char> handles;
};

class Theme : public FileTestFolder
{
protected:
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // The module is ended and started again so that each test gets a fresh theme manager
        // state.
        ASSERT_EQ (callGuiModuleMain (2), 1);
        ASSERT_EQ (callGuiModuleMain (1), 1);
    }

    /// Loads a theme folder; null when it did not load.
    AutoPtr<ITheme> load (const std::string& folder)
    {
        ITheme* theme = nullptr;
        const tresult result = GetThemeManager ()->loadTheme (theme, TestUrl::file (folder, IUrl::kFolder), "OXcontrolpanel",
                                                              nullptr, nullptr);
        // A successful result and a non-null theme must go together, but a failed load still
        // returns null to the caller.
        EXPECT_EQ (result == kResultOk, theme != nullptr);
        return adopt (theme);
    }

    AutoPtr<ITheme> loadFixture () { return load (fixturePath ("Test.tyxtheme")); }

    std::string writeTheme (const std::string& description)
    {
        // Every call writes into the same folder, so each description replaces the last one's
        // theme.xml.
        const std::string folder = root + "/work/Broken.tyxtheme";
        std::filesystem::create_directories (folder);
        // The ofstream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream (folder + "/theme.xml") << description;
        return folder;
    }
};

std::string themeText (const String& value)
{
    return MutableCString (value, Encoding::kUTF8).str ();
}

} // namespace

TEST_F (Theme, TheFixtureIsWellFormedAndNamedByTheThemeFileType)
{
    // The fixture description must draw no complaints at all.
    EXPECT_EQ (xmllintComplaints (fixturePath ("Test.tyxtheme/theme.xml")), "");
    EXPECT_TRUE (GetThemeManager ()->getThemeFileType ().getExtension () == "tyxtheme");
}

TEST_F (Theme, ImagesWithFramesAndCursors)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    IImage* fader = theme->getImage ("fader");
    ASSERT_NE (fader, nullptr);
    EXPECT_EQ (fader->getWidth (), 20);
    EXPECT_EQ (fader->getHeight (), 40);
    // The 20 by 40 image holds three frames. Each frame has the image's height and a name with its
    // index in brackets.
    ASSERT_EQ (fader->countFrames (), 3);
    IImage* frame = fader->getFrame (2);
    ASSERT_NE (frame, nullptr);
    String name;
    frame->getName (name);
    EXPECT_EQ (themeText (name), "fader[2]");
    EXPECT_EQ (frame->getHeight (), 40);
    // Frames count from 0, so 3 is one past the last.
    EXPECT_EQ (fader->getFrame (3), nullptr);
    IImage* hand = theme->getImage ("hand");
    ASSERT_NE (hand, nullptr);
    // An image without frames answers frame 0 with itself.
    EXPECT_EQ (hand->getFrame (0), hand);
    EXPECT_EQ (theme->getImage ("missing"), nullptr);

    ICursor* cursor = theme->getCursor ("grab");
    ASSERT_NE (cursor, nullptr);
    // The cursor points to the same image object the theme gives by name.
    EXPECT_EQ (cursor->getImage (), hand);
    EXPECT_EQ (cursor->getHotSpot (), Point (8, 2));
    EXPECT_EQ (theme->getCursor ("none"), nullptr);
}

TEST_F (Theme, MetricsColoursAndFontsByNumberAndByNameWithDefaults)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    EXPECT_EQ (theme->getMetric (kMetricBorder), 3);                   // given
    EXPECT_EQ (theme->getMetric (kMetricMargin), 4);                   // the default
    // The count itself is not a metric and gives 0.
    EXPECT_EQ (theme->getMetric (kThemeMetricCount), 0);
    // By name, a metric the fixture gives is found; a missing one gives the caller's default, here
    // -5.
    EXPECT_EQ (theme->getMetricByName ("knobsize", 0), 24);
    EXPECT_EQ (theme->getMetricByName ("border", 0), 3);
    EXPECT_EQ (theme->getMetricByName ("missing", -5), -5);

    EXPECT_EQ (theme->getColor (kColorBackground), Color (0x10, 0x18, 0x20));
    EXPECT_EQ (theme->getColor (kColorText), Color (0xE6, 0xE6, 0xE6));
    // A named colour can carry alpha, 128 here.
    EXPECT_EQ (theme->getColorByName ("meter.peak", Color ()), Color (255, 0, 0, 128));
    EXPECT_EQ (theme->getColorByName ("missing", Color (1, 2, 3)), Color (1, 2, 3));

    FontDescription fallback;
    fallback.face = "Fallback";
    // The fallback is returned only for a missing font. A found font replaces it wholly: face,
    // size and style.
    const FontDescription font = theme->getFont ("textfont", fallback);
    EXPECT_EQ (themeText (font.face), "Lucida Grande");
    EXPECT_EQ (font.size, 11.0f);
    EXPECT_EQ (font.style, FontDescription::kBold | FontDescription::kItalic);
    EXPECT_EQ (theme->getFont ("missing", fallback), fallback);
}

TEST_F (Theme, VisualStylesAnswerNamedValuesWithDefaults)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    IVisualStyle* style = theme->getVisualStyle ("Scale");
    ASSERT_NE (style, nullptr);
    // Style values are looked up by name within the style. A missing one gives the default passed
    // in, as the text colour 9, 9, 9 shows.
    EXPECT_EQ (style->getColor ("scale.tickcolor", Color ()), Color (128, 128, 128));
    EXPECT_EQ (style->getColor ("scale.textcolor", Color (9, 9, 9)), Color (9, 9, 9));
    EXPECT_EQ (style->getMetric ("opacity", 1.0f), 0.75f);
    EXPECT_EQ (style->getMetric ("missing", 0.5f), 0.5f);
    EXPECT_EQ (themeText (style->getFont ("textfont", FontDescription ()).face), "Verdana");
    // A style's image refers to a theme image and answers with that very object.
    EXPECT_EQ (style->getImage ("thumb"), theme->getImage ("fader"));
    EXPECT_EQ (style->getImage ("missing"), nullptr);
    EXPECT_EQ (theme->getVisualStyle ("Missing"), nullptr);
}

TEST_F (Theme, AFormBecomesAContainerWithOneBoundChildPerControl)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    // Only these two parameters exist, so the knob's "pann" finds none.
    auto controller = makeAuto<FakeController> ();
    controller->add ("level");
    controller->add ("mute");

    // createView hands over a new view, which is adopted here. The form's size becomes the view's
    // size.
    AutoPtr<IView> view = adopt (theme->createView ("KeshChannel", static_cast<IController*> (controller), 0));
    ASSERT_TRUE (view);
    EXPECT_EQ (view->getSize (), Rect (0, 0, 120, 400));
    UnknownPtr<IContainerView> container (view.get ());
    ASSERT_TRUE (container);
    // The container keeps the controller, compared as IUnknown through the IController base.
    EXPECT_EQ (container->getController (), static_cast<IUnknown*> (static_cast<IController*> (controller)));
    Variant themeAttribute;
    ASSERT_TRUE (view->getAttribute (themeAttribute, kAttrTheme));
    // The view carries the theme that made it as an attribute, the same object.
    EXPECT_EQ (themeAttribute.getObject (), static_cast<IUnknown*> (theme.get ()));

    struct Expected
    {
        const char* controlClass;
        const char* name;
        Rect size;
        bool bound;
    };
    const Expected expected[] = {
        {"fader", "level", Rect (10, 20, 30, 220), true},
        {"button", "mute", Rect (40, 20, 70, 36), true},
        {"knob", "pann", Rect (40, 60, 64, 84), false},     // the controller has no such parameter
        {"label", "", Rect (0, 0, 120, 14), false},         // bound to nothing, asked for nothing
    };
    // There is one child per control of the form, in the form's order.
    ASSERT_EQ (view->getChildren ().count (), 4);
    for (int32 i = 0; i < 4; i++)
    {
        SCOPED_TRACE (expected[i].controlClass);
        IView* child = view->getChildren ().getAt (i);
        UnknownPtr<IFormControl> control (child);
        ASSERT_TRUE (control);
        String value;
        control->getControlClass (value);
        EXPECT_EQ (themeText (value), expected[i].controlClass);
        control->getParameterName (value);
        EXPECT_EQ (themeText (value), expected[i].name);
        EXPECT_EQ (child->getSize (), expected[i].size);
        // A bound control holds exactly the controller's handle for its name, and an unbound one
        // holds null.
        EXPECT_EQ (control->getParameter (), expected[i].bound ? controller->handle (expected[i].name) : nullptr);
    }
    // The label has an empty name and is never looked up, so three names were asked for, in the
    // form's order.
    EXPECT_EQ (controller->asked, (std::vector<std::string> {"level", "mute", "pann"}));

    // The unknown parameter is the only problem, kept as a report that names it.
    ASSERT_EQ (theme->countReports (), 1);
    String report;
    ASSERT_TRUE (theme->getReport (0, report));
    EXPECT_NE (themeText (report).find ("no parameter \"pann\""), std::string::npos) << themeText (report);
}

namespace {

/// A controller that also makes views by name, as a component does for the <View> elements of its forms.
class FactoryController : public FakeController, public IViewFactory
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        // IViewFactory is answered here; every other interface falls through to what the plain
        // controller answers.
        if (answerInterface<IViewFactory> (this, iid, object))
            return kResultOk;
        return FakeController::queryInterface (iid, object);
    }
    uint32 retain () override { return FakeController::retain (); }
    uint32 release () override { return FakeController::release (); }

    // Keeps each request with its name and the bounds the form gives. METER and EQ are made as
    // containers, and any other name gets null.
    IView* createView (const CString& name, const Variant&, const Rect& bounds) override
    {
        requests.emplace_back (name.str (), bounds);
        if (std::string (name.str ()) == "METER")
            return makeView (kContainerViewClass, Rect (0, 0, 8, 100)).detach ();       // a size of its own
        if (std::string (name.str ()) == "EQ")
            return makeView (kContainerViewClass).detach ();                            // takes the form's
        return nullptr;
    }

    std::vector<std::pair<std::string, Rect>> requests;
};

} // namespace

TEST_F (Theme, AViewElementIsMadeByTheControllerAndPlacedInTheForm)
{
    const std::string folder = writeTheme (
        "<Theme><Forms><Form name=\"Strip\" width=\"60\" height=\"300\">"
        "<Control class=\"fader\" name=\"level\" left=\"0\" top=\"0\" width=\"20\" height=\"200\"/>"
        "<View name=\"METER\" left=\"30\" top=\"10\" width=\"10\" height=\"200\"/>"
        "<View name=\"EQ\" left=\"0\" top=\"210\" width=\"60\" height=\"40\"/>"
        "<View name=\"GATE\" left=\"0\" top=\"250\" width=\"60\" height=\"40\"/>"
        "</Form></Forms></Theme>");
    AutoPtr<ITheme> theme = load (folder);
    ASSERT_TRUE (theme);
    auto controller = makeAuto<FactoryController> ();
    controller->add ("level");
    ::testing::internal::CaptureStderr ();
    AutoPtr<IView> view = adopt (theme->createView ("Strip", static_cast<IController*> (controller), 0));
    ::testing::internal::GetCapturedStderr ();
    ASSERT_TRUE (view);
    // All three View elements are asked for, GATE included, even though the controller makes
    // nothing for it.
    ASSERT_EQ (controller->requests.size (), 3u);
    EXPECT_EQ (controller->requests[0].first, "METER");
    // The bounds are the place in the form: left 30, top 10, width 10 and height 200 give 30, 10,
    // 40, 210.
    EXPECT_EQ (controller->requests[0].second, Rect (30, 10, 40, 210));
    EXPECT_EQ (controller->requests[2].first, "GATE");

    // The fader, then the two views the controller made, in the form's order; the missing one is reported.
    ASSERT_EQ (view->getChildren ().count (), 3);
    // METER keeps its own 8 by 100 size and is moved to the place's corner, giving 30, 10, 38,
    // 110.
    EXPECT_EQ (view->getChildren ().getAt (1)->getSize (), Rect (30, 10, 38, 110));
    // EQ came with an empty size and takes the form's place whole: 0, 210, 60, 250.
    EXPECT_EQ (view->getChildren ().getAt (2)->getSize (), Rect (0, 210, 60, 250));
    ASSERT_EQ (theme->countReports (), 1);
    String report;
    ASSERT_TRUE (theme->getReport (0, report));
    EXPECT_NE (themeText (report).find ("no view \"GATE\""), std::string::npos) << themeText (report);

    // A controller that makes no views leaves the places empty.
    auto plain = makeAuto<FakeController> ();
    ::testing::internal::CaptureStderr ();
    AutoPtr<IView> bare = adopt (theme->createView ("Strip", static_cast<IController*> (plain), 0));
    ::testing::internal::GetCapturedStderr ();
    ASSERT_TRUE (bare);
    // A controller without IViewFactory makes no views, so only the fader is left.
    EXPECT_EQ (bare->getChildren ().count (), 1);
}

TEST_F (Theme, AViewMayBeANestedFormAndNameItsOwnStyle)
{
    const std::string folder = writeTheme (
        "<Theme><Styles><Style name=\"Tab\"><Metric name=\"tabvalue\" value=\"2.75\"/></Style></Styles><Forms>"
        "<Form name=\"Page\" width=\"300\" height=\"200\">"
        "<View name=\"tab\" form=\"Tab\" left=\"10\" top=\"20\" width=\"100\" height=\"20\"/>"
        "<View name=\"loop\" form=\"Loop\" left=\"0\" top=\"0\" width=\"10\" height=\"10\"/></Form>"
        "<Form name=\"Tab\" width=\"100\" height=\"20\">"
        "<View name=\"METER\" style=\"Tab\" left=\"0\" top=\"0\" width=\"100\" height=\"20\"/></Form>"
        "<Form name=\"Loop\" width=\"10\" height=\"10\">"
        "<View name=\"again\" form=\"Loop\" left=\"0\" top=\"0\" width=\"10\" height=\"10\"/></Form>"
        "</Forms></Theme>");
    AutoPtr<ITheme> theme = load (folder);
    ASSERT_TRUE (theme);
    auto controller = makeAuto<FactoryController> ();
    ::testing::internal::CaptureStderr ();
    AutoPtr<IView> view = adopt (theme->createView ("Page", static_cast<IController*> (controller), 0));
    ::testing::internal::GetCapturedStderr ();
    ASSERT_TRUE (view);

    // The nested form is placed like any view and asks the same controller for its own views.
    ASSERT_GE (view->getChildren ().count (), 1);
    IView* tab = view->getChildren ().getAt (0);
    // The Tab form's 100 by 20 is placed at 10, 20, giving 10, 20, 110, 40.
    EXPECT_EQ (tab->getSize (), Rect (10, 20, 110, 40));
    // Only METER is requested. Views that name a form are built from that form rather than asked
    // of the controller, and the Loop's inner view is not asked for either.
    ASSERT_EQ (controller->requests.size (), 1u);
    EXPECT_EQ (controller->requests[0].first, "METER");
    ASSERT_EQ (tab->getChildren ().count (), 1);
    Variant style;
    // The style a View element names is set on that view as its "style" property, readable as
    // text.
    ASSERT_TRUE (tab->getChildren ().getAt (0)->getProperty (style, "style"));
    String styleName;
    ASSERT_TRUE (style.toString (styleName));
    EXPECT_EQ (themeText (styleName), "Tab");
    EXPECT_FALSE (tab->getProperty (style, "style")) << "only the view that names one";

    // A form that holds itself is placed once; the place where it would hold itself again stays empty.
    ASSERT_EQ (view->getChildren ().count (), 2);
    // The Loop view holds no children, because its own View naming Loop again is dropped.
    EXPECT_EQ (view->getChildren ().getAt (1)->getChildren ().count (), 0);
}

/// The views below a view, itself not counted.
int32 countDescendants (IView* view)
{
    // Each child counts once, plus every view below it, so a view without children gives 0.
    int32 count = 0;
    for (int32 i = 0; i < view->getChildren ().count (); i++)
        count += 1 + countDescendants (view->getChildren ().getAt (i));
    return count;
}

TEST_F (Theme, FormsThatHoldThemselvesOrFanOutAreCutShortAndReported)
{
    // Each level names the next three times: 3^10 controls at the bottom without a bound.
    std::string forms;
    // Levels L0 to L9 each hold three views of the next level, and L10 holds the single control.
    // Three to the tenth is 59049, well past the 10000 bound.
    for (int level = 0; level < 10; level++)
    {
        forms += "<Form name=\"L" + std::to_string (level) + "\" width=\"10\" height=\"10\">";
        for (int i = 0; i < 3; i++)
            forms += "<View name=\"v\" form=\"L" + std::to_string (level + 1) + "\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>";
        forms += "</Form>";
    }
    forms += "<Form name=\"L10\" width=\"1\" height=\"1\"><Control class=\"Toggle\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/></Form>";
    // Self names itself twice, so without a cycle check each copy would hold two more without end.
    forms += "<Form name=\"Self\" width=\"10\" height=\"10\">"
             "<View name=\"a\" form=\"Self\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>"
             "<View name=\"b\" form=\"Self\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/></Form>";
    AutoPtr<ITheme> theme = load (writeTheme ("<Theme><Forms>" + forms + "</Forms></Theme>"));
    ASSERT_TRUE (theme);
    auto controller = makeAuto<FactoryController> ();

    struct Case
    {
        const char* form;
        const char* reported;
        int32 views;            ///< at most, below the form
    };
    const Case cases[] = {
        {"Self", "Form \"Self\": form \"Self\" includes itself; left out", 0},
        {"L0", "Form \"L", 10000},
        {"Self", "includes itself", 0},       // a bounded form leaves nothing behind for the next one
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.form);
        // Reports gather on the theme across cases, so each case counts only its own new reports,
        // at most 2.
        const int32 reportsBefore = theme->countReports ();
        ::testing::internal::CaptureStderr ();
        AutoPtr<IView> view = adopt (theme->createView (c.form, static_cast<IController*> (controller), 0));
        const std::string log = ::testing::internal::GetCapturedStderr ();
        ASSERT_TRUE (view);
        // Counted as at most because building stops at the bound. For Self it is 0, since both of
        // its self views are dropped.
        EXPECT_LE (countDescendants (view), c.views);
        EXPECT_NE (log.find (c.reported), std::string::npos) << log;
        EXPECT_LE (theme->countReports () - reportsBefore, 2);
    }
    String report;
    // Reports stay in order across the cases, and the one at index 2 is the bound's.
    ASSERT_TRUE (theme->getReport (2, report));
    EXPECT_NE (themeText (report).find ("more than 10000 views in one form; the rest left out"), std::string::npos)
        << themeText (report);
}

TEST_F (Theme, AnUnknownFormGivesNoViewAndIsReported)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    ::testing::internal::CaptureStderr ();
    // With no such form there is no view, whatever the controller.
    EXPECT_EQ (theme->createView ("NoSuchForm", nullptr, 0), nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr ();
    EXPECT_NE (log.find ("NoSuchForm"), std::string::npos) << log;
    ASSERT_EQ (theme->countReports (), 1);
    String report;
    ASSERT_TRUE (theme->getReport (0, report));
    EXPECT_NE (themeText (report).find ("Form \"NoSuchForm\" not found"), std::string::npos) << themeText (report);
}

TEST_F (Theme, ABrokenDescriptionLoadsNothingAndSaysWhere)
{
    struct Case
    {
        const char* name;
        const char* description;
        const char* where;      ///< columns count from 0, as the XML parser counts them
    };
    // Columns count the characters before the element on its line. "<Theme><Images>" is 15 long,
    // so the Image element after it is at column 15. In the duplicate case the first image element
    // is 38 characters long, which puts the second at 53.
    const Case cases[] = {
        {"not well-formed", "<Theme>\n<Images>\n</Theme>\n", "Line 3, Column"},
        {"wrong root", "<Skin/>", "line 1, column 0"},
        {"unknown section", "<Theme>\n  <Sounds/>\n</Theme>", "line 2, column 2"},
        {"image without size", "<Theme><Images><Image name=\"a\" width=\"4\"/></Images></Theme>", "line 1, column 15"},
        {"too many frames", "<Theme><Images><Image name=\"a\" width=\"4\" height=\"4\" frames=\"100000\"/></Images></Theme>", "line 1, column 15"},
        {"bad colour", "<Theme><Colors><Color name=\"text\" value=\"#12345\"/></Colors></Theme>", "line 1, column 15"},
        {"bad font style", "<Theme><Fonts><Font name=\"f\" style=\"wide\"/></Fonts></Theme>", "line 1, column 14"},
        {"second image of one name", "<Theme><Images><Image name=\"a\" width=\"1\" height=\"1\"/><Image name=\"a\" width=\"1\" height=\"1\"/></Images></Theme>", "line 1, column 53"},
        {"control without class", "<Theme><Forms><Form name=\"F\"><Control name=\"x\"/></Form></Forms></Theme>", "line 1, column 29"},
        {"view without name", "<Theme><Forms><Form name=\"F\"><View left=\"1\"/></Form></Forms></Theme>", "line 1, column 29"},
        {"metric not a number", "<Theme><Metrics><Metric name=\"border\" value=\"wide\"/></Metrics></Theme>", "line 1, column 16"},
        {"empty", "", "Line 1, Column 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string folder = writeTheme (c.description);
        ::testing::internal::CaptureStderr ();
        AutoPtr<ITheme> theme = load (folder);
        const std::string log = ::testing::internal::GetCapturedStderr ();
        // Every broken description loads no theme, and the log names the file and the position of
        // the problem.
        EXPECT_FALSE (theme);
        EXPECT_NE (log.find ("theme.xml"), std::string::npos) << log;
        EXPECT_NE (log.find (c.where), std::string::npos) << log;
    }
    // A folder that does not exist loads nothing either.
    EXPECT_FALSE (load (root + "/work/Missing.tyxtheme"));
}

TEST_F (Theme, ImagesAreDrawnThroughThePortWithTheirOpacity)
{
    AutoPtr<ITheme> theme = loadFixture ();
    ASSERT_TRUE (theme);
    void* object = nullptr;
    // The port is made by class straight through the plug-in manager and adopted with its single
    // reference.
    ASSERT_EQ (GetPlugInManager ()->createInstance (kRecordingGraphicsClass, IGraphics::iid, &object), kResultOk);
    AutoPtr<IGraphics> port = adopt (static_cast<IGraphics*> (object));
    // A single frame is drawn at half opacity and recorded with the frame's name and the opacity
    // to two places.
    theme->drawImage (*port, theme->getImage ("fader")->getFrame (1), Point (5, 6), 0.5f);
    UnknownPtr<IGraphicsRecorder> recorder (port.get ());
    ASSERT_TRUE (recorder);
    String call;
    ASSERT_TRUE (recorder->getCall (0, call));
    EXPECT_EQ (themeText (call), "drawImage fader[1] 5 6 0 0.50");
}
