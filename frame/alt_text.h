#pragma once
// What a frame shows, in words, for those who cannot see it: a screen reader reads it as the
// frame's description, and every picture file the program makes carries it where picture viewers
// and chat programs look for a description. Made from the captions as the frame draws them, in
// the frame's own language.

#include <cstddef>
#include <string>

#include "frame/frame_captions.h"

// A caption pasted from a whole article must not become a description nobody wants to hear in
// full, nor a metadata field that readers cut off where they like: longer ones are cut to this
// many characters, the last of them "…".
inline constexpr std::size_t kAltTextMaxCharacters = 400;

// "新闻画面：3月25日 星期五，主标题：<headline>，滚动：<ticker>", and "，画中画：<title>" after it
// while the picture-in-picture title shows. UTF-8, one line, no control characters (line
// breaks become spaces, other control characters are left out), at most kAltTextMaxCharacters
// characters.
std::string frame_alt_text(const FrameCaptions& captions);

// Any description given from outside (a batch line's own) made as safe as the frame's: UTF-8
// (malformed bytes become U+FFFD), one line, no control characters, bounded as above.
std::string bounded_alt_text(std::string_view utf8);
