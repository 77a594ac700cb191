#pragma once
// A picture decoded straight from its file, so a photo of tens of megabytes is never held in
// memory whole: the decoders read through a C stream.

#include <QImage>
#include <cstdio>

#include "platform/files.h"

// `decode(stream)` with a stream over the opened file from its start, closed after it returns
// (so the decoder's own objects, made inside `decode`, let go of it first); a null image when no
// stream can be made.
template <typename Decode>
QImage decode_picture_file(const ReadableFile& file, Decode&& decode) {
    const FileStream stream = file.stream();
    if (stream == nullptr) {
        return {};
    }
    return decode(stream.get());
}
