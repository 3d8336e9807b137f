#pragma once

// What the drag handler tests share: a browser whose top level is a directory node over a folder of the
// temporary tree, shown in a list view (rows 20 pixels high), the rows found by title, drag events at them, and
// what the handler shows (the item view's target, the sprite's header, the key help).

#include "framework/browser/BrowserTestSupport.h"
#include "framework/browser/TestPromise.h"
#include "browser/browser/Browser.h"
#include "browser/dragdrop/FileDraghandlerBase.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/RootNode.h"
#include "support/OutsideTool.h"
#include "support/Text.h"

#include "tyx/base/Variant.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ISprite.h"
#include "tyx/gui/IView.h"
#include "tyx/system/IPackageHandler.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tyx::Testing {

class DragTest : public BrowserTest
{
protected:
    void TearDown () override
    {
        for (AutoPtr<IPackageFile>& package : packages)
        {
            GetPackageHandler ()->unmountPackage (package);
            package->close ();
        }
        packages.clear ();
        GetHelpManager ()->setKeyHelpActive (false);
        GetHelpManager ()->showHelpInfo (nullptr);
        listView = nullptr;
        list = nullptr;
        if (browser)
            browser->terminate ();
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    /// A browser over the folder (its directory node at the top level); its list view comes with listFolder.
    void showTree (const std::string& folder)
    {
        browser = makeAuto<Browser> (String ("drags"));
        treeNode = addFolder (folder);
    }

    /// Another directory node at the top level.
    Browsable::DirectoryNode* addFolder (const std::string& folder)
    {
        AutoPtr<Url> url = makeAuto<Url> ();
        url->fromPOSIXPath (folder.c_str (), IUrl::kFolder);
        auto* node = new Browsable::DirectoryNode (url, nullptr, nullptr);
        EXPECT_FALSE (list) << "top-level folders come before the list is made";
        browser->addTopLevelNode (node);
        return node;
    }

    /// The list shows a folder below the top directory node ("" the node itself, "/" the browser's top level).
    void listFolder (const std::string& relative)
    {
        if (!list)
        {
            list = adopt (browser->createView (CString ("ListView"), Variant (), Rect (0, 0, 300, 400)));
            ASSERT_TRUE (list);
            listView = UnknownPtr<IItemView> (list.get ()).get ();
            ASSERT_TRUE (listView);
        }
        BrowserNode* node = browser->getTreeRoot ();
        if (relative != "/")
        {
            std::string path = browser->makePath (treeNode).str ();
            if (!relative.empty ())
                path += "/" + relative;
            node = browser->findNodeByPath (CString (path.c_str ()), true, false);
        }
        ASSERT_TRUE (node) << relative;
        browser->setFocusNode (node, false);
    }

    /// The middle of the row with the title in the list (or another item view of the browser); far below the
    /// rows when no row has it.
    Point rowOf (const std::string& title, IItemView* itemView = nullptr)
    {
        itemView = itemView ? itemView : listView;
        for (int32 y = 10; y < 400; y += 20)
        {
            ItemIndex item;
            if (!itemView->findItem (item, Point (10, y)))
                break;
            BrowserNode* node = browser->nodeForItem (itemView, item);
            if (node && utf8 (node->getTitle ()) == title)
                return Point (10, y);
        }
        ADD_FAILURE () << "no row " << title;
        return Point (10, 390);
    }

    static DragEvent at (IDragSession* session, const Point& where, int32 keys)
    {
        DragEvent event;
        event.eventType = kDragOver;
        event.where = where;
        event.keys = keys;
        event.session = session;
        return event;
    }

    /// The item view's target: the node's title and the position, "- 4" for the view as a whole, or "none".
    std::string shownTarget (Browsable::FileDraghandlerBase& handler, IItemView* itemView = nullptr)
    {
        itemView = itemView ? itemView : listView;
        UnknownPtr<IItemDragRecorder> record (handler.getChild ());
        ItemIndex item;
        int32 position = -1;
        if (!record || !record->getTarget (item, position))
            return "none";
        BrowserNode* node = item.kind == 1 ? unknownCast<BrowserNode> (reinterpret_cast<IUnknown*> (item.value))
                                           : browser->nodeForItem (itemView, item);
        return (node ? utf8 (node->getTitle ()) : std::string ("-")) + " " + std::to_string (position);
    }

    /// The text of the sprite's line 0 (a large icon put in front does not count).
    static std::string headerText (DragHandler& handler)
    {
        return spriteLine (handler, 0);
    }

    /// The texts of the sprite's lines, the large icon in front left out.
    static std::vector<std::string> spriteLines (DragHandler& handler)
    {
        std::vector<std::string> lines;
        ISprite* sprite = handler.getSprite ();
        UnknownPtr<IStandardSpriteDrawable> drawable (sprite ? sprite->getDrawable () : nullptr);
        if (!drawable)
            return lines;
        const StandardSpriteDrawable& lineSource = drawable->getSpriteDrawable ();
        for (int32 i = 0; i < lineSource.countItems (); i++)
            if (lineSource.getItem (i)->getOrder () > StandardSpriteDrawable::kIconLineOrder)
                lines.push_back (utf8 (lineSource.getItem (i)->getText ()));
        return lines;
    }

    static std::string spriteLine (DragHandler& handler, size_t index)
    {
        std::vector<std::string> lines = spriteLines (handler);
        return index < lines.size () ? lines[index] : std::string ("<no line>");
    }

    /// The key help shown: "modifiers text" per line, joined by ", "; "" when none is shown.
    static std::string shownHelp ()
    {
        IHelpInfo* info = GetHelpManager ()->getShownHelpInfo ();
        std::string text;
        for (int32 i = 0; info && i < info->countLines (); i++)
        {
            int32 modifiers = 0;
            String line;
            info->getLine (i, modifiers, line);
            text += (text.empty () ? "" : ", ") + std::to_string (modifiers) + " " + utf8 (line);
        }
        return text;
    }

    /// Mounts a package of empty files written by Python's zipfile; answers "package://<name>/".
    std::string mountPackage (const std::string& name, const std::vector<std::string>& files)
    {
        const std::string zip = root + "/tmp/" + name + ".zip";
        std::string script = "import zipfile, sys\nwith zipfile.ZipFile (sys.argv[1], 'w') as z:\n";
        for (const std::string& file : files)
            script += "    z.writestr ('" + file + "', 'packed')\n";
        const std::string scriptFile = root + "/tmp/" + name + ".py";
        writeFile (scriptFile, script);
        std::string output;
        if (runCommand ("python3 " + shellQuoted (scriptFile) + " " + shellQuoted (zip), output) != 0)
            return "";
        AutoPtr<IPackageFile> package = adopt (GetPackageHandler ()->openPackage (fileUrl (zip)));
        if (!package || GetPackageHandler ()->mountPackage (package, fromUTF8 (name), 1) != kResultOk)
            return "";
        packages.push_back (package);
        return "package://" + name + "/";
    }

    static AutoPtr<Url> urlOf (const std::string& text, int32 type)
    {
        AutoPtr<Url> url = makeAuto<Url> ();
        url->setUrl (fromUTF8 (text), type);
        return url;
    }

    /// Every path below the folder (links as "-> target"), one per line, sorted.
    static std::string treeListing (const std::string& folder)
    {
        std::vector<std::string> lines;
        namespace fs = std::filesystem;
        for (auto it = fs::recursive_directory_iterator (folder); it != fs::recursive_directory_iterator (); ++it)
        {
            std::string line = fs::relative (it->path (), folder).string ();
            if (it->is_symlink ())
                line += " -> " + fs::read_symlink (it->path ()).string ();
            else if (it->is_regular_file ())
                line += " " + readFile (it->path ().string ());
            lines.push_back (line);
        }
        std::sort (lines.begin (), lines.end ());
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

    AutoPtr<Browser> browser;
    Browsable::DirectoryNode* treeNode = nullptr;   ///< owned by the browser's tree
    AutoPtr<IView> list;
    IItemView* listView = nullptr;                  ///< the list's interface (borrowed)
    std::vector<AutoPtr<IPackageFile>> packages;
};

} // namespace Tyx::Testing
