#pragma once
// What a picture box shows for a byte block: the picture decoded once and scaled once to the
// box (stretched, aspect ratio not kept), or for an animated GIF or WebP a player that scales each
// frame as it comes. The format is sniffed from the first bytes; anything else shows nothing.

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

#include "pictures/animation/animation.h"
#include "pictures/animation/frame_sequence.h"
#include "platform/files.h"
#include "text/text.h"

class SrgbConversion;

class ShownPicture {
  public:
    ~ShownPicture();
    ShownPicture(const ShownPicture&) = delete;
    ShownPicture& operator=(const ShownPicture&) = delete;

    // The pixels to draw, exactly the box's size. Pictures that can be transparent (icons,
    // cursors, GIFs, BMPs with alpha, PNGs with alpha or a transparent colour, WebPs, HEIFs and
    // AVIFs with alpha, animated WebPs) come premultiplied ARGB and are drawn over the box's
    // background by the caller; JPEGs and opaque PNGs come as RGB32.
    const QImage& frame() const { return frame_; }
    bool animated() const { return animation_ != nullptr; }
    // Called on the GUI thread each time an animation shows a new frame; replaces any earlier
    // listener.
    void on_frame_changed(std::function<void()> listener) { listener_ = std::move(listener); }
    // An animation's frames again from its first, each as this box shows it (scaled, colour
    // converted), with their durations, while this one plays on: for making a clip of it. Callable
    // on any thread. nullptr for a still picture.
    std::unique_ptr<FrameSequence> replay() const;

  private:
    friend std::unique_ptr<ShownPicture> show_picture(ByteView bytes, QSize box);
    friend std::unique_ptr<ShownPicture> show_picture_file(const ReadableFile& file, QSize box);
    friend std::unique_ptr<ShownPicture> show_frame(QImage frame);
    ShownPicture(QImage still, QSize box);
    using FrameSource = std::function<std::unique_ptr<FrameSequence>()>;
    // Plays the frames `open` gives (it is kept for replay), each scaled to the box and converted
    // by `colour`; false when it shows nothing.
    bool start_animation(FrameSource open, std::shared_ptr<const SrgbConversion> colour);
    void take_animation_frame(Pixels frame);

    QImage frame_;
    QSize box_;
    std::function<void()> listener_;
    // Made once for all the frames of an animation with a colour profile, and its replays.
    std::shared_ptr<const SrgbConversion> colour_;
    FrameSource open_frames_;
    std::unique_ptr<Animation> animation_;  // declared last: stops before the rest goes
};

// The natural size of the picture in `bytes` as it stands upright (the largest image of an icon
// or cursor), read from its header only; an invalid size when `show_picture` would show nothing
// for reasons the header already tells (not a shown format, unreadable header).
QSize picture_size(ByteView bytes);

// The picture for a box of size `box`, or nullptr when the bytes are not one of the shown
// formats, do not decode, or the box is empty. An animation starts playing at once; it runs
// on the calling thread's event loop, which must be the GUI thread.
std::unique_ptr<ShownPicture> show_picture(ByteView bytes, QSize box);

// The same for an opened file: a JPEG or PNG is decoded as it is read, never held in memory whole
// (the other formats are read whole first); an unreadable file shows nothing.
std::unique_ptr<ShownPicture> show_picture_file(const ReadableFile& file, QSize box);

// A still frame that already has its box's size, shown as it is; nullptr for a null image.
std::unique_ptr<ShownPicture> show_frame(QImage frame);
