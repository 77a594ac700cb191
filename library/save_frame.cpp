#include "library/save_frame.h"

#include "frame/frame_compositor.h"
#include "library/bmp_file.h"

ByteBlock frame_as_bmp(const FrameModel& frame) {
    const QImage image = compose_frame(frame);
    return encode_bmp24(image.width(), image.height(), image.constBits(),
                        static_cast<std::size_t>(image.bytesPerLine()));
}

SaveOutcome save_frame(const FrameModel& frame, const Text& program_directory,
                       const DateTime& now) {
    return save_frame_file(view_of(frame_as_bmp(frame)), program_directory, now);
}

void save_frame_and_show(const FrameModel& frame, Desktop& desktop, const Text& program_directory,
                         const DateTime& now) {
    show_save_outcome(save_frame(frame, program_directory, now), desktop);
}
