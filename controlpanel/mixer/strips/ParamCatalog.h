#pragma once

#include "tyx/strings/CString.h"
#include "veltaron/DeviceInterface.h"

#include <functional>

namespace Veltaron {

/// One entry of a device's parameter catalogue (record 110), and for a strip entry the device's description
/// of it (record 106).
struct ParamCatalogEntry
{
    Tyx::int32 index = 0;                ///< the catalogue index the entry was asked with
    Tyx::int32 paramID = 0;              ///< the device's parameter identifier (16 bits)
    Tyx::MutableCString name;            ///< copied from the plug-in's text at once; never empty
    Veltaron::ParamCatalogRecord record; ///< the answer as it came, for the presence bytes
    Veltaron::ParamInfoRecord info;      ///< strip entries: initial value, maximum, stereo-linkable; else zero

    /// Whether the entry exists on strips of the channel type.
    bool isPresentOn (Tyx::int32 channelType) const { return Veltaron::isPresentOn (record, channelType); }
    bool isStereoLinkable () const { return info.stereoLinkable != 0; } ///< per record 106
};

/// The one walk over a device's parameter catalogue that the strips, the effects units and the Kesh page share.
/// The device is asked index after index until it refuses one; a device that never refuses is cut off after
/// kMaxEntries with a warning. Entries without a name are passed over.
class ParamCatalog
{
public:
    static constexpr Tyx::int32 kMaxEntries = 1024; ///< indices asked at most

    using Visitor = std::function<void (const ParamCatalogEntry& entry)>;

    /// Visits every named entry of the catalogue class in index order; answers the number of indices the
    /// device answered. Nothing without a device.
    static Tyx::int32 forEachEntry (Veltaron::IDevice* device, Tyx::int32 catalogClass, const Visitor& visit);

    /// The channel-strip catalogue for one channel type: entries absent on that type are passed over; for each
    /// entry present record 106 is asked with the catalogue index (a refusal leaves its answer zero).
    static Tyx::int32 forEachStripParam (Veltaron::IDevice* device, Tyx::int32 channelType, const Visitor& visit);

    /// Record 106 asked with an index (a catalogue index or a parameter id); the record is zero-filled first, so a
    /// refusal answers zero values. The device's status.
    static Tyx::int32 readParamInfo (Veltaron::IDevice* device, Tyx::int32 index, Veltaron::ParamInfoRecord& info);
};

} // namespace Veltaron
