#pragma once

#include "core/url/Url.h"
#include "presets/model/Preset.h"
#include "tyx/system/IProgressNotify.h"

namespace Tyx {

class ArchiveHandler;
class PackageInfo;

/// A preset in a preset package file: "metainfo.xml" (its meta information) and "data.<extension>" (the
/// storable state of the data object). Holds no open package between operations.
class PresetFile : public Preset
{
    TYX_DECLARE_CLASS (PresetFile, Preset)

public:
    PresetFile () = default;                                ///< no url
    /// The name is the meta's title, else the file name without its extension; retains the meta.
    PresetFile (const IUrl& url, PackageInfo* meta);
    PresetFile (const PresetFile& other);                   ///< its own references to progress and meta

    void setProgress (IProgressNotify* notifier) { progress.share (notifier); }

    // IPreset
    bool isReadOnly () override;                            ///< no url, or the file is write-protected
    IAttributeList* getMetaInfo () override;                ///< readMetaInfo
    bool getUrl (IUrl& url) override;
    /// Writes the package whole, or nothing: true only when the file was written (flushed and closed).
    [[nodiscard]] bool store (IUnknown* data) override;
    [[nodiscard]] bool restore (IUnknown* data) override;
    [[nodiscard]] bool writeDescriptor (IPresetDescriptor& descriptor) override;
    [[nodiscard]] bool readDescriptor (IPresetDescriptor& descriptor) override;

    virtual const String& getMimeType ();
    /// The meta information: from the file attribute store when none is held, else a new empty one.
    virtual PackageInfo* readMetaInfo ();
    [[nodiscard]] virtual bool writeData (ArchiveHandler& handler, IUnknown* data);
    /// Loads the data object from the entry "Preset:DataFile" names, inside the package only.
    [[nodiscard]] virtual bool readData (ArchiveHandler& handler, IUnknown* data);

    Object* clone () const override;

private:
    AutoPtr<IProgressNotify> progress;
    Url url;
    AutoPtr<PackageInfo> meta;

    void reconcileNameAndTitle ();
};

} // namespace Tyx
