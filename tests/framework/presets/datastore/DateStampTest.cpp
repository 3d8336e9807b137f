#include "presets/datastore/DateStamp.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

TEST (DateStamp, PlaceholderBuilds)
{
    EXPECT_EQ (makeDateStamp (DateTime ()), 61035465600LL);
}

} // namespace
} // namespace Tyx
