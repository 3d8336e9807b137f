#pragma once

// The library panel of a simulated OX 2's mixer in the program's own theme. The panel's file list is a stand-in
// (FolderList) that lists the focused folder from the disk and holds a selection the test sets, as the list view
// of the library file browser would.

#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/app/library/ILibraryBrowser.h"
#include "controlpanel/app/library/LibraryFileRemover.h"
#include "controlpanel/app/library/YVMBrowserComponent.h"
#include "controlpanel/app/mixer/MixerDocuments.h"

#include "app/controls/CreateInstance.h"
#include "core/xml/XmlNode.h"
#include "tests/support/TreeFolders.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Veltaron::Testing {

/// The user in the rename dialog: types the text into the form's "Name" field.
struct RenameTyping : Tyx::IDialogHook
{
    const char* text = "";
    bool typed = false;

    void onDialogOpen (Tyx::IView* view, const Tyx::DialogRecord&) override
    {
        for (Tyx::int32 i = 0; view && i < view->getChildren ().count (); i++)
        {
            Tyx::UnknownPtr<Tyx::IFormControl> control (view->getChildren ().getAt (i));
            Tyx::String name;
            if (control)
                control->getParameterName (name);
            if (control && name == Tyx::String ("Name") && control->getParameter ())
            {
                Tyx::String entry;
                entry.appendCString (Tyx::Encoding::kUTF8, text);
                control->getParameter ()->setValue (Tyx::Variant (entry), true);
                typed = true;
            }
        }
    }
};

/// The dialog service's recorder with the user's typing hooked in and one dialog's acceptance queued; null when
/// the service makes none.
inline Tyx::AutoPtr<Tyx::IDialogRecorder> acceptTyping (RenameTyping& user)
{
    void* object = nullptr;
    if (::GetPlugInManager ()->createInstance (Tyx::kDialogServiceClass, Tyx::IDialogRecorder::iid, &object)
        != Tyx::kResultOk)
        return {};
    Tyx::AutoPtr<Tyx::IDialogRecorder> dialogs = Tyx::adopt (static_cast<Tyx::IDialogRecorder*> (object));
    dialogs->clearDialogs ();
    dialogs->setDialogHook (&user);
    dialogs->queueAnswer (Tyx::kDialogAccepted, Tyx::String ());
    return dialogs;
}

/// The library's file list as the panel sees it: the focused folder's entries by name, and a selection of
/// positions in them.
class FolderList : public Tyx::Unknown, public ILibraryBrowser
{
public:
    struct Entry
    {
        std::string path;
        bool folder = false;
    };

    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<ILibraryBrowser> (this, iid, object))
            return Tyx::kResultOk;
        return Tyx::Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Tyx::Unknown::retain (); }
    Tyx::uint32 release () override { return Tyx::Unknown::release (); }

    void addLibraryFolder (const Tyx::IUrl& folder, const Tyx::String& title) override
    {
        folders.push_back ({pathOf (folder), Tyx::MutableCString (title).str ()});
    }
    void focusFolder (const Tyx::IUrl& url, bool) override
    {
        focused = pathOf (url);
        focusCount++;
    }
    bool hasFocusedNode () override { return !focused.empty (); }
    void refreshList () override
    {
        refreshes++;
        entries.clear ();
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator (focused, error))
            entries.push_back ({item.path ().string (), item.is_directory ()});
        std::sort (entries.begin (), entries.end (), [] (const Entry& a, const Entry& b) { return a.path < b.path; });
    }
    Tyx::IView* createListView (const Tyx::Rect& size) override
    {
        listViews++;
        Tyx::AutoPtr<Tyx::IView> view = Tyx::createInstance<Tyx::IView> (Tyx::kListViewClass);
        if (view)
            view->setSize (size, 0);
        return view.detach ();
    }
    bool isSelectionEmpty () override { return selection.empty (); }
    bool getLastSelectedFile (Tyx::Url& file) override
    {
        for (auto at = selection.rbegin (); at != selection.rend (); ++at)
            if (*at < entries.size () && !entries[*at].folder)
            {
                file.fromPOSIXPath (entries[*at].path.c_str (), Tyx::IUrl::kFile);
                return true;
            }
        return false;
    }
    bool interpretListCommand (const Tyx::CommandMsg& command) override
    {
        commands.push_back (std::string (command.category.str ()) + "/" + command.name.str ());
        if (command.category != "Edit" || command.name != "Delete")
            return false;
        std::vector<Tyx::Url> files;
        for (size_t at : selection)
            if (at < entries.size () && !entries[at].folder)
                files.emplace_back ().fromPOSIXPath (entries[at].path.c_str (), Tyx::IUrl::kFile);
        return LibraryFileRemover::removeFiles (files, this) != LibraryFileRemover::kDeclined;
    }

    /// Selects the entries of those names (in that order); false when one is not listed.
    bool select (const std::vector<std::string>& names)
    {
        selection.clear ();
        for (const std::string& name : names)
        {
            auto found = std::find_if (entries.begin (), entries.end (), [&name] (const Entry& entry) {
                return std::filesystem::path (entry.path).filename () == name;
            });
            if (found == entries.end ())
                return false;
            selection.push_back (size_t (found - entries.begin ()));
        }
        return true;
    }
    /// The listed names, in order.
    std::vector<std::string> names () const
    {
        std::vector<std::string> result;
        for (const Entry& entry : entries)
            result.push_back (std::filesystem::path (entry.path).filename ().string ());
        return result;
    }

    static std::string pathOf (const Tyx::IUrl& url)
    {
        char path[4096] = {};
        url.toPOSIXPath (path, sizeof (path));
        std::string text (path);
        while (text.size () > 1 && text.back () == '/')
            text.pop_back ();
        return text;
    }

    std::vector<std::pair<std::string, std::string>> folders;     ///< path, title
    std::string focused;
    std::vector<Entry> entries;
    std::vector<size_t> selection;
    std::vector<std::string> commands;
    int refreshes = 0;
    int focusCount = 0;
    int listViews = 0;
};

class LibraryFixture : public InterfaceMixerFixture
{
protected:
    static constexpr uint64_t kDevice = 0x1001;

    void SetUp () override
    {
        InterfaceMixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        YVMBrowserComponent::setBrowserCreator ([this] (YVMBrowserComponent&) {
            auto made = Tyx::makeAuto<FolderList> ();
            lists.push_back (made);
            return Tyx::AutoPtr<ILibraryBrowser> (made);
        });
        popups = Tyx::createInstance<Tyx::IPopupSelectorRecorder> (Tyx::kPopupSelectorClass);
        ASSERT_TRUE (popups);
        popups->clearPopups ();
        loadProductTheme ();
        libraryFolder = root + "/home/Documents/Veltaron/OrvantixYVM/Library/OX2";
    }

    void TearDown () override
    {
        if (popups)
            popups->clearPopups ();
        popups = nullptr;
        if (mixers)
            mixers->releaseAll ();
        lists.clear ();
        YVMBrowserComponent::setBrowserCreator (nullptr);
        Tyx::setCurrentTheme (nullptr);
        if (productTheme)
            ::GetThemeManager ()->unloadTheme (productTheme);
        productTheme = nullptr;
        InterfaceMixerFixture::TearDown ();
    }

    /// The program's own theme, as it is shipped, made the current one.
    void loadProductTheme () { productTheme = loadShippedTheme (); }

    /// The simulated OX 2's mixer with its window view made: the panel's form and its file list with it.
    OrvantixComponent* makeLibraryMixer ()
    {
        openSimulator ("256:1001");
        OrvantixComponent* mixer = makeModelMixer (256, kDevice);
        if (!mixer)
            return nullptr;
        mixer->prepareWindow ();
        library = static_cast<YVMBrowserComponent*> (mixer->getLibrary ());
        list = lists.empty () ? nullptr : lists.back ().get ();
        return mixer;
    }

    Tyx::IParameter* libraryParam (const char* name) const { return library ? library->findParameter (name) : nullptr; }
    /// Presses a switch of the panel.
    void press (const char* name)
    {
        Tyx::IParameter* parameter = libraryParam (name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    }
    void showTab (Tyx::int32 tab)
    {
        Tyx::IParameter* parameter = libraryParam ("browserTab");
        ASSERT_NE (parameter, nullptr);
        parameter->setValue (Tyx::Variant (Tyx::int64 (tab)), true);
    }
    std::string folderOf (const char* kind) const { return libraryFolder + "/" + kind; }
    /// The file names of a library folder, sorted.
    static std::vector<std::string> filesIn (const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator (folder, error))
            names.push_back (item.path ().filename ().string ());
        std::sort (names.begin (), names.end ());
        return names;
    }
    /// The document's root, or null.
    static Tyx::AutoPtr<Tyx::XmlNode> readRoot (const std::string& path)
    {
        Tyx::Url url;
        url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        Tyx::AutoPtr<Tyx::XmlNode> root;
        MixerDocuments::readDocument (url, root);
        return root;
    }
    /// The "name" attributes of the node's children of that element name.
    static std::vector<std::string> childNames (const Tyx::XmlNode& node, const char* element)
    {
        std::vector<std::string> names;
        MixerDocuments::forEachChild (node, element, [&names] (const Tyx::XmlNode& child) {
            names.push_back (child.getAttributeCString ("name").str ());
        });
        return names;
    }

    std::vector<Tyx::AutoPtr<FolderList>> lists;
    Tyx::AutoPtr<Tyx::IPopupSelectorRecorder> popups;
    Tyx::AutoPtr<Tyx::ITheme> productTheme;
    YVMBrowserComponent* library = nullptr;
    FolderList* list = nullptr;
    std::string libraryFolder;
};

} // namespace Veltaron::Testing
