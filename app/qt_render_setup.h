#pragma once
// What `orvanel render` needs of Qt on Linux: its offscreen platform, whatever display there is,
// so the command runs the same on a server, over SSH and on a desktop; and Qt's own notes kept off
// the command's output.

#include <QGuiApplication>
#include <memory>

#include "frame/control_table.h"

// Qt for making frames, started by start(); the application lives as long as this.
class QtRenderSetup {
  public:
    // `program_name` is argv[0].
    explicit QtRenderSetup(char* program_name) : program_name_(program_name) {}
    // Answers the window's button face.
    Rgb start();

  private:
    char* program_name_;
    int qt_argc_ = 1;
    std::unique_ptr<QGuiApplication> application_;
};
