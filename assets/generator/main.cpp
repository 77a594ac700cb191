// Remakes the thirteen built-in pictures that the program carries (assets/pictures/):
//
//     build/assets/generator/make_builtin_pictures assets/pictures
//
// Every scene is drawn by code with fixed seeds and no clock, so the same fonts give the same
// bytes on every run. The output is committed; the build embeds the committed files and never
// runs this tool, so a machine without the lettering fonts still builds the program.

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "assets/generator/advert_art.h"
#include "assets/generator/band_picture.h"
#include "assets/generator/event_scenes.h"
#include "assets/generator/exif_block.h"
#include "assets/generator/icc_profile.h"
#include "assets/generator/ico_file.h"
#include "assets/generator/icon_art.h"
#include "assets/generator/jpeg_file.h"
#include "assets/generator/paint_kit.h"
#include "assets/generator/street_scene.h"
#include "assets/generator/studio_scenes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace generator;

enum class Markers { jfif, exif, jfif_exif_icc };

std::optional<Bytes> jpeg(const QImage& picture, Markers markers, JpegSettings settings = {}) {
    JpegSegments segments;
    segments.jfif = markers != Markers::exif;
    if (markers != Markers::jfif) {
        segments.exif = make_exif_block(picture.width(), picture.height());
    }
    if (markers == Markers::jfif_exif_icc) {
        segments.icc_profile = make_srgb_like_profile();
    }
    return encode_jpeg(picture, segments, settings);
}

struct Asset {
    const char* file_name;
    std::function<std::optional<Bytes>()> make;
};

const std::vector<Asset>& catalogue() {
    static const std::vector<Asset> assets{
        {"default_picture_1.jpg", [] { return jpeg(make_default_picture_1(), Markers::jfif); }},
        {"default_picture_2.jpg", [] { return jpeg(make_default_picture_2(), Markers::jfif); }},
        {"default_picture_3.jpg", [] { return jpeg(make_default_picture_3(), Markers::jfif); }},
        {"default_picture_4.jpg", [] { return jpeg(make_default_picture_4(), Markers::jfif); }},
        {"default_picture_5.jpg", [] { return jpeg(make_default_picture_5(), Markers::jfif); }},
        {"default_picture_6.jpg", [] { return jpeg(make_default_picture_6(), Markers::jfif); }},
        {"pip_background_picture.jpg",
         [] { return jpeg(make_pip_background_picture(), Markers::exif); }},
        {"studio_picture.jpg", [] { return jpeg(make_studio_picture(), Markers::jfif); }},
        {"inset_picture.jpg", [] { return jpeg(make_inset_picture(), Markers::jfif); }},
        // Thin coloured lines of the band need full-resolution colour to stay clean.
        {"band_picture.jpg",
         [] {
             return jpeg(make_band_picture(), Markers::jfif_exif_icc,
                         {.quality = 95, .full_chroma = true});
         }},
        {"advert_picture.jpg", [] { return jpeg(make_advert_picture(), Markers::exif); }},
        {"chat_button_picture.jpg",
         [] {
             return jpeg(make_chat_button_picture(), Markers::jfif,
                         {.quality = 95, .full_chroma = true});
         }},
        {"window_icon.ico", [] { return encode_ico(make_window_icon_images()); }},
    };
    return assets;
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (!lettering_fonts_installed()) {
        std::fprintf(stderr,
                     "the fonts \"Noto Sans CJK SC\" and \"WenQuanYi Zen Hei\" are needed\n");
        return 1;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const Asset& asset : catalogue()) {
        const std::optional<Bytes> bytes = asset.make();
        if (!bytes) {
            std::fprintf(stderr, "could not encode %s\n", asset.file_name);
            return 1;
        }
        if (!write_file(folder / asset.file_name, *bytes)) {
            std::fprintf(stderr, "could not write %s\n", (folder / asset.file_name).c_str());
            return 1;
        }
        std::printf("%-28s %8zu bytes\n", asset.file_name, bytes->size());
    }
    return 0;
}
