#pragma once
// "保存" and "另存为…" of the Windows frame: composed by GDI (frame/windows/gdi_compositor.h),
// encoded as the same 24-bit BMP as on Linux and written by the same saved-frame file rules, or as
// the PNG, JPEG or WebP file the user chooses by the same rules as on Linux
// (library/save_as_choice.h).

#include <string_view>

#include "frame/windows/gdi_compositor.h"
#include "library/saved_frame_file.h"
#include "pictures/pixel_encoding.h"

// The frame (without the main picture's rows above it) as a BMP file; empty when GDI could not
// compose it.
ByteBlock gdi_frame_as_bmp(const FrameCaptions& captions, const FramePictures& pictures,
                           Rgb background);

// The frame as a PNG, JPEG or WebP file carrying `description` (UTF-8, as
// pictures/picture_description.h writes it); empty when it could not be composed or encoded.
ByteBlock gdi_frame_encoded(const FrameCaptions& captions, const FramePictures& pictures,
                            Rgb background, PictureEncoding encoding, std::string_view description);

// The clicked handler of "保存" on Windows: composes and saves, then tells the user and opens the
// file, or says which file could not be written and why.
void save_gdi_frame_and_show(const FrameCaptions& captions, const FramePictures& pictures,
                             Rgb background, Desktop& desktop, const Text& program_directory,
                             const DateTime& now);

// The handler of "另存为…" on Windows: asks for the file, writes the frame in the kind chosen, and
// tells the user only when it failed.
void save_gdi_frame_as_chosen(const FrameCaptions& captions, const FramePictures& pictures,
                              Rgb background, Desktop& desktop, const DateTime& now);
