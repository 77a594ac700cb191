#include "library/save_frame_as.h"

#include "frame/frame_compositor.h"

void save_frame_as_chosen(const FrameModel& frame, Desktop& desktop, const DateTime& now) {
    save_encoded_frame_as_chosen(
        [&frame](PictureEncoding encoding) {
            return encode_picture(compose_frame(frame), encoding);
        },
        desktop, now);
}
