#include "ui/windows/system_clipboard.h"

#include <array>
#include <optional>

#include "pictures/limits.h"
#include "pictures/picture_description.h"
#include "pictures/pixel_encoding.h"
#include "pictures/png_encoder.h"
#include "pictures/structure/bmp_rows.h"
#include "pictures/windows/picture_pixels.h"
#include "ui/windows/clipboard_blocks.h"
#include "ui/windows/global_memory.h"

namespace {

// Another program (Wine's bridge to the X clipboard, a clipboard viewer) may hold the clipboard
// open for a moment; it is asked again a few times before the copy or paste gives up.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMilliseconds = 20;

// The clipboard open for a scope.
class OpenedClipboard {
  public:
    explicit OpenedClipboard(HWND owner) {
        for (int attempt = 0; attempt < kOpenAttempts && !opened_; ++attempt) {
            opened_ = OpenClipboard(owner) != 0;
            if (!opened_) {
                Sleep(kOpenRetryMilliseconds);
            }
        }
    }
    ~OpenedClipboard() {
        if (opened_) {
            CloseClipboard();
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    bool opened() const { return opened_; }

  private:
    bool opened_ = false;
};

// The formats whose bytes are a picture file as the source encoded it, in the Linux program's
// order of preference (PNG, then the compact formats, BMP last), each by the names Windows
// programs and Wine's bridge to the X clipboard register them under.
constexpr const wchar_t* kPictureFormatNames[] = {
    L"PNG",        L"image/png",  L"JFIF",       L"image/jpeg", L"GIF",        L"image/gif",
    L"image/webp", L"image/avif", L"image/heic", L"image/heif", L"image/tiff", L"image/bmp",
};

bool available(UINT format) {
    return format != 0 && IsClipboardFormatAvailable(format) != 0;
}

bool holds_encoded_picture() {
    for (const wchar_t* name : kPictureFormatNames) {
        if (available(RegisterClipboardFormatW(name))) {
            return true;
        }
    }
    return false;
}

bool holds_bitmap() {
    return available(CF_DIB) || available(CF_DIBV5);
}

// The bytes of a format on the open clipboard; nothing when it has none.
std::optional<ByteBlock> clipboard_bytes(UINT format) {
    if (!available(format)) {
        return std::nullopt;
    }
    return bytes_of_global(GetClipboardData(format));
}

// A DIB made a PNG file, as the Linux program makes any other picture it is offered; empty when
// the DIB does not describe a picture it holds whole, or is too big to take.
ByteBlock png_of_dib(ByteView dib, std::uint32_t background) {
    const std::optional<ByteBlock> bmp = bmp_file_of_dib(dib);
    if (!bmp) {
        return {};
    }
    const PictureSize size = bmp_picture_size(view_of(*bmp));
    if (!decodable_box(size)) {
        return {};
    }
    const std::optional<Pixels> pixels = decode_picture_pixels(view_of(*bmp), size, background);
    return pixels ? encode_png(pixels->view(), kPngCompressionLevel) : ByteBlock();
}

}  // namespace

UINT png_clipboard_format() {
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

bool copy_picture_to_clipboard(HWND owner, const PixelView& picture, std::string_view description) {
    const ByteBlock png = with_description(encode_png(picture, kPngCompressionLevel),
                                           PictureEncoding::png, description);
    const ByteBlock dib = dib_of_picture(picture);
    if (png.empty() || dib.empty()) {
        return false;
    }
    // Offered in this order: PNG first, the lossless picture as the source made it.
    std::array<std::pair<UINT, OwnedGlobal>, 2> formats = {
        std::pair{png_clipboard_format(), global_copy_of(view_of(png))},
        std::pair{UINT(CF_DIB), global_copy_of(view_of(dib))},
    };
    const OpenedClipboard clipboard(owner);
    if (!clipboard.opened() || !EmptyClipboard()) {
        return false;
    }
    for (auto& [format, memory] : formats) {
        if (format == 0 || memory == nullptr || SetClipboardData(format, memory.get()) == nullptr) {
            return false;
        }
        static_cast<void>(memory.release());  // the clipboard's now
    }
    return true;
}

ClipboardHolds clipboard_holds() {
    return {available(CF_UNICODETEXT), holds_encoded_picture() || holds_bitmap()};
}

ClipboardPicture clipboard_picture(HWND owner, std::uint32_t background) {
    ClipboardPicture picture;
    const OpenedClipboard clipboard(owner);
    if (!clipboard.opened()) {
        return picture;
    }
    if (const std::optional<ByteBlock> files = clipboard_bytes(CF_HDROP)) {
        picture.files = files_of_drop_list(view_of(*files));
        if (!picture.files.empty()) {
            return picture;
        }
    }
    for (const wchar_t* name : kPictureFormatNames) {
        if (std::optional<ByteBlock> bytes = clipboard_bytes(RegisterClipboardFormatW(name));
            bytes && !bytes->empty()) {
            picture.picture = std::move(*bytes);
            return picture;
        }
    }
    for (const UINT format : {UINT(CF_DIB), UINT(CF_DIBV5)}) {
        if (const std::optional<ByteBlock> dib = clipboard_bytes(format)) {
            picture.picture = png_of_dib(view_of(*dib), background);
            return picture;
        }
    }
    return picture;
}
