/*
 * Checks that libtyxgui.so defines exactly the module entry and these getters as dynamic symbols,
 * so any extra or missing export fails the comparison.
 */
#include "support/DynamicSymbols.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

TEST (GuiExports, ModuleExportsItsEntryAndGettersOnly)
{
    const std::set<std::string> expected = {
        "TyxModuleMain",     "GetGUI",           "GetAlertService", "GetCommandTable",
        "GetWindowManager",  "GetThemeManager",  "GetClipboard",    "GetDesktop",
        "GetSystemShell",    "GetHelpManager",   "GetGraphicsHelper", "GetGUIHelper",
    };
    std::set<std::string> actual = Tyx::Testing::definedDynamicSymbols (Tyx::Testing::buildFolder () + "/lib/libtyxgui.so");
    // An empty set means the listing failed, not that the exports differ.
    ASSERT_FALSE (actual.empty ()) << "nm found nothing in libtyxgui.so";
    EXPECT_EQ (actual, expected);
}
