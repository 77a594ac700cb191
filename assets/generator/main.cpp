// Remakes the thirteen built-in pictures that the program carries (assets/pictures/) and the
// desktop's icons of the installed program (assets/icons/, from the window icon's artwork):
//
//     build/assets/generator/make_builtin_pictures assets/pictures assets/icons
//
// Every scene is drawn by code with fixed seeds and no clock, so the same fonts give the same
// bytes on every run. The output is committed; the build embeds the committed files and never
// runs this tool, so a machine without the lettering fonts still builds the program.

#include <QBuffer>
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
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
    std::string file_name;  // a path inside the output folder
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

std::optional<Bytes> png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return Bytes(bytes.begin(), bytes.end());
}

// The icon theme's folders: the artwork at the usual sizes, the desktop entry's name. There is no
// scalable one: the tile's grain is clipped to its shape and its rim drawn with a gradient pen,
// and Qt's SVG generator records neither.
std::vector<Asset> desktop_icons() {
    std::vector<Asset> icons;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        icons.push_back({"hicolor/" + square + "/apps/example.tavrin.Orvanel.png",
                         [size] { return png(icon_image(size)); }});
    }
    return icons;
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Writes every asset into `folder`; false after telling what failed.
bool write_assets(const std::filesystem::path& folder, const std::vector<Asset>& assets) {
    for (const Asset& asset : assets) {
        const std::optional<Bytes> bytes = asset.make();
        if (!bytes) {
            std::fprintf(stderr, "could not encode %s\n", asset.file_name.c_str());
            return false;
        }
        if (!write_file(folder / asset.file_name, *bytes)) {
            std::fprintf(stderr, "could not write %s\n", (folder / asset.file_name).c_str());
            return false;
        }
        std::printf("%-28s %8zu bytes\n", asset.file_name.c_str(), bytes->size());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <pictures folder> <icons folder>\n", argv[0]);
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
    return write_assets(argv[1], catalogue()) && write_assets(argv[2], desktop_icons()) ? 0 : 1;
}
