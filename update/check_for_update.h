#pragma once
// The start-up check for a newer version: fetch the maker's update page unless the user declined
// the offer earlier today, and offer the maker's site when the page no longer carries the running
// version's caption.

#include <cstddef>
#include <stop_token>

#include "platform/desktop.h"
#include "text/date_time.h"
#include "update/http_request.h"

inline constexpr const char* update_page_address = "http://www.tavrin.example/gx/orvanel.htm";
inline constexpr const char* site_address = "http://www.tavrin.example/";

inline constexpr const char* kSettingsFailedCaption = "设置保存失败";

// The update page only has to be searched for two short texts; a portal or a broken server that
// streams without end must not fill the memory.
inline constexpr std::size_t kUpdatePageBodyLimit = 1024 * 1024;

struct UpdateCheckOptions {
    Text update_page_address = ::update_page_address;
    Text site_address = ::site_address;
    TransferLimits limits{kConnectTimeout, kRequestTimeout, kUpdatePageBodyLimit, {}};
};

// The check's three steps, so that the network can be waited for away from the GUI thread.
// Whether the user has not declined the offer today (reads "更新.ini").
bool update_check_due(const Text& program_directory, const Clock& clock);
// The update page's body; empty when it could not be had, or when `stop` was asked to stop
// before it had arrived (which ends the exchange at once). Any thread.
ByteBlock fetch_update_page(const UpdateCheckOptions& options, const std::stop_token& stop = {});
// Offers the site when `body` is the maker's page without the running version's caption, and
// records a decline in "更新.ini"; a decline that cannot be written is told in a box.
void answer_update_page(ByteView body, const Text& program_directory, const Text& running_version,
                        Desktop& desktop, const Clock& clock, const UpdateCheckOptions& options);

// The three in a row on the calling thread.
// Reads and writes "更新.ini" in the program directory; the offer goes through `desktop`.
// `running_version` is the text a page that knows this version carries: the main window's
// caption. `clock` says which day it is, so the day a decline counts for is the program's day,
// the same its other handlers see; it must not be empty.
void check_for_update(const Text& program_directory, const Text& running_version, Desktop& desktop,
                      const Clock& clock, const UpdateCheckOptions& options = {});
