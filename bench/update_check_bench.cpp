// How long the start-up update check holds the program when the update page cannot be had:
// the server's port refuses connections, or a server takes the connection and never answers
// (what a black-holed route or a hung server looks like from here). For comparison, a server
// that answers at once. Everything runs against 127.0.0.1 with the check's own limits.
//
//   update_check_bench [rounds]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "loopback_server.h"
#include "support/temp_program_dir.h"
#include "text/date_time.h"
#include "update/check_for_update.h"
#include "update_desktop.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

const Text kCaption = "Orvanel表情制作软件D1.0——Tavrin软件出品";

void measure(const char* name, const std::string& page_address, int rounds) {
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        TempProgramDir directory;
        UpdateCheckOptions options;
        options.update_page_address = page_address;
        ScriptedDesktop desktop = update_desktop();
        const auto start = SteadyClock::now();
        check_for_update(directory.text(), kCaption, desktop, &current_date_time, options);
        seconds.push_back(std::chrono::duration<double>(SteadyClock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%-32s rounds %3d  min %8.4f s  median %8.4f s  max %8.4f s\n", name, rounds,
                seconds.front(), seconds[seconds.size() / 2], seconds.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::printf("limits: connect %lld ms, whole request %lld ms, body cap %zu bytes\n",
                static_cast<long long>(kConnectTimeout.count()),
                static_cast<long long>(kRequestTimeout.count()), kUpdatePageBodyLimit);

    LoopbackServer answering([](const httplib::Request&, httplib::Response& response) {
        response.set_content("<p>" + kCaption + "</p>", "text/html");
    });
    measure("page served at once", answering.address("/gx/orvanel.htm"), rounds * 10);

    RefusingPort refusing;
    measure("connection refused", refusing.address("/gx/orvanel.htm"), rounds * 10);

    SilentServer silent;
    measure("accepted, never answered", silent.address("/gx/orvanel.htm"), rounds);
    return 0;
}
