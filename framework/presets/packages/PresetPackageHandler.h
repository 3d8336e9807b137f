#pragma once

#include "core/containers/ObjectList.h"
#include "core/kernel/UnmanagedSingleton.h"
#include "core/messages/SignalSink.h"
#include "core/url/Url.h"
#include "presets/model/PresetHandler.h"
#include "tyx/threading/SyncObject.h"

namespace Tyx {

/// The default preset file handler: preset package files in the folders "Presets" below the system folders
/// ('Depl' to read, 'Cont' to write, or the content folder the system announces), each preset in the sub folders
/// of its vendor and class. One per process, released by its owner; the locations are guarded by a re-entrant lock.
class PresetPackageHandler : public PresetHandler, public UnmanagedSingleton<PresetPackageHandler>
{
    TYX_DECLARE_CLASS (PresetPackageHandler, PresetHandler)

public:
    PresetPackageHandler ();
    ~PresetPackageHandler () override;

    // IPresetFileHandler
    int32 getFlags () override { return 3; }
    bool canHandle (IUnknown* data) override;                       ///< the object is storable
    [[nodiscard]] bool getWriteLocation (IUrl& url, IAttributeList* meta) override;
    bool getReadLocation (IUrl& url, IAttributeList* meta, int32 index) override;  ///< 0 is the write location
    bool getSubFolder (String& folder, IAttributeList* meta) override;
    const FileType& getFileType () override;
    IPreset* openPreset (const IUrl& url) override;
    IPreset* createPreset (const IUrl& url, IUnknown* metaInfo) override;

    void addReadLocation (const IUrl& url);
    /// The read location equal to the url becomes the write location itself; otherwise a copy of the url.
    void setWriteLocation (const IUrl& url);
    /// The write location, 'Cont'/Presets/ unless set (borrowed).
    const Url& getDefaultWriteLocation ();

    /// Descends into the vendor's folder ("(Unknown Vendor)" without one) and the class's, when meta is given.
    static void appendSubFolders (IUrl& url, IAttributeList* meta);
    /// A vendor or class name as one folder below a location: its legal file name (never "", "." or ".."); an
    /// empty name is "(Unknown Vendor)".
    static String makeFolderName (const String& name);

    const ObjectList& getReadLocations () const { return readLocations; }     ///< Urls, under the caller's care

    /// "ContentLocationChanged" on "Tyx.SystemInformation": writes into that folder's "Presets".
    void notify (ISubject* subject, IMessage& message) override;

private:
    AutoPtr<Url> writeLocation;
    ObjectList readLocations;               ///< owning: Urls
    SignalSink systemSink;
    Threading::CriticalSection lock;
};

} // namespace Tyx
