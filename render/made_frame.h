#pragma once
// The frame a request is made into, kept as this system's window keeps its frame (the frame
// model over Qt on Linux, the GDI frame on Windows), so that it is decoded and composed as the
// window's is and "保存"'s BMP comes out byte for byte the same.

#include <memory>
#include <string_view>

#include "frame/headless_frame.h"
#include "render/clip_frames.h"
#include "render/output_format.h"

#ifdef _WIN32
#include "frame/windows/gdi_frame.h"
using MadeFrame = GdiFrame;
#else
#include "frame/frame_model.h"
using MadeFrame = FrameModel;
#endif

// Every control of the frame as the control table starts it, the built-in pictures in their
// boxes; `background` is the window's button face (what empty and transparent parts show).
std::unique_ptr<MadeFrame> new_made_frame(Rgb background);

// What the controls without a window write `frame` through; `frame` must outlive it.
std::unique_ptr<HeadlessFrame> headless_view_of(MadeFrame& frame);

// The frame's file in that format: a BMP is byte for byte the file "保存" writes, the others hold
// the same pixels (PNG and WebP losslessly) and carry `description` (UTF-8, as
// pictures/picture_description.h writes it). Empty when it could not be encoded.
ByteBlock encode_frame(const MadeFrame& frame, OutputFormat format, std::string_view description);

// A news clip of `frame` as it is now (render/clip_timing.h); `seconds` as ClipTiming takes it.
// Nothing when the memory for it cannot be had.
std::unique_ptr<ClipFrames> news_clip_of(const MadeFrame& frame, double seconds);
