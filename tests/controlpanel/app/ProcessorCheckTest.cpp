/*
 * Checks the processor warning through TYX_PROCESSOR_FEATURES. With one feature value no warning
 * comes. With a value that lacks SSE2, the first call warns and every later call stays quiet.
 */
#include "controlpanel/app/ProcessorCheck.h"
#include "tests/controlpanel/app/DeviceHostFixture.h"

#include <gtest/gtest.h>

namespace Veltaron {
namespace {

using ProcessorCheckTest = Testing::DeviceHostFixture;

TEST_F (ProcessorCheckTest, WarnsOnlyWithoutSSE2AndOnlyOnce)
{
    setVariable ("TYX_PROCESSOR_FEATURES", "0x7");
    EXPECT_FALSE (ProcessorCheck::warnWithoutSSE2 ());
    EXPECT_TRUE (alerts ().empty ());

    setVariable ("TYX_PROCESSOR_FEATURES", "0x3");      // SSE but no SSE2
    EXPECT_TRUE (ProcessorCheck::warnWithoutSSE2 ());
    EXPECT_FALSE (ProcessorCheck::warnWithoutSSE2 ());
    // One alert of kind 1 in all, from the first call without SSE2 only.
    const std::vector<std::pair<int32_t, std::string>> expected = {{1, ProcessorCheck::kNoSSE2Alert}};
    EXPECT_EQ (alerts (), expected);
}

} // namespace
} // namespace Veltaron
