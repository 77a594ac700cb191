// The main of test programs below the window: nothing of Qt Widgets is linked.

#include <QGuiApplication>

#include "support/offscreen_test_run.h"

int main(int argc, char** argv) {
    return run_tests_offscreen<QGuiApplication>(argc, argv);
}
