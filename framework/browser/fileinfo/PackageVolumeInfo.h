#pragma once

#include "browser/fileinfo/VolumeInfoComponent.h"

namespace Tyx {

/// The panel of a mounted package: the volume fields, the vendor, description, copyright and website of its
/// meta information, and its own icon "packageicon.png". It keeps that icon and its name over what a preview
/// hands it.
class PackageVolumeInfo : public VolumeInfoComponent
{
    TYX_DECLARE_CLASS (PackageVolumeInfo, VolumeInfoComponent)

public:
    enum Tags : int32
    {
        kVendor = 200,
        kDescription = 201,
        kCopyright = 202,
        kWebsite = 203
    };

    explicit PackageVolumeInfo (const String& name = String ("PackageVolumeInfo"),
                                const CString& formName = CString ("PackageVolumeInfo"));
    PackageVolumeInfo (const PackageVolumeInfo& other) = default;

    Object* clone () const override { return new PackageVolumeInfo (*this); }

    void updateInfo () override;
    bool canShow (const IUrl& url) override;                                  ///< a package url (or any, with showAnyUrl)
    bool setIconAndTitle (IImage* icon, const String& title) override;        ///< ignores both; false
};

} // namespace Tyx
