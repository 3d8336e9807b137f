/*
 * A library panel for one device. At construction it works out the model's library path, makes the
 * kind folders under the content folder and installs the factory presets under the documents
 * folder. The browser behind the file list is made only the first time the "LocalBrowser" view is
 * asked for, through a creator that tests can replace. It is then given the kind folders, with
 * Scenes focused. Tab changes, the delete and add buttons and imports all drive that one browser,
 * which refreshes its list after each change.
 */
#include "controlpanel/app/library/YVMBrowserComponent.h"

#include "controlpanel/app/components/ViewTree.h"
#include "controlpanel/app/library/BinInfo.h"
#include "controlpanel/app/library/FactoryPresets.h"
#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/library/YVMFileBrowser.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "veltaron/DeviceInterface.h"

#include <utility>

namespace Veltaron {

TYX_DEFINE_CLASS (YVMBrowserComponent, YVMBrowserComponentBase);

namespace {

// Both arrays are indexed by the kind values from kScenes to kFXPresets, in the same order: folder
// names on disk and the titles the browser shows.
constexpr const char* kKindFolders[] = {"Scene", "Kesh", "FX"};
constexpr const char* kKindTitles[] = {"Scenes", "Kesh", "FX"};

/// The creator of the panels' file lists (GUI thread only): the library file browser unless a test set another.
YVMBrowserComponent::BrowserCreator& browserCreator ()
{
    static auto* creator = new YVMBrowserComponent::BrowserCreator;    // never freed: panels may outlive statics
    return *creator;
}

Tyx::AutoPtr<ILibraryBrowser> makeFileBrowser (YVMBrowserComponent& panel)
{
    return Tyx::AutoPtr<ILibraryBrowser> (Tyx::makeAuto<YVMFileBrowser> (&panel));
}

} // namespace

void YVMBrowserComponent::setBrowserCreator (BrowserCreator creator)
{
    browserCreator () = std::move (creator);
}

YVMBrowserComponent::YVMBrowserComponent (uint64_t deviceID, MixerComponent* mixer, const Tyx::String& name)
: YVMBrowserComponentBase (deviceID, mixer, name)
{
    makeLibraryFolders ();
}

YVMBrowserComponent::~YVMBrowserComponent ()
{
    browser = nullptr;
    // Only the panels need the built-in files: the list goes with a panel and is made again by the next.
    BinInfo::releaseAll ();
}

void YVMBrowserComponent::makeLibraryFolders ()
{
    DeviceInfoRecord info;
    // With no device, or a failed read, the record is reset to a default-constructed one before
    // its model text is read.
    if (!device || device->getProperty (&info, sizeof (info)) != kStatusOk)
        info = DeviceInfoRecord ();
    // The buffer is one byte larger than the field and starts zero-filled.
    char model[sizeof (info.formSuffix) + 1] = {};
    readText (info.formSuffix, model, sizeof (model));
    Tyx::String modelText;
    modelText.appendCString (Tyx::Encoding::kUTF8, model);
    libraryPath = FactoryPresets::makeLibraryPath (modelText);

    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    Tyx::Url library;
    // When the content folder is unknown, every entry of folders stays empty, and getFolder, the
    // browser setup and tab changes pass over it.
    if (FactoryPresets::getLibraryFolder (library, Tyx::ISystem::kContentFolder, libraryPath))
        for (Tyx::int32 kind = kScenes; kind <= kFXPresets; kind++)
        {
            Tyx::Url& folder = folders[kind];
            folder = library;
            folder.descend (Tyx::String (kKindFolders[kind]), Tyx::IUrl::kFolder);
            if (fileSystem)
                fileSystem->makeFolder (folder);     // one that cannot be made is passed over
        }
    // This runs even without a content folder, because it looks up the documents folder on its
    // own.
    installFactoryPresets ();
}

Tyx::int32 YVMBrowserComponent::installFactoryPresets ()
{
    Tyx::Url library;
    if (!FactoryPresets::getLibraryFolder (library, Tyx::ISystem::kDocumentsFolder, libraryPath))
        return 0;
    return FactoryPresets::installAll (library);
}

const Tyx::Url& YVMBrowserComponent::getFolder (Tyx::int32 kind) const
{
    // Kinds out of range give the shared empty url instead of indexing past folders.
    return kind >= 0 && kind < kKindCount ? folders[kind] : Tyx::Url::getEmpty ();
}

bool YVMBrowserComponent::getFolderUrl (Tyx::int32 kind, Tyx::Url& folder) const
{
    const Tyx::Url& url = getFolder (kind);
    // An empty url, such as a kind whose folder was never set, answers false and leaves folder
    // untouched.
    if (url.isEmpty ())
        return false;
    folder = url;
    return true;
}

Tyx::IView* YVMBrowserComponent::getFrameView () const
{
    // The frame is used only while the mixer's window shows it: it may have gone with an earlier window.
    if (!frameView || !mixer || !ViewTree::holds (mixer->getWindowView (), frameView))
        return nullptr;
    return frameView;
}

Tyx::IView* YVMBrowserComponent::createFormView ()
{
    Tyx::ITheme* theme = getTheme ();
    if (!theme)
        return nullptr;
    Tyx::IView* view = theme->createView (kFormName, static_cast<Tyx::IController*> (this), 0);
    // Kept so that getFrameView can check it against the mixer's current window before handing it
    // out.
    frameView = view;
    if (Tyx::IParameter* tab = getCachedParam (kBrowserTab))
        tab->performUpdate ();
    return view;
}

Tyx::IView* YVMBrowserComponent::createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size)
{
    if (name == "LocalBrowser")
        return createFileBrowserView (size);
    return YVMBrowserComponentBase::createView (name, data, size);
}

Tyx::IView* YVMBrowserComponent::createFileBrowserView (const Tyx::Rect& size)
{
    if (!browser)
    {
        const BrowserCreator creator = browserCreator ();    // a copy: the creator may set another
        // A creator set by a test takes precedence; otherwise a YVMFileBrowser for this panel is
        // made.
        browser = creator ? creator (*this) : makeFileBrowser (*this);
        if (!browser)
            return nullptr;
        // Folders are added and Scenes focused only when the browser is first made. Later calls
        // only make another list view from the same browser.
        for (Tyx::int32 kind = kScenes; kind <= kFXPresets; kind++)
            if (!folders[kind].isEmpty ())
                browser->addLibraryFolder (folders[kind], Tyx::String (kKindTitles[kind]));
        if (!folders[kScenes].isEmpty ())
            browser->focusFolder (folders[kScenes], true);
    }
    return browser->createListView (size);
}

Tyx::tresult YVMBrowserComponent::paramChanged (Tyx::IParameter* parameter)
{
    if (parameter)
        switch (parameter->getTag ())
        {
        // Push buttons: back to off at once, so the next press is a change again.
        case kLocalDelete:
            parameter->setValue (Tyx::Variant (Tyx::int64 (0)), false);
            if (browser)
            {
                // Delete goes to the list's item model as an Edit/Delete command, so the model
                // acts on the current selection.
                Tyx::CommandMsg command;
                command.category = Tyx::CString ("Edit");
                command.name = Tyx::CString ("Delete");
                browser->interpretListCommand (command);
            }
            break;
        case kLocalAdd:
            parameter->setValue (Tyx::Variant (Tyx::int64 (0)), false);
            saveToLibrary ();
            break;
        default:
            break;
        }
    return YVMBrowserComponentBase::paramChanged (parameter);
}

bool YVMBrowserComponent::saveScene (Tyx::XmlNode& parent)
{
    if (!mixer)
        return false;
    MixerDocuments::writeSceneBody (parent, *mixer);
    return true;
}

Tyx::IImage* YVMBrowserComponent::getFileIcon ()
{
    const Tyx::int32 tab = getCurrentTab ();
    // Only tabs from kScenes to kGEQPresets show the file icon; every other tab gets null.
    if (tab < kScenes || tab > kGEQPresets)
        return nullptr;
    Tyx::ITheme* theme = getTheme ();
    return theme ? theme->getImage ("FileIcon") : nullptr;
}

void YVMBrowserComponent::onTabChanged (Tyx::int32 tab)
{
    YVMBrowserComponentBase::onTabChanged (tab);
    // Tabs outside kScenes to kBackups leave the browser as it is. For the others, an empty folder
    // url skips focusing, but the list is still refreshed.
    if (!browser || tab < kScenes || tab > kBackups)
        return;
    if (!folders[tab].isEmpty ())
        browser->focusFolder (folders[tab], true);
    browser->refreshList ();
}

void YVMBrowserComponent::refreshList ()
{
    if (!browser)
        return;
    // Falls back to the Scenes folder when nothing is focused. The refresh happens only once some
    // node holds focus.
    if (!browser->hasFocusedNode () && !folders[kScenes].isEmpty ())
        browser->focusFolder (folders[kScenes], true);
    if (browser->hasFocusedNode ())
        browser->refreshList ();
}

void YVMBrowserComponent::importFile (const Tyx::IUrl& file)
{
    Tyx::IFileSystem* fileSystem = ::GetFileSystem ();
    Tyx::Url target;
    // The copy lands in the current tab's folder; a tab without one ends the import.
    if (!fileSystem || !getFolderUrl (getCurrentTab (), target))
        return;
    // Only a regular file comes in: a folder, whatever its name, would bring a tree into the library.
    Tyx::FileInfo info;
    if (!fileSystem->getFileInfo (info, file) || (info.flags & Tyx::FileInfo::kFolder) || info.fileSize < 0)
        return;
    Tyx::String name;
    file.getName (name, true);
    target.descend (name, Tyx::IUrl::kFile);
    // makeUnique adjusts target when a file of that name already exists; when it fails, nothing is
    // copied.
    if (!target.makeUnique ())
        return;
    // The list is refreshed whatever the copy answers.
    fileSystem->copy (target, file, 0, nullptr);
    refreshList ();
}

} // namespace Veltaron
