#pragma once

#include "browser/fileinfo/StandardFileInfo.h"
#include "core/url/Url.h"
#include "tyx/system/IFileSystem.h"

#include <memory>

namespace Tyx {

/// The panel of a volume: its title, how full it is, free space and total size as byte-size texts and, with
/// a transfer rate, how long the free space lasts.
class VolumeInfoComponent : public StandardFileInfo
{
    TYX_DECLARE_CLASS (VolumeInfoComponent, StandardFileInfo)

public:
    enum Tags : int32
    {
        kVolumeLabel = 100,
        kSpaceUsed = 101,
        kSpaceNotUsed = 102,
        kSpaceFree = 103,
        kTotalSize = 104,
        kTimeFree = 105
    };

    /// What getTimeFree answers without a rate or volume information.
    static constexpr double kNoTimeFree = 1.7976931348623156e200;

    explicit VolumeInfoComponent (const String& name = String ("VolumeFileInfo"),
                                  const CString& formName = CString ("VolumeFileInfo"));
    VolumeInfoComponent (const VolumeInfoComponent& other);

    Object* clone () const override { return new VolumeInfoComponent (*this); }
    bool getProperty (Variant& value, const MemberID& id) override;     ///< "isLocal": 1 for a local volume

    /// Refuses what canShow refuses; shows the nearest existing folder of the url, then the volume's facts.
    bool setFile (const IUrl& url) override;

    virtual void updateInfo ();
    virtual bool canShow (const IUrl& url);         ///< a volume url (or any, with showAnyUrl)

    void setTransferRate (double bytesPerSecond);
    double getTimeFree () const;                    ///< seconds the free space lasts at the rate

    bool showAnyUrl = false;

protected:
    std::unique_ptr<Url> url;
    double transferRate = 0;
    int32 volumeType = 0;
    VolumeInfo volumeInfo;
    bool valid = false;

    /// The file system's facts about the url's volume; false when it has none. Tests put their own in.
    virtual bool readVolumeInfo (VolumeInfo& info, const IUrl& url);
    /// Whether something is there; setFile climbs to the nearest existing folder.
    virtual bool urlExists (const IUrl& url);
};

} // namespace Tyx
