#pragma once
// The news frame as data: the canvas with its band picture, the band captions, the main picture
// box, the inset and its title; for each its text or picture, whether it is shown, and how a
// caption is drawn (place, font, colour, effect). The window presents these as controls of the
// control table and writes them here; the frame on screen, "保存" and anything else that makes
// the frame compose from this alone, so they cannot differ.

#include <QColor>
#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <unordered_map>

#include "frame/built_in_picture_decoding.h"
#include "frame/control_table.h"
#include "frame/frame_captions.h"
#include "pictures/picture_decoder.h"

class FrameModel {
  public:
    // Every control of the frame as the control table starts it, without pictures yet;
    // `background` is the colour of empty boxes and of the canvas around the band (the window's
    // button face).
    explicit FrameModel(QColor background);
    // The same in the application's button face; needs the Qt application object.
    FrameModel();
    FrameModel(const FrameModel&) = delete;
    FrameModel& operator=(const FrameModel&) = delete;

    // Every caption and whether it shows, as the frame draws them.
    const FrameCaptions& captions() const { return captions_; }
    // For the frame's controls only (is_frame_control); a transparent label's caption is its text.
    const Text& caption(Control control) const;
    void set_caption(Control control, const Text& text);
    bool shown(Control control) const;
    void set_shown(Control control, bool shown);

    // A picture box's picture, already decoded for its box (surface_rect_of); null clears it. The
    // model keeps an animation playing and is changed with each of its frames. The canvas takes
    // its band picture at the size band_placement gives.
    void set_picture(Control control, std::unique_ptr<ShownPicture> picture);
    // The pixels a box shows now; null when it has no picture.
    const QImage* picture(Control control) const;
    // A box's animation from its first frame as the box shows it, while the box plays on;
    // nullptr when its picture is still or it has none.
    std::unique_ptr<FrameSequence> replay_picture(Control control) const;

    // How many device pixels a surface pixel covers on the screen the frame shows on (the
    // window's device pixel ratio); 1 where the frame only goes to files. Above 1, a picture box
    // also keeps its picture decoded for its box at that scale (screen_size), which a surface of
    // that ratio draws, while files keep drawing the picture decoded for the box itself. A new
    // scale drops the screen pictures of the old one.
    qreal screen_scale() const { return screen_scale_; }
    void set_screen_scale(qreal scale);
    // Set after the box's picture (set_picture drops the screen picture with the old picture).
    void set_screen_picture(Control control, std::unique_ptr<ShownPicture> picture);
    // The box's picture in screen_size(box, screen_scale()) pixels; null without one.
    const QImage* screen_picture(Control control) const;

    const QColor& background() const { return background_; }
    void set_background(const QColor& colour);

    const CaptionStyle& caption_style(Control control) const;
    // Where the band picture lies on the surface; empty without one.
    const QRect& band_rect() const { return band_rect_; }

    // The frame as it shows now, for making something of it while this one goes on changing:
    // every caption and style, each picture as its current frame (animations do not play on).
    std::unique_ptr<FrameModel> still_copy() const;

    // Told after every change, animation frames included, on the thread that made it; one
    // listener, replaced by the next.
    void on_changed(std::function<void()> listener) { changed_ = std::move(listener); }

  private:
    struct Pictures {
        std::unique_ptr<ShownPicture> picture;
        std::unique_ptr<ShownPicture> screen_picture;
    };

    Pictures& box(Control control);
    const Pictures& box(Control control) const;
    void changed();

    FrameCaptions captions_;
    std::unordered_map<Control, Pictures> boxes_;
    QColor background_;
    qreal screen_scale_ = 1;
    QRect band_rect_;
    std::function<void()> changed_;
};

// The device pixels a box of `box` surface pixels covers at `scale`: whole pixels, the partial
// one at a fractional scale included.
QSize screen_size(QSize box, qreal scale);

// A frame picture box's new picture, decoded by `decode` for the box's own size, and again for
// its screen size when the frame shows at a screen scale above 1; the old picture, and any
// animation playing it, goes before the new one is decoded. Any other control is left alone.
void show_in_frame_box(FrameModel& frame, Control control,
                       const std::function<std::unique_ptr<ShownPicture>(QSize)>& decode);

// Takes the frame's own built-in pictures (the band, the main picture and the inset) from
// `pictures` into `frame`, as the window starts with them.
void show_built_in_pictures(FrameModel& frame, BuiltInPictureDecoding& pictures);
