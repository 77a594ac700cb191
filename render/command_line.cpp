/*
 * Parses the render subcommand's arguments in one pass. Each word is split into a name and an
 * optional attached value. Frame fields found in the field table go straight into the request,
 * while -o, --animate and --seconds are only gathered. After every word is read, output_error
 * settles the output kind and checks the combinations, because -o and --animate may come in either
 * order. Each error becomes a usage_error whose message names the option; help and version return
 * at once, ignoring everything else.
 */
#include "render/command_line.h"

#include "render/frame_fields.h"
#include "render/utf8_input.h"

namespace {

using Action = ParsedCommandLine::Action;

// Only the action and the message are set; the command keeps its defaults.
ParsedCommandLine usage_error(Text message) {
    ParsedCommandLine parsed;
    parsed.action = Action::usage_error;
    parsed.error = std::move(message);
    return parsed;
}

// An option's name and its value, from "--name value", "--name=value" or "-o value".
struct OptionWord {
    std::string name;  // as written, with its dashes
    std::optional<std::string> attached_value;
};

// Only a long option splits, at the first '='. "--headline=a=b" gives "--headline" and "a=b",
// while "-o=x" stays whole and so is reported as unknown.
OptionWord split_option(const std::string& word) {
    const std::size_t equals = word.find('=');
    if (word.starts_with("--") && equals != std::string::npos) {
        return {word.substr(0, equals), word.substr(equals + 1)};
    }
    return {word, std::nullopt};
}

// The option's name written in a message: option names are ASCII, anything else is shown as the
// user typed it as far as it is valid.
Text option_in_message(const std::string& name) {
    // When the name is not valid UTF-8, the message shows "?" in its place.
    return text_from_checked_utf8(name).value_or("?");
}

// What the arguments gathered before the output's format can be told: -o may come before or
// after --animate.
struct Gathered {
    std::optional<std::string> output;  // as given, UTF-8
    Text output_text;                   // the same in the program's code page
    bool animate = false;
    std::optional<std::string> seconds;
};

// Longer clips are not news flashes, and their files would be too big to share.
constexpr double kLongestClipSeconds = 600;

// Returns a message, or nothing after storing command.clip when --animate asks for a clip. Without
// --animate, it only rejects a stray --seconds.
std::optional<Text> clip_error(const Gathered& gathered, RenderCommand& command) {
    if (gathered.seconds && !gathered.animate) {
        return "--seconds 只用于动态新闻：请同时写 --animate";
    }
    if (!gathered.animate) {
        return std::nullopt;
    }
    if (command.batch) {
        return "--animate 不能与 --batch 同时使用：动态新闻一次生成一段";
    }
    if (!gathered.output) {
        return "缺少输出文件：动态新闻用 -o 文件名 指定（.mp4、.gif 或 .webp）";
    }
    const std::optional<ClipFormat> format = clip_format_for(*gathered.output);
    if (!format) {
        return "无法从输出文件名“" + gathered.output_text +
               "”的扩展名判断动画格式：可用 .mp4、.gif、.webp（动态新闻不能写到标准输出）";
    }
    double seconds = 0;
    if (gathered.seconds) {
        // stod must use the whole text and give a value in (0, 600]. "2.5" passes, "8s" fails on
        // used, "nan" fails on !(seconds > 0), "inf" on the upper bound, and a value too large for
        // a double throws and is caught.
        std::size_t used = 0;
        try {
            seconds = std::stod(*gathered.seconds, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != gathered.seconds->size() || !(seconds > 0) ||
            seconds > kLongestClipSeconds) {
            return "--seconds 的值应是大于 0、不超过 600 的秒数，例如 8 或 2.5";
        }
    }
    command.clip = ClipOutput{gathered.output_text, *format, seconds};
    return std::nullopt;
}

// For a still picture. "-" means PNG on standard output, the RenderOutput defaults. No -o leaves
// command.output unset, which output_error rejects unless a batch or --alt-text stands in.
std::optional<Text> still_output_error(const Gathered& gathered, RenderCommand& command) {
    if (!gathered.output) {
        return std::nullopt;
    }
    if (*gathered.output == "-") {
        command.output = RenderOutput{};
        return std::nullopt;
    }
    const std::optional<OutputFormat> format = output_format_for(*gathered.output);
    if (gathered.output->empty() || !format) {
        return "无法从输出文件名“" + gathered.output_text +
               "”的扩展名判断图片格式：可用 .png、.jpg、.jpeg、.webp、.bmp";
    }
    command.output = RenderOutput{gathered.output_text, *format};
    return std::nullopt;
}

// The clip is settled first, since a still output is looked for only when there is no clip. The
// combination checks below then see whichever output was set.
std::optional<Text> output_error(const Gathered& gathered, RenderCommand& command) {
    if (const std::optional<Text> error = clip_error(gathered, command)) {
        return error;
    }
    if (!command.clip) {
        if (const std::optional<Text> error = still_output_error(gathered, command)) {
            return error;
        }
    }
    if (command.alt_text_only && command.batch) {
        return "--alt-text 不能与 --batch 同时使用：批量文件的每一行可以用 \"alt\" 写明自己的说明";
    }
    if (command.batch && command.output) {
        return "--batch 与 -o 不能同时使用：批量文件的每一行写明自己的输出文件";
    }
    // "render --headline x" alone fails here, but "render --alt-text" passes without any output.
    if (!command.batch && !command.output && !command.clip && !command.alt_text_only) {
        return "缺少输出文件：用 -o 文件名 指定（\"-\" 表示标准输出），或用 --batch 批量生成";
    }
    // Checked last, so a mistake in the outputs is reported before this one.
    if (command.frame.picture && command.frame.picture_in_picture()) {
        return "--picture 不能与 --inset、--inset-title 同时使用：图中图模式的底图是演播室画面";
    }
    return std::nullopt;
}

}  // namespace

// Each value is assigned rather than appended, so a repeated option keeps its last value.
ParsedCommandLine parse_render_command_line(std::span<const std::string> arguments) {
    ParsedCommandLine parsed;
    parsed.action = Action::render;
    RenderCommand& command = parsed.command;
    Gathered gathered;
    // The index also advances inside the loop when an option takes the next word as its value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const OptionWord word = split_option(arguments[i]);
        if (word.name == "-h" || word.name == "--help") {
            parsed.action = Action::help;
            return parsed;
        }
        if (word.name == "--version") {
            parsed.action = Action::version;
            return parsed;
        }
        const bool is_output = word.name == "-o" || word.name == "--output";
        // A long name without its dashes is looked up in the frame-field table, so "--headline=x"
        // finds "headline"; short names never match a field.
        const FrameField* field = word.name.starts_with("--")
                                      ? find_frame_field(std::string_view(word.name).substr(2))
                                      : nullptr;
        if (word.name == "--alt-text") {
            if (word.attached_value) {
                return usage_error("选项 --alt-text 不带值");
            }
            command.alt_text_only = true;
            continue;
        }
        if (word.name == "--animate") {
            if (word.attached_value) {
                return usage_error("选项 --animate 不带值");
            }
            gathered.animate = true;
            continue;
        }
        // Any other word is rejected: one starting with '-' as an unknown option, any other as an
        // extra argument, since the command takes no positional words.
        if (!is_output && word.name != "--batch" && word.name != "--seconds" && field == nullptr) {
            return usage_error(word.name.starts_with("-")
                                   ? "未知的选项：" + option_in_message(word.name)
                                   : "多余的参数：" + option_in_message(word.name));
        }
        const Text name = option_in_message(word.name);
        // A flag field is set through its bool member pointer and takes no value, so "--today=1"
        // is an error.
        if (field != nullptr && field->flag != nullptr) {
            if (word.attached_value) {
                return usage_error("选项 " + name + " 不带值");
            }
            command.frame.*(field->flag) = true;
            continue;
        }
        std::string value;
        // The value comes from after '=' or else from the next word, which is taken even when it
        // starts with '-': "--headline -o" makes "-o" the headline.
        if (word.attached_value) {
            value = *word.attached_value;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return usage_error("选项 " + name + " 缺少值");
        }
        // Every value is checked as UTF-8, including --seconds and -o, whose raw bytes are kept in
        // gathered as well.
        const std::optional<Text> text = text_from_checked_utf8(value);
        if (!text) {
            return usage_error("选项 " + name + " 的值不是有效的 UTF-8 文本");
        }
        if (field != nullptr) {
            command.frame.*(field->value) = *text;
        } else if (word.name == "--batch") {
            command.batch = *text;
        } else if (word.name == "--seconds") {
            // The raw bytes go to stod; for -o, the raw bytes decide the format while the
            // converted text becomes the path and appears in messages.
            gathered.seconds = value;
        } else {
            gathered.output = value;
            gathered.output_text = *text;
        }
    }
    if (const std::optional<Text> error = output_error(gathered, command)) {
        return usage_error(*error);
    }
    return parsed;
}

// The page shown by -h and --help: the three usage forms, each option accepted above, and the exit
// statuses.
Text render_help_text() {
    return "用法：orvanel render [选项] -o 输出文件\n"
           "      orvanel render [选项] --animate [--seconds 秒数] -o 动画文件\n"
           "      orvanel render [选项] --batch 批量文件.jsonl\n"
           "\n"
           "不开窗口、不需要显示器，按窗口里同样的规则做出一张新闻画面。\n"
           "\n"
           "画面内容（不写的项和窗口刚打开时一样）：\n"
           "  --picture 文件        主图，程序能显示的任何图片\n"
           "  --month 文字          月\n"
           "  --day 文字            日\n"
           "  --weekday 文字        星期\n"
           "  --today               月、日、星期都按现在的时间填写（再写 --month "
           "等会覆盖对应的项）\n"
           "  --headline 文字       主标题\n"
           "  --ticker 文字         滚动标题\n"
           "  --inset 文件          图中图模式：小窗里的图片\n"
           "  --inset-title 文字    图中图模式：小窗的标题\n"
           "\n"
           "输出：\n"
           "  -o, --output 文件     按扩展名写成 PNG、JPEG（.jpg）、WebP 或 BMP；\"-\" 把 PNG "
           "写到标准输出。\n"
           "                        BMP 与窗口里“保存”写出的文件逐字节相同\n"
           "  --batch 文件          每行一个 JSON 对象，键与上面的选项同名（不带 --），\n"
           "                        另加 \"output\"；命令行上的画面选项是每行的默认值。\n"
           "                        相对路径从批量文件所在的文件夹算起。所有行并行生成\n"
           "\n"
           "动态新闻（每秒 25 帧，滚动标题像电视上那样从右向左走过）：\n"
           "  --animate             按 -o 的扩展名写成 MP4（H.264）、GIF 或动态 WebP；\n"
           "                        动态的主图在动画里继续播放\n"
           "  --seconds 秒数        动画的长度（最多 600 秒）；不写时滚动标题正好走完一遍\n"
           "\n"
           "画面说明（读屏软件读的文字，写在 PNG、JPEG、WebP 和 MP4 文件里）：\n"
           "  --alt-text            只把画面的说明（UTF-8，一行）写到标准输出，不写任何文件\n"
           "  批量文件的一行可以用 \"alt\" 写明这一行图片自己的说明\n"
           "\n"
           "  -h, --help            显示本帮助\n"
           "      --version         显示版本\n"
           "\n"
           "退出状态：0 成功，1 有图片读不出或文件写不了，2 命令用法有误。\n";
}
