// The main of the tests of the window on a screen that scales by 2, as a HiDPI desktop sets it
// up; the scale must be known before the application object is made.

#include <QApplication>

#include "support/offscreen_test_run.h"

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    return run_tests_offscreen<QApplication>(argc, argv);
}
