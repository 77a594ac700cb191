#pragma once
// Settings files in the INI form: "[section]" lines and "key=value" lines below them. Section
// and key names match without regard to ASCII letter case, the first matching section and key
// count, and spaces and tabs around names and values are not part of them.

#include <cstddef>

#include "platform/files.h"
#include "text/text.h"

// Values longer than this less one byte are cut, as a fixed read buffer would cut them.
inline constexpr std::size_t kProfileReadBufferSize = 10240;

// The value, or the empty text when the file, the section or the key is missing. A value in
// matching double or single quotes is read without them.
Text read_profile_string(const Text& file, const Text& section, const Text& key,
                         std::size_t buffer_size = kProfileReadBufferSize);

// Replaces the key's value in place, or adds the key at the end of its section, or the section
// at the end of the file, or creates the file. Every other line stays byte for byte, and the file
// is replaced atomically. Not written when a name or the value could not be stored as one line (a
// line break; "=" in a key; "]" in a section; an empty name: a `refused` failure with EINVAL) or
// the file could not be written (an `unwritable` one with the system's error number).
Done write_profile_string(const Text& file, const Text& section, const Text& key,
                          const Text& value);
