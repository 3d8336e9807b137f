/*
 * Reads the defined dynamic symbols of the built simulator bundle and expects exactly the
 * device-manager factory and the simulator control entry.
 */
#include "SimulatorFixture.h"
#include "support/DynamicSymbols.h"

#include <gtest/gtest.h>

TEST (SimulatorExports, BundleExportsOnlyTheFactoryAndItsControl)
{
    std::set<std::string> actual = Tyx::Testing::definedDynamicSymbols (Veltaron::Testing::simulatorPath ());
    const std::set<std::string> expected = {"OkuCreateDeviceManager", "VeltaronSimControl"};
    EXPECT_EQ (actual, expected);
}
