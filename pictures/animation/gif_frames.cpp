#include "pictures/animation/gif_frames.h"

#include <QBuffer>
#include <QImageReader>

#include "pictures/qt_pixels.h"

namespace {

class GifFrames final : public FrameSequence {
  public:
    explicit GifFrames(QByteArray bytes) : bytes_(std::move(bytes)) { rewind(); }

    bool readable() const { return reader_->canRead(); }

    std::optional<AnimationFrame> next() override {
        if (!reader_->canRead()) {
            return std::nullopt;
        }
        std::optional<Pixels> pixels = pixels_of(reader_->read());
        if (!pixels) {
            return std::nullopt;
        }
        // The delay the reader gives after a read belongs to the frame just read.
        return AnimationFrame{std::move(*pixels), reader_->nextImageDelay()};
    }

    // Qt's readers only go forward: a new pass reads the bytes from the start.
    void rewind() override {
        reader_.reset();
        buffer_ = std::make_unique<QBuffer>(&bytes_);
        buffer_->open(QIODevice::ReadOnly);
        reader_ = std::make_unique<QImageReader>(buffer_.get(), QByteArray("gif"));
        reader_->setAutoDetectImageFormat(false);
    }

    // Qt says -1 for a file that loops for ever and the number of repeats otherwise (0 for a
    // file that plays once).
    int loop_count() const override {
        const int repeats = reader_->loopCount();
        return repeats < 0 ? 0 : repeats + 1;
    }

  private:
    QByteArray bytes_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QImageReader> reader_;  // declared last: goes before the buffer it reads
};

}  // namespace

std::unique_ptr<FrameSequence> open_gif_frames(QByteArray bytes) {
    auto frames = std::make_unique<GifFrames>(std::move(bytes));
    if (!frames->readable()) {
        return nullptr;
    }
    return frames;
}
