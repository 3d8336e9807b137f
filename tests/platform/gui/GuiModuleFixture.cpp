#include "platform/gui/GuiTestSupport.h"

namespace Tyx::Testing {

namespace {

/// Starts the module the way the program does before any test runs, and ends it after the last.
class GuiModuleEnvironment : public ::testing::Environment
{
public:
    void SetUp () override { ASSERT_EQ (callGuiModuleMain (1), 1); }
    void TearDown () override { EXPECT_EQ (callGuiModuleMain (2), 1); }
};

const auto* environment = ::testing::AddGlobalTestEnvironment (new GuiModuleEnvironment);

} // namespace

} // namespace Tyx::Testing
