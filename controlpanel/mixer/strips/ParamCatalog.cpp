/*
 * Walks a device's parameter catalogue by asking the catalogue record at index 0, 1, 2 and so on
 * until the device refuses or kMaxEntries is reached. Every answered index is counted, but only
 * named entries reach the visitor. The strip walk filters that stream by channel type and adds
 * each entry's description record.
 */
#include "controlpanel/mixer/strips/ParamCatalog.h"

#include "tyx/base/Debug.h"

using namespace Tyx;
using namespace Veltaron;

int32 ParamCatalog::forEachEntry (IDevice* device, int32 catalogClass, const Visitor& visit)
{
    if (!device)
        return 0;
    // Counts answers, including unnamed entries; for example, indices 0 to 11 answered and 12
    // refused returns 12.
    int32 answered = 0;
    for (int32 index = 0;; index++)
    {
        if (index >= kMaxEntries)
        {
            // A plug-in that answers every index would keep the walk going for ever.
            debugWarning ("parameter catalogue %d still answers after %d entries; the rest is ignored\n",
                          int (catalogClass), int (kMaxEntries));
            break;
        }
        ParamCatalogEntry entry;
        entry.record.index = index;
        entry.record.catalogClass = catalogClass;
        // The first refused index ends the walk, so later indices are never asked.
        if (device->getProperty (&entry.record, int32 (sizeof (entry.record))) != kStatusOk)
            break;
        answered++;

        char name[256] = {};
        // An entry with an empty name is counted but not visited.
        if (copyCatalogName (entry.record, name, sizeof (name)) == 0)
            continue;
        entry.index = index;
        entry.paramID = int32 (entry.record.paramID);
        entry.name = name;
        if (visit)
            visit (entry);
    }
    return answered;
}

int32 ParamCatalog::forEachStripParam (IDevice* device, int32 channelType, const Visitor& visit)
{
    // The lambda captures by reference, which holds because forEachEntry calls it only before it
    // returns.
    return forEachEntry (device, kCatalogChannelStrip, [&] (const ParamCatalogEntry& found) {
        if (!found.isPresentOn (channelType))
            return;
        ParamCatalogEntry entry = found;
        // The status is ignored: readParamInfo leaves a zeroed description on refusal, so the
        // entry is still visited.
        readParamInfo (device, entry.index, entry.info);
        if (visit)
            visit (entry);
    });
}

int32 ParamCatalog::readParamInfo (IDevice* device, int32 index, ParamInfoRecord& info)
{
    // The record is reset first so that nothing the caller left in it can be mistaken for an
    // answer.
    info = ParamInfoRecord ();
    info.index = index;
    if (!device)
        return kStatusFailed;
    const int32 status = device->getProperty (&info, int32 (sizeof (info)));
    if (status != kStatusOk)
    {
        // A device that wrote part of an answer before refusing must not leave half a description behind.
        info = ParamInfoRecord ();
        info.index = index;
    }
    return status;
}
