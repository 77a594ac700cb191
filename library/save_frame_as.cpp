#include "library/save_frame_as.h"

#include "frame/alt_text.h"
#include "frame/frame_compositor.h"
#include "pictures/picture_description.h"

void save_frame_as_chosen(const FrameModel& frame, Desktop& desktop, const DateTime& now) {
    save_encoded_frame_as_chosen(
        [&frame](PictureEncoding encoding) {
            return with_description(encode_picture(compose_frame(frame), encoding), encoding,
                                    frame_alt_text(frame.captions()));
        },
        desktop, now);
}
