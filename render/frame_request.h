#pragma once
// One frame as a script or a batch line asks for it: every input the window takes, each left out
// where the window's own start value is wanted. Texts and paths are in the program's code page.

#include <optional>

#include "text/text.h"

struct FrameRequest {
    std::optional<Text> picture;  // the base picture's file
    std::optional<Text> month;
    std::optional<Text> day;
    std::optional<Text> weekday;
    // Fills the month, the day and the weekday from the clock, as "设定为当前时间" does; any of
    // them also given explicitly is written over it.
    bool today = false;
    std::optional<Text> headline;
    std::optional<Text> ticker;
    // Either of these makes it a picture-in-picture studio shot.
    std::optional<Text> inset;  // the inset picture's file
    std::optional<Text> inset_title;

    bool picture_in_picture() const { return inset.has_value() || inset_title.has_value(); }
};
