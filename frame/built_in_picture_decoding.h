#pragma once
// The window's built-in pictures, decoded for the boxes that show them. Decoding them is most of
// the work of making the window: the program takes them ready-scaled from a block made at build
// time (see prescaled_pictures.h), and decodes whatever the block does not hold on one worker
// thread that starts with the program, before Qt does; one, so the GUI thread keeps a core of
// its own for starting Qt and making the widgets.

#include <future>
#include <memory>
#include <thread>
#include <unordered_map>

#include "frame/control_table.h"
#include "pictures/picture_decoder.h"

class BuiltInPictureDecoding {
  public:
    // Starts decoding every built-in picture of the control table, in the table's order, except
    // those `prescaled` holds ready; the block must outlive the pictures taken.
    explicit BuiltInPictureDecoding(ByteView prescaled = {});
    BuiltInPictureDecoding(BuiltInPictureDecoding&&) = default;
    BuiltInPictureDecoding& operator=(BuiltInPictureDecoding&&) = default;
    // Waits for the worker to finish what it has started.
    ~BuiltInPictureDecoding() = default;

    // The control's picture, waited for if it is not decoded yet; null when the control has no
    // built-in picture, when it was taken before, or when it does not decode. A picture that
    // might animate is decoded here, on the calling thread, which its player must live on.
    std::unique_ptr<ShownPicture> take(Control control);

  private:
    std::unordered_map<Control, std::future<std::unique_ptr<ShownPicture>>> pending_;
    std::jthread worker_;
};

// The key under which a control's built-in picture is packed ready-scaled.
inline std::uint32_t prescaled_key(Control control) {
    return static_cast<std::uint32_t>(control);
}

// Where the band picture lies on the canvas: centred and shrunk to fit. Empty when the bytes
// tell no size.
Geometry band_placement(ByteView bytes);
