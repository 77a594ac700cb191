/*
 * Lets the user export the current frame as a news clip. The save dialog offers the formats in
 * kKinds, and clip_export_target settles the path and format from the typed name and the selected
 * kind. write_clip then encodes the clip while a progress window reports each frame and can cancel
 * it. Only a failure ends in a message box.
 */
#include "render/clip_export.h"

#include <vector>

namespace {

constexpr ClipExportKind kKinds[] = {
    {{"MP4 视频", "mp4"}, ClipFormat::mp4},
    {{"GIF 动图", "gif"}, ClipFormat::gif},
    {{"WebP 动图", "webp"}, ClipFormat::webp},
};

}  // namespace

std::span<const ClipExportKind> clip_export_kinds() {
    return kKinds;
}

ClipExportTarget clip_export_target(const ChosenFile& chosen) {
    if (const std::optional<ClipFormat> named = clip_format_for(chosen.path)) {
        return {chosen.path, *named};
    }
    // A selected kind out of range falls back to the first, MP4. For example, "新闻" with kind 1
    // becomes "新闻.gif" written as GIF, while "新闻.GIF" keeps its name and is GIF whatever kind was
    // selected.
    const ClipExportKind& kind = kKinds[chosen.kind < std::size(kKinds) ? chosen.kind : 0];
    return {chosen.path + "." + kind.file.extension, kind.format};
}

void export_clip_chosen(const MadeFrame& frame, Desktop& desktop, const DateTime& now) {
    std::vector<FileKind> kinds;
    for (const ClipExportKind& kind : kKinds) {
        kinds.push_back(kind.file);
    }
    const std::optional<ChosenFile> chosen = desktop.choose_file_to_save(
        kExportClipTitle, date_time_to_text(now) + "." + kKinds[0].file.extension, kinds);
    if (!chosen) {
        return;
    }
    const ClipExportTarget target = clip_export_target(*chosen);
    // A length of 0 asks for one pass of the ticker. A null clip skips the write, so the preset
    // ENOMEM failure below is what the user is told.
    const std::unique_ptr<ClipFrames> clip = news_clip_of(frame, 0);
    bool cancelled = false;
    Done written =
        make_failure(FailureKind::system, target.path, "内存不足，无法生成动态新闻", ENOMEM);
    if (clip != nullptr) {
        const std::unique_ptr<ProgressWindow> progress = desktop.show_progress(
            kExportProgressTitle,
            "正在生成“" + target.path.substr(target.path.rfind('/') + 1) + "”");
        written = write_clip(*clip, target.path, target.format, [&](int done, int total) {
            cancelled = !progress->advance(done, total);
            return !cancelled;
        });
    }
    // The user knows what they cancelled; only a failure is told.
    if (!cancelled && !written) {
        desktop.message_box("动态新闻没有导出成功。\r\n\r\n" + written.failure().detail,
                            kExportFailedCaption, MessageButtons::ok, MessageIcon::error);
    }
}
