#pragma once
// The desktop of runs of the update check: it answers the offer from a script and fails on any
// box beyond it, so a test sees an unexpected box as a failure.

#include "support/scripted_desktop.h"

inline ScriptedDesktop update_desktop(std::deque<MessageAnswer> answers = {}) {
    return ScriptedDesktop(std::move(answers), WhenScriptEnds::fail);
}
