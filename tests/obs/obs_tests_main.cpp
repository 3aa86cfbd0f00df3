// The OBS filter tests share one OBS in the process: libobs starts once.
#include <gtest/gtest.h>

#include "ObsEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new obstest::ObsEnvironment);
    return RUN_ALL_TESTS();
}
