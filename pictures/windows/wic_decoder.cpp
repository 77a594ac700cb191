#include "pictures/windows/wic_decoder.h"

// The GUIDs of the imaging component are defined here, the one file that uses them.
#include <initguid.h>
#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "pictures/area_scaler.h"
#include "pictures/limits.h"
#include "pictures/picture_refusal.h"
#include "pictures/structure/icon_directory.h"
#include "pictures/structure/structure_fits.h"

namespace {

using Microsoft::WRL::ComPtr;

// COM on this thread for as long as a picture is decoded. A thread that already has COM in
// another apartment (the window's, once OLE is on) keeps it: the imaging component works in
// either, and that thread must not be uninitialised here.
class ComScope {
  public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

  private:
    HRESULT result_;
};

// The system's icon decoder reads icons only; a cursor's directory differs from an icon's in its
// type and in two fields per entry that hold the hot spot, which the images' own headers make
// up for, so a cursor is read as the icon it would be.
ByteBlock as_icon(ByteView cursor) {
    ByteBlock icon(cursor.begin(), cursor.end());
    icon[2] = 1;
    return icon;
}

PictureSize frame_size(IWICBitmapFrameDecode& frame) {
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame.GetSize(&width, &height)) || width > UINT(std::numeric_limits<int>::max()) ||
        height > UINT(std::numeric_limits<int>::max())) {
        return {};
    }
    return {int(width), int(height)};
}

bool decodable_source(PictureSize size) {
    return !size.empty() &&
           std::uint64_t(size.width) * std::uint64_t(size.height) <= kMostSourcePixels;
}

// An icon holds several sizes, chosen by the same rank as on Linux (the colour depth, which the
// system tells only through the pixel format, left out). Other formats show their first frame.
ComPtr<IWICBitmapFrameDecode> chosen_frame(IWICBitmapDecoder& decoder, PictureFormat format,
                                           PictureSize box) {
    UINT count = 0;
    if (FAILED(decoder.GetFrameCount(&count)) || count == 0) {
        return nullptr;
    }
    if (format != PictureFormat::icon && format != PictureFormat::cursor) {
        count = 1;
    }
    ComPtr<IWICBitmapFrameDecode> chosen;
    auto chosen_rank = icon_image_rank({}, 0, box);
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IWICBitmapFrameDecode> frame;
        if (FAILED(decoder.GetFrame(i, &frame))) {
            continue;
        }
        const PictureSize size = frame_size(*frame.Get());
        if (size.empty()) {
            continue;
        }
        const auto rank = icon_image_rank(size, 0, box);
        if (chosen == nullptr || rank > chosen_rank) {
            chosen = frame;
            chosen_rank = rank;
        }
    }
    return chosen;
}

// Premultiplied BGRA rows from the system, in the RGBA byte order the scaler reads.
void to_rgba(std::vector<BYTE>& row) {
    for (std::size_t i = 0; i + 3 < row.size(); i += 4) {
        std::swap(row[i], row[i + 2]);
    }
}

std::optional<Pixels> scaled_pixels(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame,
                                    PictureSize box) {
    const PictureSize size = frame_size(frame);
    if (!decodable_source(size)) {
        return std::nullopt;
    }
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory.CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(&frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        return std::nullopt;
    }
    std::optional<Pixels> pixels = Pixels::make(box, PixelAlpha::premultiplied);
    if (!pixels) {
        return std::nullopt;
    }
    AreaScaler scaler(size.width, size.height, box.width, box.height, pixels->bytes(),
                      pixels->bytes_per_line(), AreaScaler::Layout::premultiplied_rgba);
    const UINT stride = UINT(size.width) * 4;
    std::vector<BYTE> row(stride);
    for (int y = 0; y < size.height; ++y) {
        const WICRect line{0, y, size.width, 1};
        if (FAILED(converter->CopyPixels(&line, stride, stride, row.data()))) {
            return std::nullopt;
        }
        to_rgba(row);
        scaler.push_row(row.data());
    }
    if (!scaler.complete()) {
        return std::nullopt;
    }
    return pixels;
}

}  // namespace

std::optional<Pixels> decode_wic_pixels(ByteView bytes, PictureFormat format, PictureSize box) {
    if (!decodable_box(box) || bytes.size() > std::numeric_limits<DWORD>::max() ||
        !structure_fits(bytes, format)) {
        return std::nullopt;
    }
    const ComScope com;
    if (!com.usable()) {
        return std::nullopt;
    }
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
        return std::nullopt;
    }
    ByteBlock icon;
    if (format == PictureFormat::cursor) {
        icon = as_icon(bytes);
        bytes = view_of(icon);
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(
            stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, &decoder))) {
        refuse_picture("the system's imaging component has no decoder that reads it");
        return std::nullopt;
    }
    const ComPtr<IWICBitmapFrameDecode> frame = chosen_frame(*decoder.Get(), format, box);
    if (frame == nullptr) {
        return std::nullopt;
    }
    return scaled_pixels(*factory.Get(), *frame.Get(), box);
}
