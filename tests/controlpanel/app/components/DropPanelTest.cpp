#include "controlpanel/app/components/DropPanel.h"
#include "controlpanel/app/components/IDropPanelOwner.h"
#include "controlpanel/app/components/OverlayDragHandler.h"

#include "app/controls/ViewBox.h"
#include "core/kernel/Kernel.h"
#include "core/url/Url.h"
#include "tests/framework/app/controls/GuiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace Veltaron {
namespace {

using namespace Tyx;

/// Keeps what was dropped on it and answers as told.
struct RecordingOwner : IDropPanelOwner
{
    bool onPanelDrop (DropPanel* panel, const IUrl& url) override
    {
        panels.push_back (panel);
        char path[256] = {};
        url.getPath ().toASCII (path, sizeof (path));
        paths.emplace_back (path);
        return answer;
    }
    bool answer = true;
    std::vector<DropPanel*> panels;
    std::vector<std::string> paths;
};

class DropPanelTest : public Tyx::Testing::GuiModuleTest
{
protected:
    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        session = Tyx::Testing::makeGuiObject<IDragOperation> (kDragOperationClass);
    }
    void TearDown () override
    {
        panelView.release ();
        session.release ();
        if (theme)
            GetThemeManager ()->unloadTheme (theme);
        theme.release ();
        GuiModuleTest::TearDown ();
    }

    /// A theme with or without the colour "droptarget".
    void loadTheme (bool withColour)
    {
        std::filesystem::create_directory (folder.path ("Drop.tyxtheme"));
        folder.write ("Drop.tyxtheme/theme.xml",
                      std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Drop\"><Colors>")
                          + (withColour ? "<Color name=\"droptarget\" value=\"#3366CC\"/>" : "<Color name=\"other\" value=\"#FFFFFF\"/>")
                          + "</Colors></Theme>\n");
        Url url;
        ASSERT_TRUE (url.fromPOSIXPath (folder.path ("Drop.tyxtheme").c_str (), IUrl::kFolder));
        ITheme* loaded = nullptr;
        ASSERT_EQ (GetThemeManager ()->loadTheme (loaded, url, "OXcontrolpanel", nullptr, nullptr), kResultOk);
        theme = adopt (loaded);
    }

    /// A panel in the theme, attached the way the GUI module attaches it.
    DropPanel* makePanel (IDropPanelOwner* owner, const char* match)
    {
        auto* panel = new DropPanel (Rect (0, 0, 40, 30), owner, String (match));
        panelView = adopt (panel->getView ());
        EXPECT_TRUE (panelView);
        if (theme)
            ViewBox (panelView.get ()).setTheme (theme);
        ViewEvent attached;
        attached.eventType = kViewAttached;
        panelView->handleEvent (attached);
        return panel;
    }

    /// A dragged file at the path, or an item that is no file location for null.
    void drag (const char* path)
    {
        if (!path)
        {
            session->addItem (makeAuto<Unknown> ());
            return;
        }
        auto url = makeAuto<Url> ();
        ASSERT_TRUE (url->fromPOSIXPath (path, IUrl::kFile));
        session->addItem (url->asUnknown ());
    }

    DragEvent event (int32 code)
    {
        DragEvent drag;
        drag.eventType = code;
        drag.session = session;
        return drag;
    }

    std::vector<String> drawn ()
    {
        AutoPtr<IGraphics> port = newPort ();
        ViewEvent draw;
        draw.eventType = kViewDraw;
        draw.graphics = port;
        panelView->handleEvent (draw);
        return Tyx::Testing::callsOf (port);
    }

    Tyx::Testing::TempFolder folder {"tyx-drop"};
    AutoPtr<ITheme> theme;
    AutoPtr<IView> panelView;
    AutoPtr<IDragOperation> session;
};

TEST_F (DropPanelTest, LightsForAMatchingFileAndHandsItToItsOwner)
{
    struct DropCase
    {
        const char* name;
        const char* path;           // null: an item that is no file location
        const char* match;
        bool owner;
        bool leave;                 // leaves instead of dropping
        bool colour;                // the theme has "droptarget"
        bool accepted;
        bool answer;
    };
    const DropCase cases[] = {
        {"a match, dropped", "/Library/Kesh/warm.xml", "Kesh", true, false, true, true, true},
        {"another letter case", "/Library/kesh/warm.xml", "Kesh", true, false, true, false, false},
        {"an empty match text matches nothing", "/Library/Kesh/warm.xml", "", true, false, true, false, false},
        {"no file location", nullptr, "Kesh", true, false, true, false, false},
        {"a match, left", "/Library/Kesh/warm.xml", "Kesh", true, true, true, true, true},
        {"a match, dropped without owner", "/Library/Kesh/warm.xml", "Kesh", false, false, true, true, false},
        {"a match, no theme colour", "/Library/Scene/live.xml", "/Scene/", true, false, false, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        session = Tyx::Testing::makeGuiObject<IDragOperation> (kDragOperationClass);
        loadTheme (c.colour);
        RecordingOwner owner;
        DropPanel* panel = makePanel (c.owner ? &owner : nullptr, c.match);
        const Color fill = c.colour ? Color (0x33, 0x66, 0xCC) : Color ();
        EXPECT_EQ (panel->getBrush ().color, fill);
        drag (c.path);

        AutoPtr<IDragHandler> handler = adopt (panel->createDragHandler (event (kDragEnter)));
        ASSERT_TRUE (handler);
        const int32 invalidations = panelView->countInvalidations ();
        EXPECT_EQ (handler->dragEnter (event (kDragEnter)), c.accepted);
        EXPECT_EQ (panel->isHighlighted (), c.accepted);
        EXPECT_EQ (session->getResult (), c.accepted ? kDropCopy : kDropNone);
        EXPECT_EQ (panelView->countInvalidations () > invalidations, c.accepted);
        const std::vector<String> lit = drawn ();
        if (c.accepted)
        {
            ASSERT_FALSE (lit.empty ());
            char call[128] = {};
            lit.back ().toASCII (call, sizeof (call));
            std::string text (call);
            for (char& ch : text)
                ch = char (std::tolower (static_cast<unsigned char> (ch)));
            EXPECT_EQ (text, c.colour ? "fillrect 0 0 40 30 brush 0 #3366cc" : "fillrect 0 0 40 30 brush 0 #000000");
        }
        else
            EXPECT_TRUE (lit.empty ());

        if (c.leave)
            EXPECT_TRUE (handler->dragLeave (event (kDragLeave)));
        else
            EXPECT_EQ (handler->drop (event (kDrop)), c.answer);
        EXPECT_FALSE (panel->isHighlighted ());
        EXPECT_TRUE (drawn ().empty ());
        const bool handed = !c.leave && c.owner && c.accepted;
        EXPECT_EQ (owner.paths.size (), handed ? 1u : 0u);
        if (handed)
        {
            EXPECT_EQ (owner.panels.front (), panel);
            EXPECT_EQ ("/" + owner.paths.front (), c.path);
        }
        handler.release ();
        panelView.release ();
        GetThemeManager ()->unloadTheme (theme);
        theme.release ();
    }
}

TEST_F (DropPanelTest, TheOwnersAnswerIsTheDropsAndTheHandlerHoldsItsPanel)
{
    RecordingOwner owner;
    owner.answer = false;
    DropPanel* panel = makePanel (&owner, "FX");
    drag ("/Library/FX/echo.xml");
    AutoPtr<IDragHandler> handler = adopt (panel->createDragHandler (event (kDragEnter)));
    EXPECT_TRUE (handler->dragEnter (event (kDragEnter)));
    IView* view = panelView.get ();
    panelView.release ();                          // the form goes while the drag lasts
    EXPECT_EQ (static_cast<OverlayDragHandler*> (Object::unknownCast (handler))->getPanel (), panel);
    const int32 invalidations = view->countInvalidations ();
    EXPECT_FALSE (handler->drop (event (kDrop)));
    EXPECT_GT (view->countInvalidations (), invalidations);     // the view is still there to invalidate
    EXPECT_EQ (owner.paths.size (), 1u);
}

TEST_F (DropPanelTest, MadeByNameItAcceptsNothingAndACloneCopiesItsState)
{
    Object* made = Kernel::instance ().getClassRegistry ().createObject ("DropPanel");
    ASSERT_NE (made, nullptr);
    auto* byName = static_cast<DropPanel*> (made);
    // Made by name, the control's creation reference went to its view: the view is what the form keeps.
    AutoPtr<IView> byNameView = adopt (byName->getView ());
    EXPECT_EQ (byName->getOwner (), nullptr);
    EXPECT_TRUE (byName->getMatchText ().isEmpty ());
    drag ("/Library/Kesh/warm.xml");
    AutoPtr<IDragHandler> refused = adopt (byName->createDragHandler (event (kDragEnter)));
    EXPECT_FALSE (refused->dragEnter (event (kDragEnter)));
    EXPECT_FALSE (byName->isHighlighted ());
    refused.release ();

    loadTheme (true);
    RecordingOwner owner;
    DropPanel* panel = makePanel (&owner, "Kesh");
    AutoPtr<IDragHandler> handler = adopt (panel->createDragHandler (event (kDragEnter)));
    ASSERT_TRUE (handler->dragEnter (event (kDragEnter)));
    auto* copy = static_cast<DropPanel*> (panel->clone ());
    AutoPtr<IView> copyView = adopt (copy->getView ());
    EXPECT_EQ (copy->getOwner (), &owner);
    EXPECT_TRUE (copy->isHighlighted ());
    EXPECT_EQ (copy->getBrush ().color, panel->getBrush ().color);
    EXPECT_EQ (copy->getMatchText (), String ("Kesh"));
    EXPECT_EQ (copy->getSize (), panel->getSize ());
    EXPECT_TRUE (handler->dragLeave (event (kDragLeave)));
}

} // namespace
} // namespace Veltaron
