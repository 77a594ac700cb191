#pragma once
// A window shown and made the active one, as a user's click on it would, so that keys typed in a
// test reach it; a window that never becomes active fails the test at once.

#include <QTest>
#include <QWidget>
#include <stdexcept>

inline void show_active(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        throw std::runtime_error("the window never became active");
    }
}
