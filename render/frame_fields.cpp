/*
 * Holds the single table of frame inputs, hands it out whole, and finds one entry by its exact
 * name with a linear search.
 */
#include "render/frame_fields.h"

#include <algorithm>

namespace {

// Only "today" is a switch, and only "picture" and "inset" are files.
constexpr FrameField kFields[] = {
    {"picture", &FrameRequest::picture, nullptr, true},
    {"month", &FrameRequest::month, nullptr, false},
    {"day", &FrameRequest::day, nullptr, false},
    {"weekday", &FrameRequest::weekday, nullptr, false},
    {"today", nullptr, &FrameRequest::today, false},
    {"headline", &FrameRequest::headline, nullptr, false},
    {"ticker", &FrameRequest::ticker, nullptr, false},
    {"inset", &FrameRequest::inset, nullptr, true},
    {"inset-title", &FrameRequest::inset_title, nullptr, false},
};

}  // namespace

std::span<const FrameField> frame_fields() {
    return kFields;
}

const FrameField* find_frame_field(std::string_view name) {
    const auto found = std::ranges::find(kFields, name, &FrameField::name);
    // A name not in the table, such as "year", or one that differs only in case, gives null.
    return found == std::end(kFields) ? nullptr : &*found;
}
