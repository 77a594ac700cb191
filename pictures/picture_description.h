#pragma once
// The frame's description in words (frame/alt_text.h) written into the picture file itself, in
// the fields picture viewers, chat programs and screen readers read a description from: PNG's
// iTXt "Description" and XMP, WebP's XMP chunk, JPEG's XMP and Exif ImageDescription. It is added
// to the bytes an encoder made, so Qt's writers on Linux and the program's own encoders on
// Windows carry the same fields, and the pixels' bytes are not touched.

#include <string_view>

#include "pictures/pixel_encoding.h"
#include "platform/result.h"
#include "text/text.h"

// `encoded` (a file of that format, as the program's encoders make it) with `utf8_description`
// added; the failure says why it could not be: a description that is not UTF-8 fit for XML, one
// too long for the format's field, or bytes that are not the format's file.
Result<ByteBlock> described_picture(ByteView encoded, PictureEncoding encoding,
                                    std::string_view utf8_description);

// For a picture that leaves the program whatever happens: `encoded` with the description, or as
// it is (and the reason in the log) when the description could not be added. An empty
// description adds nothing.
ByteBlock with_description(ByteBlock encoded, PictureEncoding encoding,
                           std::string_view utf8_description);
