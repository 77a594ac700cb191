// The start routine of the Windows program: the command line, the program directory, the exit
// routine, the main window and its created handler, then the message loop until the window is
// closed.

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/exit_routine_guard.h"
#include "app/fatal_error.h"
#include "app/program_command_line.h"
#include "app/render_command.h"
#include "app/windows/console_attachment.h"
#include "app/windows/gdi_frame_output.h"
#include "frame/windows/gdi_frame.h"
#include "platform/codepage.h"
#include "platform/gui_thread_queue.h"
#include "platform/log.h"
#include "platform/program_directory.h"
#include "platform/windows/wide_text.h"
#include "platform/write_error_text.h"
#include "ui/windows/win32_desktop.h"
#include "ui/windows/win32_window.h"

namespace {

// The arguments after the program's name, as the program's texts: the C runtime has split the
// command line already, by the rules CommandLineToArgvW follows for file names, without loading
// the shell's library at start for it.
std::vector<std::string> command_line_arguments() {
    std::vector<std::string> texts;
    for (int index = 1; __wargv != nullptr && index < __argc; ++index) {
        texts.push_back(text_from_wide(__wargv[index]));
    }
    return texts;
}

// Relative names are taken from the folder the program was started in, before it moves to its
// program directory.
TextList absolute_paths(const std::vector<std::string>& files) {
    TextList paths;
    for (const std::string& file : files) {
        const std::wstring given = system_path(file);
        std::wstring absolute(MAX_PATH, L'\0');
        DWORD length =
            GetFullPathNameW(given.c_str(), DWORD(absolute.size()), absolute.data(), nullptr);
        if (length >= absolute.size()) {
            absolute.resize(length);
            length =
                GetFullPathNameW(given.c_str(), DWORD(absolute.size()), absolute.data(), nullptr);
        }
        paths.push_back(length > 0 && length < absolute.size()
                            ? text_path(std::wstring_view(absolute.data(), length))
                            : file);
    }
    return paths;
}

Text executable_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) {
            return ".";
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    return text_path(separator == std::wstring::npos ? L"." : path.substr(0, separator));
}

// Help and version have no terminal to go to in a windowed program: they come in a box.
int answer_in_box(Desktop& desktop, const ProgramCommandLine& command_line) {
    switch (command_line.action) {
        case ProgramCommandLine::Action::help:
            desktop.message_box(program_help_text(), "orvanel", MessageButtons::ok,
                                MessageIcon::information);
            return kProgramCommandDone;
        case ProgramCommandLine::Action::version:
            desktop.message_box(Text("orvanel ") + ORVANEL_VERSION, "orvanel", MessageButtons::ok,
                                MessageIcon::information);
            return kProgramCommandDone;
        default:
            desktop.message_box(command_line.error + "\r\n用 orvanel --help 查看用法", "orvanel",
                                MessageButtons::ok, MessageIcon::error);
            return kProgramUsageError;
    }
}

// The face the window shows until a skin gives its own.
Rgb system_button_face() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return Rgb{GetRValue(face), GetGValue(face), GetBValue(face)};
}

// `orvanel.exe render …`, its arguments in UTF-8 as on every system.
int run_render_on_console() {
    const ConsoleAttachment console;
    std::vector<std::string> arguments;
    for (int index = 2; __wargv != nullptr && index < __argc; ++index) {
        arguments.push_back(utf8_from_text(text_from_wide(__wargv[index])));
    }
    return run_render_command(arguments,
                              [] { return skinned_button_face().value_or(system_button_face()); });
}

int run_message_loop(Win32Window& window) {
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        window.dispatch(message);
    }
    return got == 0 ? int(message.wParam) : kFatalExitStatus;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::vector<std::string> arguments = command_line_arguments();
    if (is_render_command(arguments)) {
        return run_render_on_console();
    }
    Win32Desktop desktop;
    const ProgramCommandLine command_line = parse_program_command_line(arguments);
    if (command_line.action != ProgramCommandLine::Action::window) {
        return answer_in_box(desktop, command_line);
    }
    const TextList opened_files = absolute_paths(command_line.files);
    const Result<Text> directory = choose_program_directory(executable_folder());
    if (!directory) {
        log_line(LogCategory::app, "program directory: " + directory.failure().describe());
        show_fatal_error(desktop, "程序所在的文件夹不能写入，用户的数据文件夹也不能用：" +
                                      write_error_text(directory.failure().system_code));
        return kFatalExitStatus;
    }
    SetCurrentDirectoryW(system_path(*directory).c_str());

    Application application(*directory, desktop, &current_date_time);
    ExitRoutineGuard exit_routine(application);

    GdiFrame frame(system_button_face());
    GdiFrameOutput output(frame);
    const std::unique_ptr<Win32Window> window = Win32Window::make(frame, application);
    if (window == nullptr) {
        show_fatal_error(desktop, "载入启动窗口失败");
        return kFatalExitStatus;
    }
    application.attach(*window, output);
    if (const Done started = application.created(); !started) {
        show_fatal_error(desktop, started.failure().detail);
        return kFatalExitStatus;
    }
    // Opened from the message loop, once the window has been drawn, as a drop would be.
    GuiThreadQueue opening;
    if (!opened_files.empty()) {
        opening.post([&application, &opened_files] { application.files_opened(opened_files); });
    }
    return run_message_loop(*window);
}
