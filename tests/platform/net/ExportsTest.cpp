/*
 * Checks that the built network library defines exactly two dynamic symbols, its module entry and
 * the network getter, and nothing more.
 */
#include "support/DynamicSymbols.h"
#include "support/TreeFolders.h"

#include <gtest/gtest.h>

TEST (NetExports, ModuleExportsOnlyItsEntryAndGetter)
{
    std::set<std::string> actual = Tyx::Testing::definedDynamicSymbols (Tyx::Testing::buildFolder () + "/lib/libtyxnet.so");
    const std::set<std::string> expected = {"GetNetwork", "TyxModuleMain"};
    EXPECT_EQ (actual, expected);
}
