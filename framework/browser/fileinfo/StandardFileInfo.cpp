/*
 * Default panel: five string parameters, for name, native path, type description, size and
 * modification date, filled from the url and the file system. Its icon comes from the file icon
 * service. setFile accepts every url, so a preview keeps reusing this panel. A caller's icon or
 * non-empty title overrides the computed ones.
 */
#include "browser/fileinfo/StandardFileInfo.h"

#include "browser/files/FileIcons.h"
#include "core/formatters/SystemFormatters.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IImage.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx {

namespace {

const TranslationScope fileInfoPanelScope ("FileInfo");
// Defined between the scope and its end, so this text belongs to the "FileInfo" translation scope.
const TranslatedString kFolderText ("Folder");
const TranslationScopeEnd fileInfoPanelScopeEnd;

} // namespace

TYX_DEFINE_CLASS_HIDDEN (StandardFileInfo, FileInfoComponent);

StandardFileInfo::StandardFileInfo (const String& name, const CString& formName)
    : FileInfoComponent (name, formName)
{
    parameters.addString (CString ("fileName"), kFileName);
    parameters.addString (CString ("fullPath"), kFullPath);
    parameters.addString (CString ("fileType"), kFileType);
    parameters.addString (CString ("fileSize"), kFileSize);
    parameters.addString (CString ("dateModified"), kDateModified);
}

bool StandardFileInfo::readFileInformation (FileInfo& info, const IUrl& url)
{
    IFileSystem* fileSystem = GetFileSystem ();
    return fileSystem && fileSystem->getFileInfo (info, url);
}

void StandardFileInfo::setText (int32 tag, const String& text)
{
    // A tag without a parameter is ignored.
    if (IParameter* parameter = parameters.findByTag (tag))
        parameter->fromString (text, false);
}

bool StandardFileInfo::setFile (const IUrl& url)
{
    String name, path, type, size, date;
    // Each string starts empty and each is written below, so fields the current url lacks are
    // cleared rather than kept from the previous file.
    url.getName (name, false);
    url.getNativePath (path);
    if (url.getType () == IUrl::kFolder)
    {
        type = kFolderText.getText ();
        // A folder without a name, such as a volume root, shows its path name instead.
        if (name.isEmpty ())
            url.getPathName (name);
    }
    else
    {
        type = url.getFileType ().getDescription ();
        FileInfo info;
        if (readFileInformation (info, url))
        {
            // A negative size leaves the size field empty; the date is still printed.
            if (info.fileSize >= 0)
                size = Format::ByteSize::printByteSize (Variant (info.fileSize));
            date = Format::DateTime::printDateTime (info.modifiedTime, Format::DateTime::kDate | Format::DateTime::kTime);
        }
    }

    if (FileIcons* icons = FileIcons::instance ())
    {
        AutoPtr<IImage> image = adopt (icons->createIcon (url, 0));
        // The created icon is dropped when there is no "fileIcon" parameter to show it.
        if (icon)
            icon->setImage (image, false);
    }

    setText (kFileName, name);
    setText (kFullPath, path);
    setText (kFileType, type);
    setText (kFileSize, size);
    setText (kDateModified, date);
    // Always true, so a preview reuses this panel for any later url.
    return true;
}

bool StandardFileInfo::setIconAndTitle (IImage* newIcon, const String& title)
{
    if (newIcon && icon)
        icon->setImage (newIcon, false);
    // An empty title keeps the name read from the url; true is returned even when nothing was
    // taken.
    if (!title.isEmpty ())
        setText (kFileName, title);
    return true;
}

} // namespace Tyx
