#pragma once
// Runs the application's exit routine once on every way out of the start routine: the normal
// end and a fatal start-up.

#include "app/application.h"

class ExitRoutineGuard {
  public:
    explicit ExitRoutineGuard(Application& application) : application_(application) {}
    ~ExitRoutineGuard() { application_.exit_routine(); }
    ExitRoutineGuard(const ExitRoutineGuard&) = delete;
    ExitRoutineGuard& operator=(const ExitRoutineGuard&) = delete;

  private:
    Application& application_;
};
