/*
 * Turns an FFmpeg error number into text through av_strerror, read as UTF-8.
 */
#include "pictures/video/ffmpeg_handles.h"

#include "platform/codepage.h"

Text ffmpeg_error(int error) {
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg().av_strerror(error, words, sizeof words);
    return text_from_utf8(words);
}
