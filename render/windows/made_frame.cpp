#include "render/made_frame.h"

#include <mutex>

#include "frame/frame_layout.h"
#include "frame/windows/gdi_headless_frame.h"
#include "library/windows/gdi_frame_save.h"
#include "render/windows/gdi_news_clip.h"

namespace {

// The boxes' built-in pictures as the window starts with them, decoded by the same call. A batch
// makes a frame per line, so they are decoded once, for the background every line shares, and
// each frame takes a copy.
class StartingPictures {
  public:
    void show_in(GdiFrame& frame) {
        const std::lock_guard lock(mutex_);
        if (decoded_ == nullptr || decoded_->background() != frame.background()) {
            decoded_ = std::make_unique<GdiFrame>(frame.background());
            GdiHeadlessFrame view(*decoded_);
            for (const ControlSpec& row : control_table()) {
                if (row.picture != nullptr && is_frame_control(row.name)) {
                    view.set_picture(row.name, row.picture());
                }
            }
        }
        frame.copy_pictures_of(*decoded_);
    }

  private:
    std::mutex mutex_;
    std::unique_ptr<GdiFrame> decoded_;
};

}  // namespace

std::unique_ptr<MadeFrame> new_made_frame(Rgb background) {
    static StartingPictures starting;
    auto frame = std::make_unique<GdiFrame>(background);
    starting.show_in(*frame);
    return frame;
}

std::unique_ptr<HeadlessFrame> headless_view_of(MadeFrame& frame) {
    return std::make_unique<GdiHeadlessFrame>(frame);
}

ByteBlock encode_frame(const MadeFrame& frame, OutputFormat format, std::string_view description) {
    const std::optional<PictureEncoding> encoding = picture_encoding_of(format);
    return encoding ? gdi_frame_encoded(frame.captions(), frame.pictures(), frame.background(),
                                        *encoding, description)
                    : gdi_frame_as_bmp(frame.captions(), frame.pictures(), frame.background());
}

std::unique_ptr<ClipFrames> news_clip_of(const MadeFrame& frame, double seconds) {
    return GdiNewsClip::make(frame, seconds);
}
