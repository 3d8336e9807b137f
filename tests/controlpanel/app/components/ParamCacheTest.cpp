#include "controlpanel/app/components/CachedParamComponent.h"
#include "controlpanel/app/components/ParamCache.h"

#include "tyx/app/params/IParameter.h"

#include <gtest/gtest.h>

using namespace Veltaron;

namespace {

/// Stand-in parameters: the cache only keeps and compares the pointers.
Tyx::IParameter* fake (uintptr_t n)
{
    return reinterpret_cast<Tyx::IParameter*> (n * 16);
}

} // namespace

TEST (ParamCacheTest, ASizeOfZeroOrLessGivesTwentyBuckets)
{
    EXPECT_EQ (ParamCache (0).countBuckets (), 20);
    EXPECT_EQ (ParamCache (-3).countBuckets (), 20);
    EXPECT_EQ (ParamCache (7).countBuckets (), 7);
}

TEST (ParamCacheTest, TagsSharingABucketAreBothFound)
{
    ParamCache cache (0);
    EXPECT_EQ (cache.bucketOf (5), cache.bucketOf (25));
    cache.add (5, fake (1));
    cache.add (25, fake (2));
    EXPECT_EQ (cache.lookup (5), fake (1));
    EXPECT_EQ (cache.lookup (25), fake (2));
    EXPECT_EQ (cache.lookup (45), nullptr);
    EXPECT_EQ (cache.count (), 2);
}

TEST (ParamCacheTest, TheFirstParameterOfATagWinsAndNullIsIgnored)
{
    ParamCache cache (3);
    for (uintptr_t i = 1; i <= 12; i++)            // past the growth step of a bucket
        cache.add (Tyx::int32 (i * 3), fake (i));
    cache.add (3, fake (99));
    cache.add (4, nullptr);
    EXPECT_EQ (cache.lookup (3), fake (1));
    EXPECT_EQ (cache.lookup (36), fake (12));
    EXPECT_EQ (cache.lookup (4), nullptr);
    EXPECT_EQ (cache.count (), 13);
}

TEST (ParamCacheTest, AnUnconnectedTagOfMinusOneHasABucketInRange)
{
    ParamCache cache (0);
    const Tyx::int32 bucket = cache.bucketOf (-1);
    EXPECT_GE (bucket, 0);
    EXPECT_LT (bucket, 20);
    EXPECT_EQ (bucket, Tyx::int32 (0xFFFFFFFFu % 20u));
    cache.add (-1, fake (7));
    EXPECT_EQ (cache.lookup (-1), fake (7));
}

TEST (ParamCacheTest, AComponentFindsWhatItCachedByTag)
{
    Tyx::AutoPtr<CachedParamComponent> component = Tyx::makeAuto<CachedParamComponent> (Tyx::String ("page"), Tyx::String (), 0);
    Tyx::IParameter* level = component->cacheParam (component->getParameters ().addFloat ("level", 25, 0., 1.));
    Tyx::IParameter* mute = component->cacheParam (component->getParameters ().addParam ("mute", 5));
    EXPECT_EQ (component->getCachedParam (25), level);
    EXPECT_EQ (component->getCachedParam (5), mute);
    EXPECT_EQ (component->getCachedParam (6), nullptr);
    EXPECT_EQ (component->cacheParam (nullptr), nullptr);
}
