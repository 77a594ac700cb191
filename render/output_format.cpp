#include "render/output_format.h"

#include "frame/frame_compositor.h"
#include "library/save_frame.h"
#include "library/save_frame_as.h"
#include "text/text_ops.h"

std::optional<OutputFormat> output_format_for(std::string_view path) {
    const Text name(path.substr(path.find_last_of('/') + 1));
    const std::size_t dot = name.rfind('.');
    // A name that is nothing but its extension names no file.
    if (dot == Text::npos || dot == 0) {
        return std::nullopt;
    }
    if (to_lower_ascii(name.substr(dot + 1)) == "bmp") {
        return OutputFormat::bmp;
    }
    const std::optional<PictureEncoding> encoding = encoding_named_by(name);
    if (!encoding) {
        return std::nullopt;
    }
    switch (*encoding) {
        case PictureEncoding::jpeg:
            return OutputFormat::jpeg;
        case PictureEncoding::webp:
            return OutputFormat::webp;
        case PictureEncoding::png:
            break;
    }
    return OutputFormat::png;
}

ByteBlock encode_frame(const FrameModel& frame, OutputFormat format) {
    switch (format) {
        case OutputFormat::bmp:
            return frame_as_bmp(frame);
        case OutputFormat::jpeg:
            return encode_picture(compose_frame(frame), PictureEncoding::jpeg);
        case OutputFormat::webp:
            return encode_picture(compose_frame(frame), PictureEncoding::webp);
        case OutputFormat::png:
            break;
    }
    return encode_picture(compose_frame(frame), PictureEncoding::png);
}
