#pragma once

#include "controlpanel/app/components/FormBasedComponent.h"

#include "core/objects/ObservedPtr.h"

#include <functional>
#include <string>

namespace Tyx {
class IImage;
class IUrl;
class Url;
class XmlNode;
} // namespace Tyx

namespace Veltaron {

class IDevice;
class ILibraryBrowser;
class MixerComponent;

/// The library panel's device binding, parameters and saving: the kind of library shown (scenes, channel-strip
/// presets, effects presets; graphic-EQ presets and backups have no files), the tab switches, the save into the
/// current kind's folder with its overwrite question and effects-unit pop-up, and the three document writers. It
/// makes no view and has no file list: the library panel adds both.
class YVMBrowserComponentBase : public FormBasedComponent
{
    TYX_DECLARE_CLASS (YVMBrowserComponentBase, FormBasedComponent)

public:
    enum Tags : Tyx::int32
    {
        kBrowserTab = 10000,
        kLocalDelete = 10001,
        kLocalAdd = 10002,
        kDeviceAdd = 10003,
        kToDisk = 10004,
        kSend = 10005,
        kGet = 10006,
        kBackup = 10007,
        kRestore = 10008,
        kMainTabs = 10009,
        kBackupTab = 10010
    };
    /// The library kinds, which are also the tabs.
    enum Kind : Tyx::int32
    {
        kScenes = 0,
        kKeshPresets = 1,
        kFXPresets = 2,
        kGEQPresets = 3,
        kBackups = 4,
        kKindCount = 5
    };

    /// The panel of the mixer's device (no mixer: nothing to save).
    explicit YVMBrowserComponentBase (uint64_t deviceID = 0, MixerComponent* mixer = nullptr,
                                      const Tyx::String& name = Tyx::String ());

    Tyx::IView* createFormView () override { return nullptr; }     ///< none here
    /// "browserTab" 0 to 4: the tab changes (handled); nothing else is handled here.
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;

    /// Appends the whole mixer in scene form; false, with nothing added, here.
    virtual bool saveScene (Tyx::XmlNode& parent);
    virtual bool reservedHook1 () { return false; }                 ///< no class answers otherwise
    virtual Tyx::IImage* getFileIcon () { return nullptr; }       ///< the icon of every listed file; none here
    virtual bool reservedHook2 () { return false; }                 ///< no class answers otherwise
    virtual void importFile (const Tyx::IUrl&) {}                   ///< copies a dropped file in; nothing here
    virtual void onFileDropped (const Tyx::IUrl&) {}                ///< nothing
    /// The switches follow the tab: "backuptab" on for the backup tab, "maintabs" on for every other.
    virtual void onTabChanged (Tyx::int32 tab);

    /// The file name a new document of the kind starts from ("scene.xml", ...; empty for backups).
    static const char* defaultFileName (Tyx::int32 kind);
    /// Saves the current kind into its folder under a new name, or over the selected file when the user says so.
    void saveToLibrary ();
    /// Asks, at the mouse, which effects unit an effects preset is made from: 0 (A), 1 (B), or -1 for none.
    Tyx::int32 chooseFXUnit ();

    /// The document writers: each builds the whole document named as given and replaces the file with it, or
    /// leaves the file as it is when it has nothing to write (no mixer, no selected strip, no such unit). A
    /// writer that answers false tells why in reason when one is given.
    [[nodiscard]] bool writeSceneFile (const Tyx::IUrl& file, const Tyx::String& name, std::string* reason = nullptr);
    [[nodiscard]] bool writeKeshPresetFile (const Tyx::IUrl& file, const Tyx::String& name,
                                            std::string* reason = nullptr);
    [[nodiscard]] bool writeFXPresetFile (const Tyx::IUrl& file, const Tyx::String& name, Tyx::int32 unit,
                                          std::string* reason = nullptr);
    /// A preset document: its one group filled by saveGroup; nothing written when the document cannot be built.
    [[nodiscard]] bool writePresetFile (const Tyx::IUrl& file, const Tyx::String& name,
                                        const std::function<void (Tyx::XmlNode&)>& saveGroup,
                                        std::string* reason = nullptr);
    /// The kind's writer; false for the kinds without documents.
    [[nodiscard]] bool writeDocument (Tyx::int32 kind, const Tyx::IUrl& file, const Tyx::String& name, Tyx::int32 unit,
                                      std::string* reason = nullptr);

    Tyx::int32 getCurrentTab () const;                              ///< "browserTab" as a whole number
    uint64_t getDeviceID () const { return deviceID; }
    MixerComponent* getMixer () const { return mixer; }           ///< null once the mixer went
    IDevice* getDevice () const { return device; }                 ///< never null (the empty device stands in)

    static constexpr const char* kOverwriteQuestion = "Overwrite selected preset?";
    static constexpr const char* kPresetGroup = "keshpreset";     ///< the group of both preset kinds

protected:
    uint64_t deviceID;
    IDevice* device;
    Tyx::ObservedPtr<MixerComponent> mixer;     ///< the mixer holds the panel, not back

    /// The panel's file list, or null while it has none (nothing is saved then).
    virtual ILibraryBrowser* getFileList () const { return nullptr; }
    /// The folder of a kind; false for a kind without one.
    virtual bool getFolderUrl (Tyx::int32 kind, Tyx::Url& folder) const;
    /// The view the pop-up is placed in, or null (nothing is asked then).
    virtual Tyx::IView* getFrameView () const { return nullptr; }
    void setSwitch (Tyx::int32 tag, bool on);     ///< without notification
};

} // namespace Veltaron
