#include "app/windows/console_attachment.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

bool redirected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Bytes as they are written: a PNG sent to standard output must not have its line feeds doubled,
// and the messages end their lines as on every other system.
void write_bytes_unchanged(std::FILE* stream) {
    _setmode(_fileno(stream), _O_BINARY);
}

// False when the console's output cannot be opened: the stream then writes nowhere, as it would
// have without a console.
bool reopen_on_console(std::FILE* stream) {
    return std::freopen("CONOUT$", "w", stream) != nullptr;
}

}  // namespace

ConsoleAttachment::ConsoleAttachment() {
    const bool output_redirected = redirected(STD_OUTPUT_HANDLE);
    const bool errors_redirected = redirected(STD_ERROR_HANDLE);
    if ((!output_redirected || !errors_redirected) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        const bool output_on_console = !output_redirected && reopen_on_console(stdout);
        const bool errors_on_console = !errors_redirected && reopen_on_console(stderr);
        if (output_on_console || errors_on_console) {
            attached_ = true;
            previous_code_page_ = GetConsoleOutputCP();
            SetConsoleOutputCP(CP_UTF8);
        } else {
            FreeConsole();
        }
    }
    write_bytes_unchanged(stdout);
    write_bytes_unchanged(stderr);
}

ConsoleAttachment::~ConsoleAttachment() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (attached_) {
        if (previous_code_page_ != 0) {
            SetConsoleOutputCP(previous_code_page_);
        }
        FreeConsole();
    }
}
