/*
 * Builds the frame a request is made into and turns it into a view, a file or a clip. A new frame
 * starts from the background and the prescaled built-in pictures, and encoding either takes the
 * BMP path or composes the pixels and encodes them.
 */
#include "render/made_frame.h"

#include "assets/prescaled/prescaled_built_in_pictures.h"
#include "frame/built_in_picture_decoding.h"
#include "frame/frame_compositor.h"
#include "frame/model_headless_frame.h"
#include "frame/qt_values.h"
#include "library/save_frame.h"
#include "pictures/picture_description.h"
#include "pictures/picture_encoding.h"
#include "render/news_clip.h"

std::unique_ptr<MadeFrame> new_made_frame(Rgb background) {
    auto frame = std::make_unique<FrameModel>(qcolor(background));
    BuiltInPictureDecoding built_in(assets::prescaled_built_in_pictures());
    // The built-in pictures come decoded from prescaled assets.
    show_built_in_pictures(*frame, built_in);
    return frame;
}

std::unique_ptr<HeadlessFrame> headless_view_of(MadeFrame& frame) {
    return std::make_unique<ModelHeadlessFrame>(frame);
}

ByteBlock encode_frame(const MadeFrame& frame, OutputFormat format, std::string_view description) {
    const std::optional<PictureEncoding> encoding = picture_encoding_of(format);
    if (!encoding) {
        // A format without a picture encoding goes through frame_as_bmp, and its file carries no
        // description.
        return frame_as_bmp(frame);
    }
    // The pixels are composed first, encoded next, and the description is attached to the encoded
    // bytes last.
    return with_description(encode_picture(compose_frame(frame), *encoding), *encoding,
                            description);
}

std::unique_ptr<ClipFrames> news_clip_of(const MadeFrame& frame, double seconds) {
    return std::make_unique<NewsClip>(frame, seconds);
}
