#pragma once

// What the GUI module's tests share: the module's own entry (found in libtyxgui.so itself, since the system
// module exports one of the same name) and a fixture that gives every test a freshly started module. Inline,
// so a build of only some test files (the thread sanitizer's) has it without the fixture file.

#include "support/TreeFolders.h"
#include "tyx/gui/GuiModule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <string>

namespace Tyx::Testing {

/// The path of a file below tests/platform/gui/fixtures.
inline std::string fixturePath (const std::string& name)
{
    return sourceFolder () + "/tests/platform/gui/fixtures/" + name;
}

/// Calls the GUI module's TyxModuleMain with the reason; its answer, or 0 when it cannot be found.
inline int callGuiModuleMain (int reason)
{
    // RTLD_NOLOAD: the library is linked into the tests; this only finds its own entry.
    void* library = dlopen ("libtyxgui.so", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    auto entry = reinterpret_cast<int (*) (void*, int)> (dlsym (library, "TyxModuleMain"));
    const int result = entry ? entry (library, reason) : 0;
    dlclose (library);
    return result;
}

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

/// Runs xmllint on a file: its complaints, or an empty text when the file is well-formed.
inline std::string xmllintComplaints (const std::string& path)
{
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    std::string output;
    FILE* pipe = popen (command.c_str (), "r");
    if (!pipe)
        return "xmllint could not be started";
    char block[512];
    while (fgets (block, sizeof (block), pipe))
        output += block;
    const int status = pclose (pipe);
    if (status != 0 && output.empty ())
        output = "xmllint failed without a word";
    return output;
}

} // namespace Tyx::Testing
