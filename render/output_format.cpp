#include "render/output_format.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/frame_compositor.h"
#include "library/save_frame.h"
#include "pictures/picture_encoding.h"

namespace {

struct Extension {
    const char* text;
    OutputFormat format;
};

constexpr Extension kExtensions[] = {
    {".png", OutputFormat::png},   {".jpg", OutputFormat::jpeg}, {".jpeg", OutputFormat::jpeg},
    {".webp", OutputFormat::webp}, {".bmp", OutputFormat::bmp},
};

std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<OutputFormat> output_format_for(std::string_view path) {
    const std::string name = lower_ascii(path.substr(path.find_last_of('/') + 1));
    for (const Extension& extension : kExtensions) {
        const std::string_view text = extension.text;
        if (name.size() > text.size() && name.ends_with(text)) {
            return extension.format;
        }
    }
    return std::nullopt;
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
