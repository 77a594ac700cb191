#pragma once
// The news frame on Windows as data, as the frame model keeps it on Linux: the captions of the
// frame's controls and each picture box's picture decoded for its box, with the band picture of
// the control table on the canvas. The window shows what GDI composes from it, and "保存" writes
// the same composition, so the two cannot differ.

#include <functional>
#include <future>
#include <optional>

#include "frame/frame_captions.h"
#include "frame/windows/gdi_compositor.h"
#include "pictures/pixels.h"
#include "pictures/windows/picture_pixels.h"

class GdiFrame {
  public:
    // Every control of the frame as the control table starts it; `background` is the colour of
    // empty boxes and of the canvas around the band. The band picture is decoded on a thread of
    // its own meanwhile, so that start-up makes the window's controls while it decodes; the first
    // composition waits for it. Every frame of the process shares that one decode.
    explicit GdiFrame(Rgb background);

    // For the frame's controls only (is_frame_control); a caption label's caption is its text.
    const Text& caption(Control control) const { return captions_.caption(control); }
    // A caption or shown setting that stays as it was is no change: nothing is told.
    void set_caption(Control control, const Text& text);
    bool shown(Control control) const { return captions_.shown(control); }
    void set_shown(Control control, bool shown);

    // The main picture box or the inset, decoded for its box (box_size); nothing clears it.
    void set_picture(Control box, std::optional<Pixels> picture);
    bool has_picture(Control box) const;
    // The animation the box plays, replayed from its start for a clip; empty for a still picture.
    // The frames it shows come through set_picture as they play, which leaves this alone.
    void set_replay(Control box, PictureReplay replay);
    std::unique_ptr<FrameSequence> replay_picture(Control box) const;
    // The main picture and the inset of `source`, copied with their replays.
    void copy_pictures_of(const GdiFrame& source);

    const FrameCaptions& captions() const { return captions_; }
    // Views of the pictures, valid until the next change.
    FramePictures pictures() const;
    Rgb background() const { return background_; }
    // A new face colour of the window (a skin's).
    void set_background(Rgb colour);

    // Told after every change; one listener, replaced by the next.
    void on_changed(std::function<void()> listener) { changed_ = std::move(listener); }

  private:
    struct Band {
        std::optional<Pixels> pixels;
        Geometry rect{};
    };
    static Band decode_band();
    static const Band* shared_band();

    std::optional<Pixels>* box(Control box);
    void changed();

    FrameCaptions captions_;
    Rgb background_;
    std::shared_future<const Band*> band_;
    std::optional<Pixels> main_;
    std::optional<Pixels> inset_;
    PictureReplay main_replay_;
    PictureReplay inset_replay_;
    std::function<void()> changed_;
};

// The size a picture box of the frame shows its picture at.
PictureSize box_size(Control box);
