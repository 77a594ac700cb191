#pragma once
// A picture decoded straight from its file, so a photo of tens of megabytes is never held in
// memory whole: the decoders read through a C stream.

#include <QImage>
#include <cstdio>

#include "platform/files.h"
#include "text/text.h"

// `decode(file)` with the file open for reading, closed after it returns (so the decoder's own
// objects, made inside `decode`, let go of it first); a null image when it cannot be opened or
// is no regular file.
template <typename Decode>
QImage decode_picture_file(const Text& path, Decode&& decode) {
    const FileStream file = open_regular_file_stream(path);
    if (file == nullptr) {
        return {};
    }
    return decode(file.get());
}
