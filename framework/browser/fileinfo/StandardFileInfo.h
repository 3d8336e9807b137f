#pragma once

#include "browser/fileinfo/FileInfoComponent.h"

namespace Tyx {

struct FileInfo;

/// A panel of a file or folder: "fileName", "fullPath", "fileType", "fileSize" and "dateModified" (texts), with
/// byte sizes and dates as the system's format service writes them. It takes every url.
class StandardFileInfo : public FileInfoComponent
{
    TYX_DECLARE_CLASS (StandardFileInfo, FileInfoComponent)

public:
    enum Tags : int32
    {
        kFileName = 10,
        kFullPath = 11,
        kFileType = 12,
        kFileSize = 13,
        kDateModified = 14
    };

    explicit StandardFileInfo (const String& name = String ("StandardFileInfo"),
                               const CString& formName = CString ("StandardFileInfo"));
    StandardFileInfo (const StandardFileInfo& other) = default;

    Object* clone () const override { return new StandardFileInfo (*this); }

    bool setFile (const IUrl& url) override;                                  ///< true
    /// A non-null icon replaces "fileIcon", a non-empty title "fileName"; true.
    bool setIconAndTitle (IImage* icon, const String& title) override;

protected:
    /// The file system's facts about the url; false when it has none. Tests put their own in.
    virtual bool readFileInformation (FileInfo& info, const IUrl& url);
    void setText (int32 tag, const String& text);
};

/// The registry's fallback panel, which a preview replaces rather than reuses.
class DefaultFileInfo : public StandardFileInfo
{
public:
    using StandardFileInfo::StandardFileInfo;

    Object* clone () const override { return new DefaultFileInfo (*this); }
    bool isDefault () override { return true; }
};

} // namespace Tyx
