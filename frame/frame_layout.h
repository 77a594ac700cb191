#pragma once
// Where the layers of the news frame lie. Frame coordinates have their origin at the canvas's
// top-left corner; the main picture box lies three rows higher, so the composed surface is the
// frame plus those three rows above it.

#include "frame/control_table.h"

inline constexpr int kFrameWidth = 600;
inline constexpr int kFrameHeight = 433;
inline constexpr int kMainPictureRowsAboveFrame = 3;
inline constexpr int kSurfaceHeight = kFrameHeight + kMainPictureRowsAboveFrame;

// Centred, shrunk to fit when larger, with the integer halvings of the canvas's placement mode 2.
Geometry place_centred_shrunk(int picture_width, int picture_height, int area_width,
                              int area_height);

// Where a band picture of that natural size lies on the canvas (canvas coordinates): centred and
// shrunk to fit.
Geometry band_placement(int natural_width, int natural_height);

// A control of the frame (the canvas, the main picture box and what lies inside them) in surface
// coordinates: frame coordinates moved down by the three rows above the frame.
Geometry surface_rect_of(Control control);

bool is_frame_control(Control control);
