#include "controlpanel/app/library/BinInfo.h"

#include <cstring>
#include <mutex>

namespace Veltaron {

namespace {

/// The process-wide list: made on first use, gone after releaseAll.
struct BinInfoList
{
    BinInfo* first = nullptr;
    BinInfo* last = nullptr;
};

// Recursive: making the list registers the built-in files, which adds them to the list being made.
std::recursive_mutex binInfoLock;
BinInfoList* binInfoList = nullptr;
Tyx::uint64 binInfoReleases = 0;        ///< counts releaseAll, so a walk learns that its list is gone

BinInfoList& ensureBinInfoList ()
{
    if (!binInfoList)
    {
        binInfoList = new BinInfoList;
        BinInfo::registerAll ();
    }
    return *binInfoList;
}

} // namespace

BinInfo::BinInfo (const std::string& name, const void* data, Tyx::int64 length)
    : name (name), bytes (new Tyx::uint8[size_t (length > 0 ? length : 1)]), length (length)
{
    if (length > 0)
        std::memcpy (bytes.get (), data, size_t (length));
}

BinInfo::~BinInfo () = default;

const BinInfo* BinInfo::instance ()
{
    std::lock_guard<std::recursive_mutex> guard (binInfoLock);
    return ensureBinInfoList ().first;
}

bool BinInfo::add (const std::string& name, const void* bytes, Tyx::int64 length)
{
    if (name.empty () || name.size () > kMaxNameLength || length < 0 || (length > 0 && !bytes))
        return false;
    std::lock_guard<std::recursive_mutex> guard (binInfoLock);
    BinInfoList& list = ensureBinInfoList ();
    auto* entry = new BinInfo (name, bytes, length);
    if (list.last)
        list.last->next = entry;
    else
        list.first = entry;
    list.last = entry;
    return true;
}

void BinInfo::registerAll ()
{
    for (Tyx::int32 i = 0; i < kFactoryFileCount; i++)
        add (kFactoryFiles[i].name, kFactoryFiles[i].bytes, kFactoryFiles[i].length);
}

Tyx::int32 BinInfo::forEach (const std::function<void (const BinInfo& entry)>& function)
{
    if (!function)
        return 0;
    std::lock_guard<std::recursive_mutex> guard (binInfoLock);
    Tyx::int32 count = 0;
    const Tyx::uint64 releases = binInfoReleases;
    for (const BinInfo* entry = ensureBinInfoList ().first; entry; entry = entry->next)
    {
        count++;
        function (*entry);
        // The function may release the list (its entry among them): the walk ends with it.
        if (binInfoReleases != releases)
            break;
    }
    return count;
}

void BinInfo::releaseAll ()
{
    std::lock_guard<std::recursive_mutex> guard (binInfoLock);
    if (!binInfoList)
        return;
    for (BinInfo* entry = binInfoList->first; entry;)
    {
        BinInfo* following = entry->next;
        delete entry;
        entry = following;
    }
    delete binInfoList;
    binInfoList = nullptr;
    binInfoReleases++;
}

} // namespace Veltaron
