#pragma once

#include "controlpanel/app/library/YVMBrowserComponentBase.h"

#include "core/url/Url.h"

#include <functional>
#include <string>

namespace Veltaron {

/// The library panel of a mixer window: the device model's library folders (scenes, channel-strip presets,
/// effects presets) under the content folder, made at construction, the file list that shows the current
/// kind's folder, the panel's form, saving and deleting from the panel's buttons, the import of files dropped on
/// the list, and the mixer's scene that the per-model settings keep as their snapshot.
class YVMBrowserComponent : public YVMBrowserComponentBase
{
    TYX_DECLARE_CLASS (YVMBrowserComponent, YVMBrowserComponentBase)

public:
    /// Makes the file list of a panel with its first list view: the library file browser unless one is set (an
    /// empty creator puts it back).
    using BrowserCreator = std::function<Tyx::AutoPtr<ILibraryBrowser> (YVMBrowserComponent& panel)>;
    static void setBrowserCreator (BrowserCreator creator);

    /// The device's library folders are made and the factory presets installed here; made by name, it has
    /// no device and its folders lie directly under the library folder.
    explicit YVMBrowserComponent (uint64_t deviceID = 0, MixerComponent* mixer = nullptr,
                                  const Tyx::String& name = Tyx::String ());
    ~YVMBrowserComponent () override;

    /// The form "YVMBrowserFrame" with the panel as controller; the tab is announced again, so the switches and
    /// the list follow it.
    Tyx::IView* createFormView () override;
    /// "LocalBrowser": the file list view; other names as the base.
    Tyx::IView* createView (const Tyx::CString& name, const Tyx::Variant& data, const Tyx::Rect& size) override;
    /// "localdelete" and "localadd", then the base.
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;

    bool saveScene (Tyx::XmlNode& parent) override;     ///< the scene body of the panel's mixer; false without one
    Tyx::IImage* getFileIcon () override;               ///< the theme's "FileIcon" except on the backup tab
    /// Copies the file into the current tab's folder under its name made unique there; a folder is refused.
    void importFile (const Tyx::IUrl& file) override;
    void onTabChanged (Tyx::int32 tab) override;        ///< and the list shows the tab's folder

    /// Reads the device's model text, makes the three folders and installs the factory presets.
    void makeLibraryFolders ();
    /// Writes every built-in factory preset that the model's library in 'Docs' lacks; the number written.
    Tyx::int32 installFactoryPresets ();
    /// The list view: the file list is made the first time.
    Tyx::IView* createFileBrowserView (const Tyx::Rect& size);
    /// The list shows the focused folder again (the scene folder when none is focused).
    void refreshList ();

    /// "/Veltaron/OrvantixYVM/Library/" and the model text as one folder name (none for an empty text).
    const Tyx::String& getLibraryPath () const { return libraryPath; }
    const Tyx::Url& getFolder (Tyx::int32 kind) const;      ///< empty for the kinds without a folder
    ILibraryBrowser* getBrowser () const { return browser; }
    /// The panel's form view while the mixer's window still shows it, else null.
    Tyx::IView* getFrameView () const override;

    static constexpr const char* kFormName = "YVMBrowserFrame";

protected:
    Tyx::Url folders[kKindCount];
    Tyx::String libraryPath;
    Tyx::AutoPtr<ILibraryBrowser> browser;
    /// Not held: the view holds the panel as its controller. Used only while the mixer's window holds it.
    Tyx::IView* frameView = nullptr;

    ILibraryBrowser* getFileList () const override { return browser; }
    bool getFolderUrl (Tyx::int32 kind, Tyx::Url& folder) const override;
};

} // namespace Veltaron
