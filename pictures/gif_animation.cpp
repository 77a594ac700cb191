#include "pictures/gif_animation.h"

#include <QBuffer>
#include <QMovie>
#include <memory>

namespace {

class GifAnimation final : public Animation {
  public:
    GifAnimation(const QByteArray& bytes, FrameSink sink) : sink_(std::move(sink)) {
        // The movie reads lazily for as long as it plays, so it gets bytes of its own.
        source_.setData(bytes);
        movie_ = std::make_unique<QMovie>(&source_, QByteArray("gif"));
        movie_->setCacheMode(QMovie::CacheNone);
        QObject::connect(movie_.get(), &QMovie::frameChanged, movie_.get(),
                         [this](int) { take_frame(); });
    }

    // Starting shows the first frame at once, before the first timer tick.
    bool start() {
        movie_->start();
        return shown_any_;
    }

  private:
    void take_frame() {
        const QImage current = movie_->currentImage();
        if (current.isNull()) {
            return;
        }
        shown_any_ = true;
        sink_(current);
    }

    FrameSink sink_;
    bool shown_any_ = false;
    QBuffer source_;
    std::unique_ptr<QMovie> movie_;  // declared last: stops before the rest goes
};

}  // namespace

std::unique_ptr<Animation> play_gif(const QByteArray& bytes, FrameSink sink) {
    auto animation = std::make_unique<GifAnimation>(bytes, std::move(sink));
    if (!animation->start()) {
        return nullptr;
    }
    return animation;
}
