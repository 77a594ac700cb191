// A Windows program that reads the Windows clipboard as a chat program pasting would: it waits
// until the clipboard offers "PNG", then writes those bytes to a file and prints the names of
// every format offered, one a line. It reads the clipboard inside Wine, so what it finds is what
// the program under test put there, whatever Wine's bridge to the X clipboard does with it.
// `empty` empties the clipboard first, so that nothing an earlier test copied can be found.
//   clipboard_reader.exe empty
//   clipboard_reader.exe OUTPUT.png [SECONDS]

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "format_names.h"

namespace {

// Another program may hold the clipboard open for a moment.
bool open_clipboard() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(nullptr)) {
            return true;
        }
        Sleep(20);
    }
    return false;
}

bool write_file(const wchar_t* path, const void* bytes, std::size_t size) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path, L"wb"), fclose);
    return file != nullptr && std::fwrite(bytes, 1, size, file.get()) == size;
}

bool empty_clipboard() {
    if (!open_clipboard()) {
        return false;
    }
    const bool emptied = EmptyClipboard() != 0;
    return CloseClipboard() != 0 && emptied;
}

}  // namespace

int main() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2 || count > 3) {
        std::fprintf(stderr, "usage: clipboard_reader.exe empty | OUTPUT.png [SECONDS]\n");
        return 2;
    }
    const std::wstring output = arguments[1];
    if (output == L"empty") {
        LocalFree(arguments);
        return empty_clipboard() ? 0 : 1;
    }
    const int seconds = count == 3 ? _wtoi(arguments[2]) : 10;
    LocalFree(arguments);
    const UINT png = RegisterClipboardFormatW(L"PNG");
    for (int waited = 0; !IsClipboardFormatAvailable(png); waited += 100) {
        if (waited >= seconds * 1000) {
            std::fprintf(stderr, "the clipboard offers no PNG\n");
            return 1;
        }
        Sleep(100);
    }
    if (!open_clipboard()) {
        std::fprintf(stderr, "the clipboard cannot be opened\n");
        return 1;
    }
    for (UINT format = EnumClipboardFormats(0); format != 0;
         format = EnumClipboardFormats(format)) {
        std::printf("%s\n", utf8_of(clipboard_format_name(format)).c_str());
    }
    bool written = false;
    if (HANDLE data = GetClipboardData(png)) {
        if (const void* bytes = GlobalLock(data)) {
            written = write_file(output.c_str(), bytes, GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!written) {
        std::fprintf(stderr, "the clipboard's PNG could not be read or written\n");
        return 1;
    }
    return 0;
}
