/*
 * Hashes tags into a bucket count fixed at construction, each bucket a small vector of tag and
 * parameter pairs; a lookup scans one bucket in insertion order.
 */
#include "controlpanel/app/components/ParamCache.h"

namespace Veltaron {

namespace {
constexpr size_t kGrowthStep = 5;
}

ParamCache::ParamCache (Tyx::int32 size)
: buckets (size_t (size > 0 ? size : kDefaultBuckets))
{
}

Tyx::int32 ParamCache::bucketOf (Tyx::int32 tag) const
{
    // Parameters start with tag -1 before they are connected: the unsigned value keeps them in range.
    return Tyx::int32 (Tyx::uint32 (tag) % Tyx::uint32 (buckets.size ()));
}

void ParamCache::add (Tyx::int32 tag, Tyx::IParameter* parameter)
{
    if (!parameter)
        return;
    Bucket& bucket = buckets[size_t (bucketOf (tag))];
    // A full bucket grows by five slots at a time rather than by the vector's own growth.
    if (bucket.size () == bucket.capacity ())
        bucket.reserve (bucket.size () + kGrowthStep);
    bucket.emplace_back (tag, parameter);
    // Every pair added is counted, duplicates included.
    entries++;
}

Tyx::IParameter* ParamCache::lookup (Tyx::int32 tag) const
{
    for (const auto& [key, parameter] : buckets[size_t (bucketOf (tag))])
        if (key == tag)
            return parameter;
    return nullptr;
}

} // namespace Veltaron
