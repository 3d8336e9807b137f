// Feeds application settings files to a browser that keeps its tabs there ("Browser.Library": queued
// "BrowserState" objects with their root and focus paths and stored expand states, and the current tab's index),
// as the program starts one: the settings read, the browser initialised over a tree of folders and a folder of
// the disk with its tree view in a scroll view (so a tab's expand state is applied), every tab selected, a tab
// made from the current one and one closed, and the tabs saved back. A tab applies what it can find; nothing
// crashes, leaks, or walks or expands without bound.

#include "FuzzSupport.h"
#include "browser/browser/Browser.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/FolderNode.h"
#include "core/settings/Settings.h"
#include "core/settings/XmlSettings.h"
#include "core/url/Url.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

namespace {

/// The settings file the inputs are written to; FuzzSeeds.cpp writes the seeds under the same name.
const char* const kSettingsName = "Fuzz";

std::string diskFolder ()
{
    return Tyx::Fuzzing::scratchFolder () + "/Disk";
}

/// Folders A/B/C and X with a file f in A, and a folder of the disk with a few entries, below the root.
void addNodes (Tyx::Browser& browser)
{
    using namespace Tyx;
    auto* a = new FolderNode (String ("A"));
    auto* b = new FolderNode (String ("B"));
    b->addSubNode (new FolderNode (String ("C")));
    a->addSubNode (b);
    a->addSubNode (new BrowserNode (String ("f")));
    browser.addTopLevelNode (a);
    browser.addTopLevelNode (new FolderNode (String ("X")));
    Url disk;
    disk.fromPOSIXPath (diskFolder ().c_str (), IUrl::kFolder);
    browser.addTopLevelNode (new Browsable::DirectoryNode (makeAuto<Url> (disk), nullptr, nullptr));
}

bool run (Tyx::Browser& browser, const char* name)
{
    Tyx::CommandMsg message;
    message.category = Tyx::CString ("Browser");
    message.name = Tyx::CString (name);
    return browser.dispatchCommand (message);
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    using namespace Tyx;
    Fuzzing::homeInScratch ();
    if (Fuzzing::callGuiModuleMain (1) != 1)
        return 1;
    for (const char* entry : {"Inner/Deeper", "Other"})
        std::filesystem::create_directories (diskFolder () + "/" + entry);
    std::ofstream (diskFolder () + "/Inner/file.txt") << "text";
    Settings::instance ().setName (String (kSettingsName), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Tyx;
    const std::string path = Fuzzing::writeScratchFile (std::string ("settings/") + kSettingsName + ".settings", data, size);
    Url file;
    auto* xml = unknownCast<XmlSettings> (Settings::instance ().asUnknown ());
    if (path.empty () || !xml || !file.fromPOSIXPath (path.c_str (), IUrl::kFile))
        return 0;
    Settings::instance ().removeSections ();
    xml->setFileLocation (file);
    Settings::instance ().restore ();

    auto browser = makeAuto<Browser> (String ("Library"));
    browser->setOptions (Browser::kShowList | Browser::kSaveTabs | Browser::kRootNavigation | Browser::kTabMenu);
    addNodes (*browser);
    browser->initialize (nullptr);

    void* object = nullptr;
    AutoPtr<IView> scroll;
    if (GetPlugInManager ()->createInstance (kScrollViewClass, IView::iid, &object) == kResultOk)
        scroll = adopt (static_cast<IView*> (object));
    if (scroll)
    {
        scroll->setSize (Rect (0, 0, 200, 100), 0);
        if (AutoPtr<IView> tree = adopt (browser->createView (CString ("TreeView"), Variant (), Rect (0, 0, 400, 1000))))
            scroll->getChildren ().add (tree);
    }
    GetSignalHandler ()->dispatchPending ();    // the attached tree view's "restoreState"

    for (int32 i = 0; i < browser->countStates () && i < 8; i++)
        browser->selectTab (i);
    run (*browser, "New Tab");
    run (*browser, "Ascend Root");
    run (*browser, "Close Tab");
    browser->saveCurrentState (nullptr);
    Settings::instance ().flush ();

    if (scroll)
        scroll->getChildren ().removeAll ();
    GetSignalHandler ()->dispatchPending ();
    browser->terminate ();
    return 0;
}
