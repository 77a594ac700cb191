// The main of the test programs that make the window.

#include <QApplication>

#include "support/offscreen_test_run.h"

int main(int argc, char** argv) {
    return run_tests_offscreen<QApplication>(argc, argv);
}
