#pragma once
// One round of what a user does in a long session, driven through the real window's handlers:
// a drop, "保存", "上一张" and "下一张", a change of skin and a copy of the frame. Shared by the
// test that no round leaves a file descriptor open and the long-session benchmark.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/skin_attachment.h"
#include "support/app_fixture.h"

class SessionCycle {
  public:
    // Writes the pictures the rounds drop (a JPEG photo, a PNG, an animated GIF) into the
    // fixture's program directory, seeds its library and starts the application as the created
    // sequence does, with the update check declined today.
    explicit SessionCycle(AppFixture& fixture);

    // Round `round`: drops one of the pictures in turn and wears one of the built-in skins in
    // turn. What the scripted desktop recorded is forgotten afterwards.
    void run(int round);

    // The descriptors this process has open, each with what it refers to (a path, a socket, a
    // pipe), so that one left open can be named. The one that lists them is not among them.
    static std::map<int, std::string> open_descriptors();

    // The threads this process runs.
    static int running_threads();

  private:
    AppFixture& fixture_;
    std::vector<std::filesystem::path> pictures_;
    SkinAttacher skins_;
};
