#include "pictures/picture_description.h"

#include "pictures/description/jpeg_description.h"
#include "pictures/description/png_description.h"
#include "pictures/description/webp_description.h"
#include "pictures/description/xmp_packet.h"
#include "platform/log.h"

Result<ByteBlock> described_picture(ByteView encoded, PictureEncoding encoding,
                                    std::string_view utf8_description) {
    if (!fits_xmp(utf8_description)) {
        return make_failure(FailureKind::refused, {},
                            "the description is not UTF-8 that XML can carry");
    }
    const std::string xmp = xmp_description_packet(utf8_description);
    switch (encoding) {
        case PictureEncoding::jpeg:
            return jpeg_with_description(encoded, utf8_description, xmp);
        case PictureEncoding::webp:
            return webp_with_xmp(encoded, xmp);
        case PictureEncoding::png:
            break;
    }
    return png_with_description(encoded, utf8_description, xmp);
}

ByteBlock with_description(ByteBlock encoded, PictureEncoding encoding,
                           std::string_view utf8_description) {
    if (encoded.empty() || utf8_description.empty()) {
        return encoded;
    }
    Result<ByteBlock> described = described_picture(view_of(encoded), encoding, utf8_description);
    if (!described) {
        log_line(LogCategory::pictures,
                 "written without its description: " + described.failure().describe());
        return encoded;
    }
    return std::move(described).value();
}
