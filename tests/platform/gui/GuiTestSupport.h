#pragma once

// What the GUI module's tests share: the module's own entry (found in libtyxgui.so itself, since the system
// module exports one of the same name) and a fixture that gives every test a freshly started module.

#include "tyx/gui/GuiModule.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx::Testing {

/// Calls the GUI module's TyxModuleMain with the reason; its answer, or 0 when it cannot be found.
int callGuiModuleMain (int reason);

/// Ends and restarts the module before each test: commands, handlers, tasks, windows, alerts and the other
/// records start empty.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        ASSERT_EQ (callGuiModuleMain (2), 1);
        ASSERT_EQ (callGuiModuleMain (1), 1);
    }
};

/// The path of a file below tests/platform/gui/fixtures.
inline std::string fixturePath (const std::string& name)
{
    return std::string (TYX_SOURCE_DIR) + "/tests/platform/gui/fixtures/" + name;
}

/// Runs xmllint on a file: its complaints, or an empty text when the file is well-formed.
std::string xmllintComplaints (const std::string& path);

} // namespace Tyx::Testing
