#pragma once

#include "tyx/core/filetypes/FileType.h"
#include "core/settings/Settings.h"
#include "core/url/Url.h"

namespace Tyx {

/// Settings stored as an XML archive file (root element "Settings") in a system folder: with no folder names
/// "<legal name>.settings" in the 'Apps' folder, else in the 'Sett' folder below the two folder names. A flush
/// replaces the file in one step, so a failed write leaves the previous file whole.
class XmlSettings : public Settings
{
    TYX_DECLARE_CLASS (XmlSettings, Settings)

public:
    explicit XmlSettings (const String& name = String (), int32 version = 1);

    /// The settings file type: "User Settings", extension "settings", "text/xml", type code "TEXT".
    static const FileType& getFileType ();

    /// Places the file there (the location is copied).
    void setFileLocation (const IUrl& url);
    /// Where the file is, worked out on first use from the folders and the name, then kept: a later setName
    /// does not move it.
    const IUrl& getFileLocation ();
    /// The location of a file of this name ("<name>.settings") in the folders of these settings; an empty
    /// name stands for the settings name made legal as a file name, or "UserSettings".
    Url makeFileLocation (const String& fileName) const;

    /// Reads the file when there is one (none is no error) and then lets every saver restore; false, with
    /// sections and savers untouched, when the file cannot be read or was written for another name, version
    /// or language.
    bool restore () override;
    /// Lets every saver flush, then replaces the file; false when it could not be written (the previous file
    /// stays as it was and no temporary file is left).
    bool flush () override;

    Object* clone () const override;        ///< as Settings::clone, with a copy of the location when one is set

private:
    AutoPtr<Url> fileLocation;              ///< null until first needed
};

} // namespace Tyx
