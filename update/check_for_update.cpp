#include "update/check_for_update.h"

#include <utility>

#include "platform/log.h"
#include "platform/profile.h"
#include "platform/write_error_text.h"
#include "text/text_ops.h"
#include "text/time_to_text.h"

namespace {

const Text kSection = "今日更新";
const Text kDeclinedDateKey = "更新与否";
const Text kSiteKey = "更新官网";
const Text kMarker = "Tavrin";
const Text kOfferText = "软件已有更新，是否前往官网下载？";

Text settings_path(const Text& program_directory) {
    return program_directory + "/更新.ini";
}

Text today_text(const Clock& clock) {
    return 时间_到文本(clock(), std::nullopt, 1);
}

// The decline is written as two keys; the first that fails is told once, for a full or
// read-only disk would fail the second alike. The offer then comes back at the next start.
void record_decline(const Text& program_directory, Desktop& desktop, const Clock& clock,
                    const UpdateCheckOptions& options) {
    const Text path = settings_path(program_directory);
    for (const auto& [key, value] : {std::pair{kDeclinedDateKey, today_text(clock)},
                                     std::pair{kSiteKey, options.site_address}}) {
        const Done written = write_profile_string(path, kSection, key, value);
        if (!written) {
            desktop.message_box(
                failed_write_message("设置没有保存成功，下次启动时还会再问一次。", path,
                                     write_error_text(written.failure().system_code)),
                kSettingsFailedCaption, MessageButtons::ok, MessageIcon::error);
            return;
        }
    }
}

}  // namespace

bool update_check_due(const Text& program_directory, const Clock& clock) {
    const Text declined_on =
        read_profile_string(settings_path(program_directory), kSection, kDeclinedDateKey);
    if (declined_on == today_text(clock)) {
        log_line(LogCategory::update, "update check: skipped, the offer was declined today");
        return false;
    }
    return true;
}

ByteBlock fetch_update_page(const UpdateCheckOptions& options, const std::stop_token& stop) {
    TransferLimits limits = options.limits;
    limits.stop = stop;
    return http_request(options.update_page_address, 0, {}, nullptr, nullptr, nullptr, nullptr,
                        false, nullptr, std::nullopt, nullptr, limits);
}

void answer_update_page(ByteView body, const Text& program_directory, const Text& running_version,
                        Desktop& desktop, const Clock& clock, const UpdateCheckOptions& options) {
    const Text page = bytes_to_text(body);
    if (page.empty()) {
        log_line(LogCategory::update,
                 "update check: ended without a page (no answer, or stopped; orvanel.platform "
                 "says why)");
        return;
    }
    if (find_text_last(page, kMarker) == -1) {
        log_line(LogCategory::update, "update check: ended, the page is not the maker's");
        return;
    }
    if (find_text_last(page, running_version) != -1) {
        log_line(LogCategory::update, "update check: ended, this version is the newest");
        return;
    }
    log_line(LogCategory::update, "update check: a newer version is offered");

    const MessageAnswer answer =
        desktop.message_box(kOfferText, kInfoCaption, MessageButtons::ok_cancel, MessageIcon::none);
    if (answer == MessageAnswer::ok) {
        desktop.open_with_default_handler(options.site_address);
        return;
    }
    record_decline(program_directory, desktop, clock, options);
}

void check_for_update(const Text& program_directory, const Text& running_version, Desktop& desktop,
                      const Clock& clock, const UpdateCheckOptions& options) {
    if (update_check_due(program_directory, clock)) {
        answer_update_page(view_of(fetch_update_page(options)), program_directory, running_version,
                           desktop, clock, options);
    }
}
