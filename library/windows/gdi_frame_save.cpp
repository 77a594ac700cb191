#include "library/windows/gdi_frame_save.h"

#include "frame/alt_text.h"
#include "library/bmp_file.h"
#include "library/save_as_choice.h"
#include "pictures/picture_description.h"

ByteBlock gdi_frame_as_bmp(const FrameCaptions& captions, const FramePictures& pictures,
                           Rgb background) {
    const std::optional<Pixels> frame = gdi_compose_frame(captions, pictures, background);
    if (!frame) {
        return {};
    }
    return encode_bmp24(frame->width(), frame->height(),
                        reinterpret_cast<const std::uint8_t*>(frame->row(0)),
                        frame->bytes_per_line());
}

ByteBlock gdi_frame_encoded(const FrameCaptions& captions, const FramePictures& pictures,
                            Rgb background, PictureEncoding encoding,
                            std::string_view description) {
    const std::optional<Pixels> frame = gdi_compose_frame(captions, pictures, background);
    if (!frame) {
        return {};
    }
    return with_description(encode_pixels(frame->view(), encoding), encoding, description);
}

void save_gdi_frame_and_show(const FrameCaptions& captions, const FramePictures& pictures,
                             Rgb background, Desktop& desktop, const Text& program_directory,
                             const DateTime& now) {
    const ByteBlock bmp = gdi_frame_as_bmp(captions, pictures, background);
    show_save_outcome(save_frame_file(view_of(bmp), program_directory, now), desktop);
}

void save_gdi_frame_as_chosen(const FrameCaptions& captions, const FramePictures& pictures,
                              Rgb background, Desktop& desktop, const DateTime& now) {
    save_encoded_frame_as_chosen(
        [&](PictureEncoding encoding) {
            return gdi_frame_encoded(captions, pictures, background, encoding,
                                     frame_alt_text(captions));
        },
        desktop, now);
}
