/*
 * Carries out a parsed render command. A batch has its lines rendered by worker threads, reported
 * in line order and followed by a summary. Otherwise one frame, clip or alt-text line is made.
 * Single frames and batch lines share render_one, which builds the frame with render_frame,
 * encodes it and writes it to standard output or atomically to its file. Each step returns a Done
 * whose failure detail is the message printed, and run_render turns the outcome into the exit
 * status.
 */
#include "render/render_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/alt_text.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/write_error_text.h"
#include "render/batch_file.h"
#include "render/clip_run.h"
#include "render/progress_bar.h"
#include "render/render_frame.h"
#include "text/text_ops.h"

namespace {

// Adds the program's prefix and a newline, converting the message from the code page to UTF-8.
void tell(std::FILE* messages, const Text& message) {
    std::fputs(("orvanel render: " + utf8_from_text(message) + "\n").c_str(), messages);
}

// A short write and a failed flush both count as failure. The flush surfaces errors such as a
// closed pipe here instead of later.
bool write_all(std::FILE* stream, ByteView bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
           std::fflush(stream) == 0;
}

// Makes one frame and writes it, described by `alt_text` where it is given and by its own
// captions otherwise; a failure's detail is the message to print.
Done render_one(const FrameRequest& request, const RenderOutput& output,
                const std::optional<std::string>& alt_text, Rgb background, const DateTime& now,
                std::FILE* standard_output) {
    const RenderedFrame rendered = render_frame(request, background, now);
    if (!rendered) {
        return rendered.failure();
    }
    // A given alt text is used even when empty; the captions are used only when none is given.
    const std::string description = alt_text ? *alt_text : frame_alt_text((*rendered)->captions());
    const ByteBlock bytes = encode_frame(**rendered, output.format, description);
    const Text target = output.to_standard_output() ? Text("标准输出") : output.path;
    // An empty result from encode_frame is taken as an encoding failure.
    if (bytes.empty()) {
        return make_failure(FailureKind::unwritable, target,
                            "无法把画面编码为“" + target + "”的格式");
    }
    if (output.to_standard_output()) {
        if (!write_all(standard_output, view_of(bytes))) {
            return make_failure(FailureKind::unwritable, target, "无法写到标准输出");
        }
        return {};
    }
    // The failure's system code is carried into the new failure, and the message is worded from
    // it.
    if (const Done written = write_file_atomically(output.path, view_of(bytes)); !written) {
        const int code = written.failure().system_code;
        return make_failure(FailureKind::unwritable, output.path,
                            "无法写入“" + output.path + "”：" + write_error_text(code), code);
    }
    return {};
}

// Renders the lines on every core; how each line went, in the lines' order.
std::vector<Done> render_lines(const std::vector<BatchLine>& lines, Rgb background,
                               const DateTime& now, const ProgressBar& progress) {
    // Sized up front, so each worker writes only the slot of its own line without locking, and the
    // results keep the lines' order whatever order the lines finish in.
    std::vector<Done> outcomes(lines.size());
    // Each fetch-and-increment hands one line index to one worker, so no line is rendered twice. A
    // worker stops once the index passes the end.
    std::atomic<std::size_t> next = 0;
    std::size_t done = 0;
    std::mutex mutex;
    std::condition_variable finished_one;
    // Twice as many workers as cores: each output is flushed to disk before it is renamed into
    // place, and while one worker waits for the disk another keeps the core busy.
    const unsigned workers_wanted = 2 * std::max(1U, std::thread::hardware_concurrency());
    {
        std::vector<std::jthread> workers;
        // No more workers than lines: 3 lines on 8 cores start 3 threads, not 16. An empty batch
        // starts none, and the wait loop below does not run.
        for (unsigned i = 0; i < std::min<std::size_t>(workers_wanted, lines.size()); ++i) {
            workers.emplace_back([&] {
                for (std::size_t line = next++; line < lines.size(); line = next++) {
                    outcomes[line] =
                        lines[line].ok()
                            ? render_one(lines[line].frame, lines[line].output,
                                         lines[line].alt_text, background, now, nullptr)
                            : Done(make_failure(FailureKind::refused, {}, lines[line].error));
                    // done changes only under the mutex, and the notify wakes the main thread to
                    // redraw the bar.
                    const std::lock_guard lock(mutex);
                    ++done;
                    finished_one.notify_one();
                }
            });
        }
        // The main thread redraws after each finished line, or at least every 100 milliseconds,
        // until every line is counted.
        std::unique_lock lock(mutex);
        while (done < lines.size()) {
            progress.draw(done, lines.size());
            finished_one.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    // Leaving the block above joins the jthreads, so every outcome is written before the bar is
    // drawn full and cleared.
    progress.draw(lines.size(), lines.size());
    progress.clear();
    return outcomes;
}

int run_batch(const RenderCommand& command, Rgb background, const DateTime& now,
              std::FILE* messages) {
    // An error reading the batch file ends the run before any line is rendered.
    const BatchFile batch = read_batch_file(*command.batch, command.frame);
    if (!batch.error.empty()) {
        tell(messages, batch.error);
        return kRenderFailed;
    }
    const ProgressBar progress(messages);
    const std::vector<Done> outcomes = render_lines(batch.lines, background, now, progress);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (!outcomes[i]) {
            ++failed;
            const Text& message = outcomes[i].failure().detail;
            // Accepted lines get their line number in front of the message. Errors of rejected
            // lines are printed as the reader wrote them.
            tell(messages, batch.lines[i].ok()
                               ? "第 " + integer_to_text(batch.lines[i].number) + " 行：" + message
                               : message);
        }
    }
    // A summary appears when something failed or a bar was shown, so a successful run off a
    // terminal prints nothing.
    if (failed > 0 || progress.shown()) {
        tell(messages,
             "共 " + integer_to_text(static_cast<std::int32_t>(outcomes.size())) + " 行：生成 " +
                 integer_to_text(static_cast<std::int32_t>(outcomes.size() - failed)) +
                 " 张，失败 " + integer_to_text(static_cast<std::int32_t>(failed)) + " 行");
    }
    // A single failed line makes the whole batch fail.
    return failed == 0 ? kRenderSucceeded : kRenderFailed;
}

// Prints the description the frame would be written with, one line of UTF-8.
Done print_alt_text(const FrameRequest& request, Rgb background, const DateTime& now,
                    std::FILE* standard_output) {
    const RenderedFrame rendered = render_frame(request, background, now);
    if (!rendered) {
        return rendered.failure();
    }
    // Taken from the rendered frame's captions, as render_one does without alt text. Nothing is
    // encoded or written to a file.
    const std::string line = frame_alt_text((*rendered)->captions()) + "\n";
    if (!write_all(standard_output,
                   ByteView(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()))) {
        return make_failure(FailureKind::unwritable, "标准输出", "无法写到标准输出");
    }
    return {};
}

}  // namespace

int run_render(const RenderCommand& command, Rgb background, const DateTime& now,
               std::FILE* standard_output, std::FILE* messages) {
    // Batch comes first, then alt text only, then clip, then one frame. The last case requires
    // command.output to be set.
    if (command.batch) {
        return run_batch(command, background, now, messages);
    }
    const Done made =
        command.alt_text_only ? print_alt_text(command.frame, background, now, standard_output)
        : command.clip        ? render_clip(command.frame, *command.clip, background, now, messages)
                       : render_one(command.frame, *command.output, std::nullopt, background, now,
                                    standard_output);
    if (!made) {
        tell(messages, made.failure().detail);
        return kRenderFailed;
    }
    return kRenderSucceeded;
}
