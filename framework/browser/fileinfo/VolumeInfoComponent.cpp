/*
 * Shows a volume's facts in the file panel. setFile takes a url that canShow allows, climbs to the
 * nearest existing folder, hands it to the standard panel and calls updateInfo. updateInfo reads
 * the volume information and writes the label, two complementary fill bars and the free, total and
 * time texts into the tagged parameters. The url copy, the transfer rate and the last valid volume
 * facts are kept, so setTransferRate can recompute without another setFile and getTimeFree answers
 * from stored facts. Only readVolumeInfo and urlExists touch the file system.
 */
#include "browser/fileinfo/VolumeInfoComponent.h"

#include "browser/files/UrlKind.h"
#include "core/formatters/SystemFormatters.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (VolumeInfoComponent, StandardFileInfo);

namespace {

/// Whole seconds in the 32-bit range: a slow rate over a big volume must not overflow the conversion.
int32 clampedSeconds (double seconds)
{
    // Written as a negated comparison so that NaN and negative values (for example a negative
    // rate) both give 0.
    if (!(seconds > 0))
        return 0;
    // Also catches +infinity: 1e12 free bytes at 1 byte per second is 1e12 seconds, which gives
    // 2147483647.
    if (seconds >= double (std::numeric_limits<int32>::max ()))
        return std::numeric_limits<int32>::max ();
    // Truncates toward zero, so 59.9 seconds becomes 59.
    return int32 (seconds);
}

} // namespace

VolumeInfoComponent::VolumeInfoComponent (const String& name, const CString& formName)
    : StandardFileInfo (name, formName)
{
    parameters.addString (CString ("volumeLabel"), kVolumeLabel);
    // Registered with a 0..100 range, while updateInfo writes normalized 0..1 fractions into it.
    parameters.addFloat (CString ("spaceUsed"), kSpaceUsed, 0, 100);
    parameters.addFloat (CString ("spaceNotUsed"), kSpaceNotUsed, 0, 100);
    parameters.addString (CString ("spaceFree"), kSpaceFree);
    parameters.addString (CString ("totalSize"), kTotalSize);
    parameters.addString (CString ("timeFree"), kTimeFree);
}

// The url is copied into a fresh Url, so a clone and its source never share or free the same
// object.
VolumeInfoComponent::VolumeInfoComponent (const VolumeInfoComponent& other)
    : StandardFileInfo (other), showAnyUrl (other.showAnyUrl), transferRate (other.transferRate),
      volumeType (other.volumeType), volumeInfo (other.volumeInfo), valid (other.valid)
{
    if (other.url)
        url = std::make_unique<Url> (*other.url);
}

bool VolumeInfoComponent::getProperty (Variant& value, const MemberID& id)
{
    // Answered before the base class is asked; it reflects the type from the last successful
    // volume read.
    if (std::string_view (id.name) == "isLocal")
    {
        value = Variant (int32 (volumeType == VolumeInfo::kLocal ? 1 : 0));
        return true;
    }
    return StandardFileInfo::getProperty (value, id);
}

bool VolumeInfoComponent::canShow (const IUrl& target)
{
    return showAnyUrl || getUrlKind (target) == kVolumeUrl;
}

bool VolumeInfoComponent::readVolumeInfo (VolumeInfo& info, const IUrl& target)
{
    IFileSystem* fileSystem = GetFileSystem ();
    return fileSystem && fileSystem->getVolumeInfo (info, target);
}

bool VolumeInfoComponent::urlExists (const IUrl& target)
{
    IFileSystem* fileSystem = GetFileSystem ();
    return fileSystem && fileSystem->exists (target);
}

bool VolumeInfoComponent::setFile (const IUrl& target)
{
    if (!canShow (target))
        return false;
    // Allocated on the first accepted setFile and reused after that.
    if (!url)
        url = std::make_unique<Url> ();
    url->assign (target);
    // Climbs until something exists. For example, if /Volumes/Disk/a/b lacks both b and a, it
    // stops at /Volumes/Disk. If ascend fails at the top, the last url is kept even though it does
    // not exist.
    while (!urlExists (*url))
        if (!url->ascend ())
            break;
    StandardFileInfo::setFile (*url);
    updateInfo ();
    // Signalled after updateInfo, so observers read the new texts, bars and "isLocal".
    Message changed (kPropertyChanged);
    signal (changed);
    return true;
}

void VolumeInfoComponent::setTransferRate (double bytesPerSecond)
{
    // The rate is stored even without a url; updateInfo then returns early and the new rate takes
    // effect on the next setFile.
    transferRate = bytesPerSecond;
    updateInfo ();
}

double VolumeInfoComponent::getTimeFree () const
{
    // Uses the facts from the last valid read. For example, 1e10 free bytes at 1e8 bytes per
    // second gives 100 seconds.
    if (transferRate != 0 && valid)
        return double (volumeInfo.freeBytes) / transferRate;
    return kNoTimeFree;
}

void VolumeInfoComponent::updateInfo ()
{
    if (!url)
    {
        // Without a url nothing is read, and the texts already shown stay as they are.
        valid = false;
        return;
    }
    VolumeInfo info;
    valid = readVolumeInfo (info, *url);
    // A failed read leaves the old volume facts, type and texts in place. Only valid drops, so
    // getTimeFree answers kNoTimeFree.
    if (!valid)
        return;
    volumeInfo = info;
    volumeType = info.type;

    const double total = double (info.totalBytes);
    const double free = double (info.freeBytes);
    // A file system may report more free than total bytes (reserved blocks, quotas): the bar stays in 0..1.
    float used = total != 0 ? float ((total - free) / total) : 0.f;
    used = std::clamp (used, 0.f, 1.f);

    // A size of zero gives an empty text rather than a formatted zero.
    const String freeText = info.freeBytes != 0 ? Format::ByteSize::printByteSize (Variant (free)) : String ();
    const String totalText = info.totalBytes != 0 ? Format::ByteSize::printByteSize (Variant (total)) : String ();
    String timeText;
    // Without a rate the time text is empty.
    if (transferRate != 0)
        timeText = Format::Duration::printDuration (Variant (double (clampedSeconds (free / transferRate))));

    setText (kVolumeLabel, getVolumeTitle (*url, info));
    if (IParameter* parameter = parameters.findByTag (kSpaceUsed))
        parameter->setNormalized (used, false);
    // The two bars always sum to 1: a used value of 0.75 gives 0.25 here.
    if (IParameter* parameter = parameters.findByTag (kSpaceNotUsed))
        parameter->setNormalized (1.f - used, false);
    setText (kSpaceFree, freeText);
    setText (kTotalSize, totalText);
    setText (kTimeFree, timeText);
}

} // namespace Tyx
