#include "update/check_for_update.h"

#include "platform/profile.h"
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

}  // namespace

bool update_check_due(const Text& program_directory, const Clock& clock) {
    const Text declined_on =
        read_profile_string(settings_path(program_directory), kSection, kDeclinedDateKey);
    return declined_on != today_text(clock);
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
    if (find_text_last(page, kMarker) == -1) {
        return;
    }
    if (find_text_last(page, running_version) != -1) {
        return;
    }

    const MessageAnswer answer =
        desktop.message_box(kOfferText, kInfoCaption, MessageButtons::ok_cancel, MessageIcon::none);
    if (answer == MessageAnswer::ok) {
        desktop.open_with_default_handler(options.site_address);
        return;
    }
    // Failed writes are not reported: the offer then simply comes back at the next start.
    write_profile_string(settings_path(program_directory), kSection, kDeclinedDateKey,
                         today_text(clock));
    write_profile_string(settings_path(program_directory), kSection, kSiteKey,
                         options.site_address);
}

void check_for_update(const Text& program_directory, const Text& running_version, Desktop& desktop,
                      const Clock& clock, const UpdateCheckOptions& options) {
    if (update_check_due(program_directory, clock)) {
        answer_update_page(view_of(fetch_update_page(options)), program_directory, running_version,
                           desktop, clock, options);
    }
}
