// A Windows program that takes drops as OLE drop targets do (office programs, browsers, chat
// programs): a window of its own at a given place which, when something is dropped on it, writes
// what the drag offered into a folder and ends: the names of the offered formats, one a line
// (formats.txt), the "PNG" bytes (dropped.png), the bitmap (dropped.dib) and the path of the file
// the drop listed, in UTF-8 (file.txt). It prints "ready" once its window is up.
//   ole_drop_target.exe FOLDER X Y

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "format_names.h"

namespace {

std::wstring g_folder;

bool write_file(const std::wstring& name, const void* bytes, std::size_t size) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(
        _wfopen((g_folder + L"\\" + name).c_str(), L"wb"), fclose);
    return file != nullptr && std::fwrite(bytes, 1, size, file.get()) == size;
}

// The bytes of one format of the drop, written to `file`.
void keep(IDataObject& data, CLIPFORMAT format, const std::wstring& file) {
    FORMATETC wanted{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data.GetData(&wanted, &medium) != S_OK) {
        return;
    }
    if (format == CF_HDROP) {
        const HDROP drop = static_cast<HDROP>(medium.hGlobal);
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        std::wstring path(std::size_t(length) + 1, L'\0');
        path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
        const std::string utf8 = utf8_of(path);
        write_file(file, utf8.data(), utf8.size());
    } else if (const void* bytes = GlobalLock(medium.hGlobal)) {
        write_file(file, bytes, GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
}

void record(IDataObject& data) {
    std::string names;
    IEnumFORMATETC* formats = nullptr;
    if (data.EnumFormatEtc(DATADIR_GET, &formats) == S_OK) {
        FORMATETC format{};
        while (formats->Next(1, &format, nullptr) == S_OK) {
            names += utf8_of(clipboard_format_name(format.cfFormat)) + "\n";
        }
        formats->Release();
    }
    write_file(L"formats.txt", names.data(), names.size());
    keep(data, CLIPFORMAT(RegisterClipboardFormatW(L"PNG")), L"dropped.png");
    keep(data, CF_DIB, L"dropped.dib");
    keep(data, CF_HDROP, L"file.txt");
}

// Lives as long as the program: its reference count never ends it.
class Target final : public IDropTarget {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IDropTarget) {
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        record(*data);
        *effect = DROPEFFECT_COPY;
        PostQuitMessage(0);
        return S_OK;
    }
};

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 4) {
        std::fprintf(stderr, "usage: ole_drop_target.exe FOLDER X Y\n");
        return 2;
    }
    g_folder = arguments[1];
    const int x = _wtoi(arguments[2]);
    const int y = _wtoi(arguments[3]);
    LocalFree(arguments);
    if (FAILED(OleInitialize(nullptr))) {
        return 1;
    }
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = L"OrvanelTestDropTarget";
    RegisterClassW(&type);
    HWND window = CreateWindowExW(0, type.lpszClassName, L"orvanel-drop-target",
                                  WS_POPUP | WS_BORDER | WS_VISIBLE, x, y, 300, 150, nullptr,
                                  nullptr, type.hInstance, nullptr);
    Target target;
    if (window == nullptr || RegisterDragDrop(window, &target) != S_OK) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    RevokeDragDrop(window);
    DestroyWindow(window);
    OleUninitialize();
    std::printf("dropped\n");
    return 0;
}
