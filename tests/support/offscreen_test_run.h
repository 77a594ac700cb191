#pragma once
// Runs every test of the program with a real Qt application object on the offscreen platform,
// so fonts, image readers and (with QApplication) widgets behave as in the program without a
// display.

#include <gtest/gtest.h>

#include <QtGlobal>

template <typename QtApplication>
int run_tests_offscreen(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QtApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
