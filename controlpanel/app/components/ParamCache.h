#pragma once

#include "tyx/base/Types.h"

#include <utility>
#include <vector>

namespace Tyx {
class IParameter;
}

namespace Veltaron {

/// Finds a component's parameters by tag in constant time: a hash table from tag to parameter (borrowed: the
/// component's parameter list owns them). A second parameter under a tag is kept behind the first and never
/// found.
class ParamCache
{
public:
    static constexpr Tyx::int32 kDefaultBuckets = 20;   ///< what a size of 0 or less gives

    explicit ParamCache (Tyx::int32 size = 0);

    void add (Tyx::int32 tag, Tyx::IParameter* parameter);     ///< null is ignored
    Tyx::IParameter* lookup (Tyx::int32 tag) const;            ///< the first added under the tag, or null
    Tyx::int32 count () const { return entries; }              ///< pairs added
    Tyx::int32 countBuckets () const { return Tyx::int32 (buckets.size ()); }
    Tyx::int32 bucketOf (Tyx::int32 tag) const;                ///< by the tag's unsigned value

private:
    using Bucket = std::vector<std::pair<Tyx::int32, Tyx::IParameter*>>;
    std::vector<Bucket> buckets;
    Tyx::int32 entries = 0;
};

} // namespace Veltaron
