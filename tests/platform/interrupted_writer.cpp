// Writes one big file the way the program writes every file, for a test to kill while it does:
//   interrupted_writer <path> <megabytes>
// The bytes are the file's offsets modulo 251, so a reader can tell a whole file from a torn one.

#include <cstdlib>
#include <string>

#include "platform/codepage.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::size_t size = std::size_t(std::atoi(argv[2])) << 20;
    ByteBlock bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = std::uint8_t(i % 251);
    }
    return write_file_atomically(text_from_utf8(argv[1]), view_of(bytes)) ? 0 : 1;
}
