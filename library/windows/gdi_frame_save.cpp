#include "library/windows/gdi_frame_save.h"

#include <memory>

#include "frame/frame_layout.h"
#include "library/bmp_file.h"

ByteBlock gdi_frame_as_bmp(const FrameCaptions& captions, const FramePictures& pictures,
                           Rgb background) {
    const std::unique_ptr<GdiSurface> surface = GdiSurface::make(kFrameWidth, kSurfaceHeight);
    if (surface == nullptr || !gdi_compose_surface(captions, pictures, background, *surface)) {
        return {};
    }
    const std::span<std::uint32_t> pixels = surface->pixels();
    const std::uint32_t* frame =
        pixels.data() + std::size_t(kMainPictureRowsAboveFrame) * kFrameWidth;
    return encode_bmp24(kFrameWidth, kFrameHeight, reinterpret_cast<const std::uint8_t*>(frame),
                        std::size_t(kFrameWidth) * sizeof(std::uint32_t));
}

void save_gdi_frame_and_show(const FrameCaptions& captions, const FramePictures& pictures,
                             Rgb background, Desktop& desktop, const Text& program_directory,
                             const DateTime& now) {
    const ByteBlock bmp = gdi_frame_as_bmp(captions, pictures, background);
    show_save_outcome(save_frame_file(view_of(bmp), program_directory, now), desktop);
}
