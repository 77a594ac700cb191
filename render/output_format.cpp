/*
 * Maps a path's extension to an output format, and a format to the picture encoding that writes
 * it. BMP is matched by name first, because it has no PictureEncoding.
 */
#include "render/output_format.h"

#include "library/save_as_choice.h"
#include "render/file_extension.h"

std::optional<OutputFormat> output_format_for(std::string_view path) {
    const Text extension = lower_extension_of(path);
    if (extension.empty()) {
        return std::nullopt;
    }
    if (extension == "bmp") {
        return OutputFormat::bmp;
    }
    // The lookup is given the extension with a leading dot, so "webp" becomes ".webp". Any
    // extension it does not name gives no format.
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

std::optional<PictureEncoding> picture_encoding_of(OutputFormat format) {
    switch (format) {
        case OutputFormat::bmp:
            return std::nullopt;
        case OutputFormat::jpeg:
            return PictureEncoding::jpeg;
        case OutputFormat::webp:
            return PictureEncoding::webp;
        case OutputFormat::png:
            break;
    }
    return PictureEncoding::png;
}
