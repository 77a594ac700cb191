#include "pictures/picture_decoder.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "pictures/animation/animated_picture.h"
#include "pictures/animation/frame_player.h"
#include "pictures/animation/frames_for_box.h"
#include "pictures/colour/colour_profile.h"
#include "pictures/heif/heif_decoder.h"
#include "pictures/jpeg/jpeg_decoder.h"
#include "pictures/picture_format.h"
#include "pictures/picture_refusal.h"
#include "pictures/png_decoder.h"
#include "pictures/qt_pixels.h"
#include "pictures/structure/bmp_rows.h"
#include "pictures/structure/icon_directory.h"
#include "pictures/structure/structure_fits.h"
#include "pictures/webp_decoder.h"
#include "platform/files.h"

namespace {

QByteArray qt_format(PictureFormat format) {
    switch (format) {
        case PictureFormat::bmp:
            return "bmp";
        case PictureFormat::icon:
            return "ico";
        case PictureFormat::cursor:
            return "cur";
        case PictureFormat::gif:
            return "gif";
        // Scans and pictures from graphics programs; read through Qt's TIFF plugin, whose
        // allocation limit bounds the whole-picture decode it needs.
        case PictureFormat::tiff:
            return "tiff";
        default:
            return {};
    }
}

// Smooth (area-averaging) scaling, stretched. Transparent pictures are premultiplied first so
// that averaging does not bleed the colour of invisible pixels into the edges.
QImage fit_to_box(const QImage& image, QSize box) {
    const QImage converted = image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (converted.size() == box) {
        return converted;
    }
    return converted.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// An icon or cursor file holds several sizes: the smallest that still fills the box is drawn,
// or the largest when none does; among equal sizes the deepest colour wins.
void pick_icon_image(QImageReader& reader, QSize box) {
    const int count = reader.imageCount();
    if (count <= 1) {
        return;
    }
    int best = 0;
    auto best_rank = icon_image_rank({}, 0, picture_size_of(box));
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) {
            continue;
        }
        const auto candidate = icon_image_rank(
            picture_size_of(reader.size()),
            QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel(), picture_size_of(box));
        if (i == 0 || candidate > best_rank) {
            best = i;
            best_rank = candidate;
        }
    }
    reader.jumpToImage(best);
}

// Icons and cursors hold a directory of images, of which one is chosen.
bool holds_image_directory(PictureFormat format) {
    return format == PictureFormat::icon || format == PictureFormat::cursor;
}

bool sane_box(QSize box) {
    return box.width() > 0 && box.height() > 0;
}

// A reader over `bytes` (not copied: they must outlive it) that uses only the sniffed format.
struct ForcedReader {
    ForcedReader(ByteView bytes, PictureFormat format)
        : data(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size()))),
          buffer(&data),
          reader(&buffer, qt_format(format)) {
        reader.setAutoDetectImageFormat(false);
    }
    QByteArray data;
    QBuffer buffer;
    QImageReader reader;
};

QSize largest_image_size(QImageReader& reader) {
    QSize largest;
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (count > 1 && !reader.jumpToImage(i)) {
            continue;
        }
        const QSize size = reader.size();
        if (size.isValid() &&
            (!largest.isValid() ||
             qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())) {
            largest = size;
        }
    }
    return largest;
}

}  // namespace

ShownPicture::ShownPicture(QImage still, QSize box) : frame_(std::move(still)), box_(box) {}

ShownPicture::~ShownPicture() = default;

std::unique_ptr<ShownPicture> show_frame(QImage frame) {
    if (frame.isNull()) {
        return nullptr;
    }
    const QSize box = frame.size();
    return std::unique_ptr<ShownPicture>(new ShownPicture(std::move(frame), box));
}

bool ShownPicture::start_animation(FrameSource open, std::shared_ptr<const SrgbConversion> colour) {
    colour_ = std::move(colour);
    open_frames_ = std::move(open);
    std::unique_ptr<FrameSequence> frames = replay();
    if (frames == nullptr) {
        return false;
    }
    animation_ = play_frames(std::move(frames),
                             [this](Pixels frame) { take_animation_frame(std::move(frame)); });
    return animation_ != nullptr && !frame_.isNull();
}

std::unique_ptr<FrameSequence> ShownPicture::replay() const {
    if (!open_frames_) {
        return nullptr;
    }
    return frames_for_box(open_frames_(), picture_size_of(box_), colour_);
}

void ShownPicture::take_animation_frame(Pixels frame) {
    frame_ = qimage_of(std::move(frame));
    if (listener_) {
        listener_();
    }
}

QSize picture_size(ByteView bytes) {
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::none) {
        return {};
    }
    if (format == PictureFormat::jpeg) {
        return qsize_of(jpeg_picture_size(bytes));
    }
    if (format == PictureFormat::webp) {
        return qsize_of(webp_picture_size(bytes));
    }
    if (format == PictureFormat::png) {
        return qsize_of(png_picture_size(bytes));
    }
    if (format == PictureFormat::heif) {
        return qsize_of(heif_picture_size(bytes));
    }
    if (!structure_fits(bytes, format)) {
        return {};
    }
    if (format == PictureFormat::bmp) {
        return qsize_of(bmp_picture_size(bytes));
    }
    ForcedReader forced(bytes, format);
    if (holds_image_directory(format)) {
        return largest_image_size(forced.reader);
    }
    const QSize size = forced.reader.size();
    return size.isValid() ? size : QSize();
}

std::unique_ptr<ShownPicture> show_picture(ByteView bytes, QSize box) {
    if (!sane_box(box)) {
        return nullptr;
    }
    const PictureFormat format = sniff_picture_format(bytes);
    if (format == PictureFormat::none) {
        refuse_unknown_format(bytes);
        return nullptr;
    }
    // The decoders of these formats give pictures exactly the box's size.
    if (format == PictureFormat::jpeg) {
        return show_frame(decode_jpeg_for_box(bytes, box));
    }
    if (format == PictureFormat::png) {
        return show_frame(qimage_of(decode_png_pixels(bytes, picture_size_of(box))));
    }
    if (std::optional<AnimatedPicture> animated = animated_picture(bytes, format)) {
        std::unique_ptr<ShownPicture> shown(new ShownPicture(QImage(), box));
        if (!shown->start_animation(std::move(animated->open), std::move(animated->colour))) {
            refuse_picture("the animation's first frame does not decode");
            return nullptr;
        }
        return shown;
    }
    if (format == PictureFormat::webp) {
        return show_frame(qimage_of(decode_webp_pixels(bytes, picture_size_of(box))));
    }
    if (format == PictureFormat::heif) {
        return show_frame(qimage_of(decode_heif_pixels(bytes, picture_size_of(box))));
    }
    if (!structure_fits(bytes, format)) {
        return nullptr;
    }

    ForcedReader forced(bytes, format);
    QImageReader& reader = forced.reader;
    if (holds_image_directory(format)) {
        pick_icon_image(reader, box);
    }
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        if (picture_refusals_wanted()) {
            refuse_picture("Qt's " + qt_format(format).toStdString() +
                           " reader: " + reader.errorString().toStdString());
        }
        return nullptr;
    }
    return std::unique_ptr<ShownPicture>(new ShownPicture(fit_to_box(decoded, box), box));
}

namespace {

std::unique_ptr<ShownPicture> show_picture_from(const ReadableFile& file, QSize box) {
    // Photos and screenshots are big enough to matter; they decode straight from the file.
    const ByteBlock head = file.read_start(kSniffedBytes);
    const PictureFormat format = sniff_picture_format(view_of(head));
    if (format == PictureFormat::jpeg) {
        return show_frame(decode_jpeg_file_for_box(file, box));
    }
    if (format == PictureFormat::png) {
        return show_frame(qimage_of(decode_png_file_pixels(file, picture_size_of(box))));
    }
    const std::optional<ByteBlock> bytes = file.read_whole();
    if (!bytes) {
        refuse_picture("the file cannot be read whole");
        return nullptr;
    }
    return show_picture(view_of(*bytes), box);
}

}  // namespace

std::unique_ptr<ShownPicture> show_picture_file(const ReadableFile& file, QSize box) {
    if (!sane_box(box)) {
        return nullptr;
    }
    PictureRefusalScope refusal(file.name());
    std::unique_ptr<ShownPicture> shown = show_picture_from(file, box);
    if (shown != nullptr) {
        refusal.shown();
    }
    return shown;
}
