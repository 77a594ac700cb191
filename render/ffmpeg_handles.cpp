/*
 * Turns an FFmpeg error code into readable text with av_strerror, converting its UTF-8 words to
 * the program's text.
 */
#include "render/ffmpeg_handles.h"

extern "C" {
#include <libavutil/error.h>
}

#include "platform/codepage.h"

Text ffmpeg_error(int error) {
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, words, sizeof words);
    return text_from_utf8(words);
}
