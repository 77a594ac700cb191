#pragma once
// The thirteen pictures the program carries, each the whole file from its first byte to its
// last, read-only and alive for the whole run.

#include <cstdint>
#include <span>

namespace assets {

std::span<const std::uint8_t> default_picture_1();  // file 1 of the default picture folder
std::span<const std::uint8_t> default_picture_2();  // file 2 of the default picture folder
std::span<const std::uint8_t> default_picture_3();  // file 3 of the default picture folder
std::span<const std::uint8_t> default_picture_4();  // file 4 of the default picture folder
std::span<const std::uint8_t> default_picture_5();  // file 5 of the default picture folder
// File 6 of the folder; also the base picture restored when picture-in-picture mode ends
// before any picture was dropped.
std::span<const std::uint8_t> default_picture_6();
std::span<const std::uint8_t> pip_background_picture();  // base picture in picture-in-picture mode
std::span<const std::uint8_t> studio_picture();          // main picture shown at start
std::span<const std::uint8_t> inset_picture();           // picture-in-picture inset at start
std::span<const std::uint8_t> band_picture();            // canvas background: the caption band
std::span<const std::uint8_t> advert_picture();          // the advert beside the frame
std::span<const std::uint8_t> chat_button_picture();     // the contact button on the advert
std::span<const std::uint8_t> window_icon();             // the main window's icon (ICO, 3 sizes)

}  // namespace assets
