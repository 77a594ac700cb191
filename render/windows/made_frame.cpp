#include "render/made_frame.h"

#include "frame/frame_layout.h"
#include "frame/windows/gdi_headless_frame.h"
#include "library/windows/gdi_frame_save.h"
#include "render/windows/gdi_news_clip.h"

std::unique_ptr<MadeFrame> new_made_frame(Rgb background) {
    auto frame = std::make_unique<GdiFrame>(background);
    // The window starts its boxes with the same pictures, decoded by the same call.
    GdiHeadlessFrame view(*frame);
    for (const ControlSpec& row : control_table()) {
        if (row.picture != nullptr && is_frame_control(row.name)) {
            view.set_picture(row.name, row.picture());
        }
    }
    return frame;
}

std::unique_ptr<HeadlessFrame> headless_view_of(MadeFrame& frame) {
    return std::make_unique<GdiHeadlessFrame>(frame);
}

ByteBlock encode_frame(const MadeFrame& frame, OutputFormat format) {
    const std::optional<PictureEncoding> encoding = picture_encoding_of(format);
    return encoding ? gdi_frame_encoded(frame.captions(), frame.pictures(), frame.background(),
                                        *encoding)
                    : gdi_frame_as_bmp(frame.captions(), frame.pictures(), frame.background());
}

std::unique_ptr<ClipFrames> news_clip_of(const MadeFrame& frame, double seconds) {
    return GdiNewsClip::make(frame, seconds);
}
