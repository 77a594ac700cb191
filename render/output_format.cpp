#include "render/output_format.h"

#include "frame/frame_compositor.h"
#include "library/save_frame.h"
#include "library/save_frame_as.h"
#include "render/file_extension.h"

std::optional<OutputFormat> output_format_for(std::string_view path) {
    const Text extension = lower_extension_of(path);
    if (extension.empty()) {
        return std::nullopt;
    }
    if (extension == "bmp") {
        return OutputFormat::bmp;
    }
    const std::optional<PictureEncoding> encoding = encoding_named_by("." + extension);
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
