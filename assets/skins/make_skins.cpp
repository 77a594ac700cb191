// Writes the 58 built-in skins, skin_1.she to skin_58.she, into the folder given as the only
// argument. Each file is read back before it is written, so a theme the engine would refuse
// fails the build instead of shipping.

#include <cstdio>
#include <fstream>
#include <string>

#include "assets/skins/skin_themes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    for (int number = 1; number <= kLastBuiltInSkin; ++number) {
        const skin::Theme theme = theme_from_row(kThemeRows[static_cast<std::size_t>(number - 1)]);
        const std::vector<std::uint8_t> bytes = skin::encode_skin(theme);
        const skin::ParseResult back = skin::parse_skin(bytes);
        if (!back.theme || !(*back.theme == theme)) {
            std::fprintf(stderr, "skin %d (%s) does not read back\n", number, theme.name.c_str());
            return 1;
        }
        const std::string path = std::string(argv[1]) + "/skin_" + std::to_string(number) + ".she";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
