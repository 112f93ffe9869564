// main() of a GUI test program: the Qt application object (offscreen unless a platform is set)
// with the number formatting the programs keep, then every test.
#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

#include "text/format.h"

namespace lumetra::test {

template <typename Application>
int RunTestsWith(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    KeepCNumberFormatting();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace lumetra::test
