/*
 * Package panel on top of the volume panel. It adds four string parameters and fills them from the
 * package's meta information. It swaps in the package's own icon when one could be read. The icon
 * and title a preview offers are ignored.
 */
#include "browser/fileinfo/PackageVolumeInfo.h"

#include "browser/fileinfo/ImageFile.h"
#include "browser/files/UrlKind.h"
#include "core/archives/ArchiveHandler.h"
#include "core/packages/PackageInfo.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/gui/IImage.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PackageVolumeInfo, VolumeInfoComponent);

PackageVolumeInfo::PackageVolumeInfo (const String& name, const CString& formName)
    : VolumeInfoComponent (name, formName)
{
    parameters.addString (CString ("vendor"), kVendor);
    parameters.addString (CString ("description"), kDescription);
    parameters.addString (CString ("copyright"), kCopyright);
    parameters.addString (CString ("website"), kWebsite);
}

bool PackageVolumeInfo::canShow (const IUrl& target)
{
    // Without showAnyUrl, only package urls are shown.
    return showAnyUrl || getUrlKind (target) == kPackageUrl;
}

bool PackageVolumeInfo::setIconAndTitle (IImage*, const String&)
{
    return false;
}

void PackageVolumeInfo::updateInfo ()
{
    // Without a url there is nothing to look up, and the fields keep their values.
    if (!url)
        return;
    VolumeInfoComponent::updateInfo ();

    static const char* const kAttributes[] = {"Package:Vendor", "Package:Description", "Package:Copyright",
                                               "Package:Website"};
    String texts[4];
    AutoPtr<PackageInfo> info = makeAuto<PackageInfo> ();
    AutoPtr<ImageFile> image = makeAuto<ImageFile> (CString (ImageFile::kPng));
    // The ImageFile is registered as the target of "packageicon.png", so loading the archive can
    // read the icon into it; if that fails, its image stays null.
    info->addResource (CString ("Package:Icon"), String ("packageicon.png"), image);

    IPackageHandler* handler = GetPackageHandler ();
    AutoPtr<IPackageFile> package;
    // The package is found by the url's host name.
    if (handler)
        package.share (handler->findPackage (url->getHostName ()));
    // The package's own files are outside input: a damaged or oversized icon is refused by the image reader
    // and leaves the generic icon, and unreadable meta information leaves the texts empty.
    if (package && package->getFileSystem ())
    {
        AutoPtr<ArchiveHandler> archive = makeAuto<ArchiveHandler> (package->getFileSystem ());
        if (info->loadFromArchive (*archive))
            for (int i = 0; i < 4; i++)
            {
                Variant value;
                // Only string values are taken; other kinds leave that text empty.
                if (info->getAttribute (value, CString (kAttributes[i])) && value.isString ())
                    texts[i] = value.getString ();
            }
    }

    if (IImage* packageIcon = image->getImage (); packageIcon && icon)
        icon->setImage (packageIcon, false);

    // All four texts are set on every update, so an earlier package's values never linger when the
    // meta information cannot be read.
    setText (kVendor, texts[0]);
    setText (kDescription, texts[1]);
    setText (kCopyright, texts[2]);
    setText (kWebsite, texts[3]);
}

} // namespace Tyx
