#include "platform/gui/GuiTestSupport.h"

#include <cstdio>
#include <dlfcn.h>

namespace Tyx::Testing {

int callGuiModuleMain (int reason)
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

std::string xmllintComplaints (const std::string& path)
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
