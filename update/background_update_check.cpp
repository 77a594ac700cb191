#include "update/background_update_check.h"

BackgroundUpdateCheck::BackgroundUpdateCheck(Text program_directory, Text running_version,
                                             Desktop& desktop, Clock clock,
                                             UpdateCheckOptions options)
    : program_directory_(std::move(program_directory)),
      running_version_(std::move(running_version)),
      desktop_(desktop),
      clock_(std::move(clock)),
      options_(std::move(options)) {}

BackgroundUpdateCheck::~BackgroundUpdateCheck() = default;

void BackgroundUpdateCheck::start() {
    if (exchange_.joinable() || !update_check_due(program_directory_, clock_)) {
        return;
    }
    exchange_ = std::jthread([this](const std::stop_token& stop) {
        ByteBlock page = fetch_update_page(options_, stop);
        if (stop.stop_requested()) {
            return;
        }
        receiver_.post([this, page = std::move(page)] {
            answer_update_page(view_of(page), program_directory_, running_version_, desktop_,
                               clock_, options_);
        });
    });
}
