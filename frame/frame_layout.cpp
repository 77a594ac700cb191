#include "frame/frame_layout.h"

#include <algorithm>

Geometry place_centred_shrunk(int picture_width, int picture_height, int area_width,
                              int area_height) {
    int x = 0;
    int y = 0;
    int available_width = area_width;
    int available_height = area_height;
    if (picture_width <= area_width) {
        x += (area_width - picture_width) / 2;
        available_width = picture_width;
    }
    if (picture_height <= area_height) {
        y += (area_height - picture_height) / 2;
        available_height = picture_height;
    }
    if (picture_width > area_width || picture_height > area_height) {
        const double factor = std::min(static_cast<double>(available_width) / picture_width,
                                       static_cast<double>(available_height) / picture_height);
        const int drawn_width = static_cast<int>(picture_width * factor);
        const int drawn_height = static_cast<int>(picture_height * factor);
        x += (available_width - drawn_width) / 2;
        y += (available_height - drawn_height) / 2;
        return {x, y, drawn_width, drawn_height};
    }
    return {x, y, picture_width, picture_height};
}

Geometry band_placement(int natural_width, int natural_height) {
    const Geometry canvas = surface_rect_of(Control::画板1);
    return place_centred_shrunk(natural_width, natural_height, canvas.width, canvas.height);
}

bool is_frame_control(Control control) {
    switch (control) {
        case Control::画板1:
        case Control::图片框主图:
        case Control::透明标签主标题:
        case Control::透明标签星期:
        case Control::透明标签月日:
        case Control::透明标签滚动标题:
        case Control::透明标签图中图:
        case Control::图片框图中图:
            return true;
        default:
            return false;
    }
}

Geometry surface_rect_of(Control control) {
    const ControlSpec& row = control_spec(control);
    const Geometry canvas = control_spec(Control::画板1).geometry;
    const Geometry main_box = control_spec(Control::图片框主图).geometry;
    // Surface origin: the main picture box's top-left corner.
    const int origin_x = main_box.x;
    const int origin_y = main_box.y;
    Geometry rect = row.geometry;
    if (control == Control::画板1 || control == Control::图片框主图) {
        rect.x -= origin_x;
        rect.y -= origin_y;
    } else if (row.parent == Control::画板1) {
        rect.x += canvas.x - origin_x;
        rect.y += canvas.y - origin_y;
    }
    return rect;
}
