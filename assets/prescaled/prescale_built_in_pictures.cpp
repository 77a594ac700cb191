// Build tool: decodes the control table's built-in JPEGs with the program's own decoder, at the
// size each is shown at, and writes them as one prescaled block to the file named on the command
// line. Pictures that might animate are left to the program.

#include <cstdio>
#include <vector>

#include "frame/built_in_picture_decoding.h"
#include "frame/control_table.h"
#include "pictures/picture_format.h"
#include "pictures/prescaled_pictures.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    BuiltInPictureDecoding decoding;
    std::vector<PrescaledPicture> pictures;
    for (const ControlSpec& row : control_table()) {
        if (row.picture == nullptr || sniff_picture_format(row.picture()) != PictureFormat::jpeg) {
            continue;
        }
        const auto shown = decoding.take(row.name);
        if (shown == nullptr) {
            std::fprintf(stderr, "the built-in picture of control %d does not decode\n",
                         static_cast<int>(row.name));
            return 1;
        }
        pictures.push_back({prescaled_key(row.name), row.picture(), shown->frame()});
    }
    const ByteBlock block = pack_prescaled_pictures(pictures);
    if (!write_file_atomically(argv[1], view_of(block)).ok()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
