/*
 * Tests `StubObject`, which keeps a retain on an inner object and forwards `retain`, `release` and
 * `queryInterface` to an outer object. Its own count is kept through the `Own` methods. When that
 * count reaches zero the stub ends and releases the inner object. Without an outer object, a
 * forwarded query finds no interface and retain and release leave the count at one.
 */
#include "app/graphics/StubObject.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

TEST (StubObject, DelegatesToTheOuterObjectAndKeepsACountOfItsOwn)
{
    auto inner = makeAuto<Unknown> ();
    auto outer = makeAuto<Unknown> ();
    auto* stub = new StubObject (inner, outer);
    // The stub holds a retain on the inner object.
    EXPECT_EQ (inner->getRetainCount (), 2);

    // The delegated operations count on the outer object.
    EXPECT_EQ (stub->retain (), 2u);
    // The forwarded `retain` raised the outer object's count from 1 to 2.
    EXPECT_EQ (outer->getRetainCount (), 2);
    EXPECT_EQ (stub->release (), 1u);
    void* found = nullptr;
    ASSERT_EQ (stub->queryInterface (IUnknown::iid, &found), kResultOk);
    EXPECT_EQ (found, static_cast<void*> (outer.get ()));
    // The successful query retained the outer object, so that retain is given back here.
    outer->release ();
    found = nullptr;
    EXPECT_EQ (stub->queryInterface (IStubObject::iid, &found), kNoInterface);  // the outer's answer
    EXPECT_EQ (found, nullptr);

    // The own operations count on the stub.
    EXPECT_EQ (stub->retainOwn (), 2u);
    ASSERT_EQ (stub->queryOwnInterface (IUnknown::iid, &found), kResultOk);
    EXPECT_EQ (stub->getRetainCount (), 3);
    EXPECT_EQ (stub->queryOwnInterface (IStubObject::iid, &found), kNoInterface);
    EXPECT_EQ (stub->releaseOwn (), 2u);
    EXPECT_EQ (stub->releaseOwn (), 1u);
    EXPECT_EQ (outer->getRetainCount (), 1);
    // The stub is gone after this call and must not be used again.
    EXPECT_EQ (stub->releaseOwn (), 0u);        // the stub ends and lets the inner object go
    EXPECT_EQ (inner->getRetainCount (), 1);
}

TEST (StubObject, WithoutAnOuterObjectAnswersNothingAndCountsOne)
{
    auto* stub = new StubObject;
    // Preset to a non-null value to show that a failed query writes null.
    void* found = reinterpret_cast<void*> (1);
    EXPECT_EQ (stub->queryInterface (IUnknown::iid, &found), kNoInterface);
    EXPECT_EQ (found, nullptr);
    // Without an outer object, `retain` and `release` both answer 1 and leave the count unchanged.
    EXPECT_EQ (stub->retain (), 1u);
    EXPECT_EQ (stub->release (), 1u);
    EXPECT_EQ (stub->getRetainCount (), 1);
    EXPECT_EQ (stub->releaseOwn (), 0u);
}

} // namespace
} // namespace Tyx
