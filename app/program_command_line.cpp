#include "app/program_command_line.h"

#include "platform/codepage.h"

ProgramCommandLine parse_program_command_line(std::span<const std::string> arguments) {
    ProgramCommandLine parsed;
    bool options_ended = false;
    for (const std::string& argument : arguments) {
        // A lone "-" names no option; it is kept as a file, as most programs take it.
        if (options_ended || !argument.starts_with("-") || argument == "-") {
            parsed.files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            return {ProgramCommandLine::Action::help, {}, {}};
        } else if (argument == "--version") {
            return {ProgramCommandLine::Action::version, {}, {}};
        } else {
            return {ProgramCommandLine::Action::usage_error,
                    {},
                    "不认识的选项 " + text_from_utf8(argument)};
        }
    }
    return parsed;
}

Text program_help_text() {
    return "用法：orvanel [选项] [图片文件…]\n"
           "      orvanel render --help\n"
           "\n"
           "打开窗口做新闻画面。给出的图片文件像拖到窗口上一样打开：\n"
           "每个都收进“默认主图”，第一个成为主图。\n"
           "\n"
           "程序的文件（默认主图、保存图片、更新.ini、皮肤库）放在程序所在的文件夹；\n"
           "那里不能写时（安装在系统里的程序），放在 $XDG_DATA_HOME/orvanel\n"
           "（默认 ~/.local/share/orvanel）。\n"
           "\n"
           "选项：\n"
           "  -h, --help            显示本帮助\n"
           "      --version         显示版本\n"
           "  --                    其后的参数都是文件\n"
           "\n"
           "orvanel render …       不开窗口做画面和动态新闻，见 orvanel render --help\n";
}
