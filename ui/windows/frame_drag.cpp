#include "ui/windows/frame_drag.h"

#include <shlobj.h>

#include <array>
#include <string>

#include "pictures/picture_description.h"
#include "pictures/pixel_encoding.h"
#include "pictures/png_encoder.h"
#include "platform/log.h"
#include "ui/windows/clipboard_blocks.h"
#include "ui/windows/global_memory.h"
#include "ui/windows/system_clipboard.h"

namespace {

using Microsoft::WRL::ComPtr;

// One reference count for a COM object of ours, which deletes itself with its last reference.
template <typename Interface>
class Counted : public Interface {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (id != IID_IUnknown && id != __uuidof(Interface)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            delete this;
        }
        return ULONG(left);
    }

  protected:
    virtual ~Counted() = default;

  private:
    LONG references_ = 1;
};

FORMATETC format_of(UINT format) {
    return {CLIPFORMAT(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

class FrameDragData final : public Counted<IDataObject> {
  public:
    FrameDragData(Pixels frame, std::string description, DragFileWriter write_file)
        : frame_(std::move(frame)),
          description_(std::move(description)),
          write_file_(std::move(write_file)) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) {
            return E_INVALIDARG;
        }
        if (QueryGetData(format) != S_OK) {
            return DV_E_FORMATETC;
        }
        const ByteBlock bytes = bytes_of(format->cfFormat);
        if (bytes.empty()) {
            return E_FAIL;
        }
        OwnedGlobal memory = global_copy_of(view_of(bytes));
        if (memory == nullptr) {
            return E_OUTOFMEMORY;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory.release();  // the receiver's, freed by ReleaseStgMedium
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (format == nullptr) {
            return E_INVALIDARG;
        }
        for (const FORMATETC& offered : offered_formats()) {
            if (offered.cfFormat == format->cfFormat) {
                return (format->tymed & TYMED_HGLOBAL) != 0 && format->dwAspect == DVASPECT_CONTENT
                           ? S_OK
                           : DV_E_FORMATETC;
            }
        }
        return DV_E_FORMATETC;
    }

    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) override {
        if (canonical != nullptr) {
            canonical->ptd = nullptr;
        }
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
        if (formats == nullptr) {
            return E_INVALIDARG;
        }
        *formats = nullptr;
        if (direction != DATADIR_GET) {
            return E_NOTIMPL;
        }
        const std::array<FORMATETC, 3> offered = offered_formats();
        return SHCreateStdEnumFmtEtc(UINT(offered.size()), offered.data(), formats);
    }

    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    // In the Linux drag's order: the PNG, the picture, the file.
    static std::array<FORMATETC, 3> offered_formats() {
        return {format_of(png_clipboard_format()), format_of(CF_DIB), format_of(CF_HDROP)};
    }

    ByteBlock bytes_of(CLIPFORMAT format) {
        if (format == CF_DIB) {
            return dib_of_picture(frame_.view());
        }
        if (format == CF_HDROP) {
            const std::optional<Text>& path = file();
            return path ? drop_list_of({*path}) : ByteBlock();
        }
        return png();
    }

    const ByteBlock& png() {
        if (!png_) {
            png_ = with_description(encode_png(frame_.view(), kPngCompressionLevel),
                                    PictureEncoding::png, description_);
        }
        return *png_;
    }

    // Written once, when a receiver first asks; a failed write is not tried again in this drag.
    const std::optional<Text>& file() {
        if (!file_) {
            file_.emplace();
            if (const ByteBlock& bytes = png(); !bytes.empty()) {
                *file_ = write_file_(view_of(bytes));
            }
        }
        return *file_;
    }

    Pixels frame_;
    std::string description_;
    DragFileWriter write_file_;
    std::optional<ByteBlock> png_;
    std::optional<std::optional<Text>> file_;
};

class FrameDropSource final : public Counted<IDropSource> {
  public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape) {
            return DRAGDROP_S_CANCEL;
        }
        return (keys & MK_LBUTTON) == 0 ? DRAGDROP_S_DROP : S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

ComPtr<IDataObject> make_frame_drag_data(Pixels frame, std::string description,
                                         DragFileWriter write_file) {
    ComPtr<IDataObject> data;
    data.Attach(new FrameDragData(std::move(frame), std::move(description), std::move(write_file)));
    return data;
}

void drag_out(IDataObject& data) {
    ComPtr<IDropSource> source;
    source.Attach(new FrameDropSource);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(&data, source.Get(), DROPEFFECT_COPY, &effect);
    if (result != DRAGDROP_S_DROP && result != DRAGDROP_S_CANCEL) {
        log_line(LogCategory::ui,
                 "drag: OLE could not start it (" + std::to_string(std::uint32_t(result)) + ")");
    }
}
