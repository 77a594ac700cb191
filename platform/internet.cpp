#include "platform/internet.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/codepage.h"
#include "platform/curl_library.h"
#include "platform/log.h"
#include "platform/stoppable_transfer.h"

namespace {

// Redirect chains longer than this are loops in practice; a browser gives up at about as many.
constexpr long kMaxRedirects = 10;

// Handles exist only once libcurl is loaded, so their deleters always find it.
struct ShareDeleter {
    void operator()(CURLSH* share) const { curl()->curl_share_cleanup(share); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl()->curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl()->curl_slist_free_all(list); }
};
using ShareHandle = std::unique_ptr<CURLSH, ShareDeleter>;
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// libcurl reads an option's argument as the option's number says: a long below the object
// options, a curl_off_t for the *_LARGE ones, a pointer for the rest. Called through our own
// pointer, curl_easy_setopt gets no check of that, and an int or an enumerator passed where a
// long is read leaves the upper half of the value to chance. Here such a call does not compile.
template <typename Value>
constexpr bool is_argument_of(CURLoption option) {
    const int number = option;
    if (number < CURLOPTTYPE_OBJECTPOINT) {
        return std::is_same_v<Value, long>;
    }
    if (number >= CURLOPTTYPE_OFF_T && number < CURLOPTTYPE_BLOB) {
        return std::is_same_v<Value, curl_off_t>;
    }
    return std::is_pointer_v<Value> || std::is_null_pointer_v<Value>;
}

template <typename Value>
struct OptionTaking {
    // Implicit, so that the calls name the bare option; consteval, so that a mismatch stops
    // the build instead of a request.
    consteval OptionTaking(CURLoption option_taking_value) : option(option_taking_value) {
        if (!is_argument_of<Value>(option)) {
            throw "libcurl reads this option's argument as another type";
        }
    }
    CURLoption option;
};

template <typename Value>
bool set_option(CURL* easy, OptionTaking<std::type_identity_t<Value>> option, Value value) {
    return curl()->curl_easy_setopt(easy, option.option, value) == CURLE_OK;
}

bool is_line_break(char c) {
    return c == '\r' || c == '\n';
}

Text lower_ascii(Text text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// The path goes out as written; only bytes that cannot stand in a request line (controls,
// spaces, bytes of non-ASCII characters) are percent-encoded.
std::string request_path(const Text& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded = path.empty() || path.front() != '/' ? "/" : "";
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

// The entry of a proxy list for one scheme: "scheme=host:port" wins over a bare "host:port".
std::optional<std::string> proxy_for(const Text& proxy_list, bool secure) {
    const Text wanted = secure ? "https" : "http";
    std::optional<std::string> general;
    std::optional<std::string> specific;
    std::size_t at = 0;
    while (at < proxy_list.size()) {
        const std::size_t end = proxy_list.find_first_of(" ;", at);
        const Text entry = proxy_list.substr(at, end == Text::npos ? Text::npos : end - at);
        at = end == Text::npos ? proxy_list.size() : end + 1;
        if (entry.empty()) {
            continue;
        }
        const std::size_t equals = entry.find('=');
        if (equals == Text::npos) {
            general = general.value_or(entry);
        } else if (!specific && lower_ascii(entry.substr(0, equals)) == wanted &&
                   equals + 1 < entry.size()) {
            specific = entry.substr(equals + 1);
        }
    }
    std::optional<std::string> chosen = specific ? specific : general;
    if (chosen && chosen->find("://") == std::string::npos) {
        *chosen = "http://" + *chosen;
    }
    return chosen;
}

}  // namespace

namespace internet_detail {

struct Session {
    Text agent;
    InternetAccess access = InternetAccess::direct;
    Text proxy_list;
    TransferLimits limits;
    std::mutex share_mutex;
    ShareHandle cookie_share;
};

}  // namespace internet_detail

using internet_detail::Session;

namespace {

void lock_share(CURL*, curl_lock_data, curl_lock_access, void* mutex) {
    static_cast<std::mutex*>(mutex)->lock();
}
void unlock_share(CURL*, curl_lock_data, void* mutex) {
    static_cast<std::mutex*>(mutex)->unlock();
}

}  // namespace

// ---- internet handle

InternetHandle::InternetHandle(std::shared_ptr<Session> session) : session_(std::move(session)) {}
InternetHandle::~InternetHandle() = default;

std::unique_ptr<InternetHandle> InternetHandle::open(const Text& agent, InternetAccess access,
                                                     const Text& proxy_list,
                                                     const TransferLimits& limits) {
    const CurlFunctions* const api = curl();
    if (api == nullptr) {
        log_line(LogCategory::platform, "internet: " + curl_load_error());
        return nullptr;
    }
    auto session = std::make_shared<Session>();
    session->agent.reserve(agent.size());
    std::copy_if(agent.begin(), agent.end(), std::back_inserter(session->agent),
                 [](char c) { return !is_line_break(c); });
    session->access = access;
    session->proxy_list = proxy_list;
    session->limits = limits;
    session->cookie_share.reset(api->curl_share_init());
    CURLSH* share = session->cookie_share.get();
    if (share == nullptr ||
        api->curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lock_share) != CURLSHE_OK ||
        api->curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlock_share) != CURLSHE_OK ||
        api->curl_share_setopt(share, CURLSHOPT_USERDATA, &session->share_mutex) != CURLSHE_OK ||
        api->curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
        return nullptr;
    }
    return std::unique_ptr<InternetHandle>(new InternetHandle(std::move(session)));
}

// ---- request

struct InternetRequest::State {
    std::shared_ptr<Session> session;
    EasyHandle easy;
    HeaderList header_list;
    std::string url;
    Text verb;
    bool http_1_0 = false;
    RequestFlags flags;

    ByteBlock body;
    std::size_t read_at = 0;
    bool body_cut = false;

    bool got_status_line = false;
    std::vector<Text> header_lines;  // of the latest response only
};

namespace {

using State = InternetRequest::State;

}  // namespace

InternetRequest::InternetRequest(std::unique_ptr<State> state) : state_(std::move(state)) {}
InternetRequest::~InternetRequest() = default;

std::unique_ptr<InternetRequest> InternetRequest::open(const InternetConnection& connection,
                                                       const Text& verb, const Text& path,
                                                       const Text& version,
                                                       const RequestFlags& flags) {
    const CurlFunctions* const api = curl();
    if (verb.empty() || api == nullptr) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->easy.reset(api->curl_easy_init());
    if (!state->easy) {
        return nullptr;
    }
    state->session = connection.session();
    state->verb = verb;
    state->http_1_0 = version == "HTTP/1.0";
    state->flags = flags;
    const int port = connection.port() != 0 ? connection.port() : (flags.secure ? 443 : 80);
    state->url = std::string(flags.secure ? "https://" : "http://") +
                 utf8_from_text(connection.host()) + ":" + std::to_string(port) +
                 request_path(path);
    return std::unique_ptr<InternetRequest>(new InternetRequest(std::move(state)));
}

namespace {

std::size_t receive_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<State*>(user);
    const std::size_t length = size * count;
    const std::optional<std::size_t> cap = state.session->limits.max_body_bytes;
    if (cap && state.body.size() + length > *cap) {
        // Keep what fits and end the transfer: the rest is never read.
        state.body.insert(state.body.end(), data, data + (*cap - state.body.size()));
        state.body_cut = true;
        return 0;
    }
    state.body.insert(state.body.end(), data, data + length);
    return length;
}

std::size_t receive_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<State*>(user);
    const std::size_t length = size * count;
    Text line;
    line.reserve(length);
    std::copy_if(data, data + length, std::back_inserter(line),
                 [](char c) { return c != '\0' && !is_line_break(c); });
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or an interim 1xx): only the last one counts.
        state.header_lines.clear();
        state.got_status_line = true;
    }
    if (state.got_status_line && !line.empty()) {
        state.header_lines.push_back(std::move(line));
    }
    return length;
}

const char* redirect_protocols(const RequestFlags& flags) {
    if (flags.secure) {
        return "https";
    }
    return flags.ignore_redirect_to_https ? "http,https" : "http";
}

bool set_up_transfer(State& state, const Session& session) {
    CURL* easy = state.easy.get();
    const RequestFlags& flags = state.flags;
    bool ok = set_option(easy, CURLOPT_URL, state.url.c_str()) &&
              set_option(easy, CURLOPT_PATH_AS_IS, 1L) && set_option(easy, CURLOPT_NOSIGNAL, 1L) &&
              set_option(easy, CURLOPT_PROTOCOLS_STR, "http,https") &&
              set_option(easy, CURLOPT_HTTP_VERSION,
                         static_cast<long>(state.http_1_0 ? CURL_HTTP_VERSION_1_0
                                                          : CURL_HTTP_VERSION_1_1)) &&
              set_option(easy, CURLOPT_USERAGENT, session.agent.c_str()) &&
              set_option(easy, CURLOPT_FOLLOWLOCATION, flags.no_auto_redirect ? 0L : 1L) &&
              set_option(easy, CURLOPT_MAXREDIRS, kMaxRedirects) &&
              set_option(easy, CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols(flags)) &&
              set_option(easy, CURLOPT_WRITEFUNCTION, receive_body) &&
              set_option(easy, CURLOPT_WRITEDATA, &state) &&
              set_option(easy, CURLOPT_HEADERFUNCTION, receive_header) &&
              set_option(easy, CURLOPT_HEADERDATA, &state) &&
              set_option(easy, CURLOPT_HTTPHEADER, state.header_list.get());
    if (session.limits.connect_timeout.count() > 0) {
        ok = ok && set_option(easy, CURLOPT_CONNECTTIMEOUT_MS,
                              static_cast<long>(session.limits.connect_timeout.count()));
    }
    if (session.limits.total_timeout.count() > 0) {
        ok = ok && set_option(easy, CURLOPT_TIMEOUT_MS,
                              static_cast<long>(session.limits.total_timeout.count()));
    }

    // An empty proxy switches off the proxies of the environment too; an empty no-proxy list
    // keeps the environment from exempting hosts from the proxy given here.
    std::optional<std::string> proxy;
    if (session.access == InternetAccess::proxy) {
        proxy = proxy_for(session.proxy_list, flags.secure);
    }
    ok = ok && set_option(easy, CURLOPT_PROXY, proxy ? proxy->c_str() : "") &&
         set_option(easy, CURLOPT_NOPROXY, "");

    if (!flags.no_cookies) {
        // The cookie engine is switched on by an empty cookie file name; the store itself is
        // the internet handle's share, so it outlives this request.
        ok = ok && set_option(easy, CURLOPT_SHARE, session.cookie_share.get()) &&
             set_option(easy, CURLOPT_COOKIEFILE, "");
    }
    return ok;
}

bool set_up_body(CURL* easy, const Text& verb, ByteView body) {
    const auto size = static_cast<curl_off_t>(body.size());
    const auto* bytes = reinterpret_cast<const char*>(body.data());
    auto copy_body = [&] {
        return set_option(easy, CURLOPT_POSTFIELDSIZE_LARGE, size) &&
               set_option(easy, CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : bytes);
    };
    if (verb == "POST") {
        return set_option(easy, CURLOPT_POST, 1L) && copy_body();
    }
    if (verb == "GET" && body.empty()) {
        return set_option(easy, CURLOPT_HTTPGET, 1L);
    }
    if (verb == "HEAD") {
        return set_option(easy, CURLOPT_NOBODY, 1L);
    }
    return set_option(easy, CURLOPT_CUSTOMREQUEST, verb.c_str()) && (body.empty() || copy_body());
}

// Each CR LF separated line becomes one header; a lone CR or LF also ends a line, so a line can
// never smuggle a second header or a body into the request.
HeaderList header_list_of(const Text& headers, bool& ok) {
    HeaderList list;
    // No "Expect: 100-continue" round trip before a larger body.
    std::vector<Text> lines{"Expect:"};
    std::size_t at = 0;
    while (at <= headers.size()) {
        std::size_t end = at;
        while (end < headers.size() && !is_line_break(headers[end])) {
            ++end;
        }
        if (end > at) {
            lines.push_back(headers.substr(at, end - at));
        }
        at = end + 1;
    }
    for (const Text& line : lines) {
        curl_slist* longer = curl()->curl_slist_append(list.get(), line.c_str());
        if (longer == nullptr) {
            ok = false;
            return list;
        }
        list.release();
        list.reset(longer);
    }
    return list;
}

}  // namespace

bool InternetRequest::send(const Text& headers, ByteView body) {
    State& state = *state_;
    state.body.clear();
    state.read_at = 0;
    state.body_cut = false;
    state.got_status_line = false;
    state.header_lines.clear();

    bool ok = true;
    state.header_list = header_list_of(headers, ok);
    ok = ok && set_up_transfer(state, *state.session) &&
         set_up_body(state.easy.get(), state.verb, body);
    if (!ok) {
        log_line(LogCategory::platform, "internet: " + state.url + ": the request was not set up");
        return false;
    }
    const CURLcode result = perform_until_stopped(state.easy.get(), state.session->limits.stop);
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && state.body_cut)) {
        return true;
    }
    if (log_enabled(LogCategory::platform)) {
        log_line(LogCategory::platform,
                 "internet: " + state.url + ": " + curl()->curl_easy_strerror(result));
    }
    return false;
}

std::size_t InternetRequest::read(std::span<std::uint8_t> buffer) {
    State& state = *state_;
    const std::size_t count = std::min(buffer.size(), state.body.size() - state.read_at);
    std::copy_n(state.body.begin() + static_cast<std::ptrdiff_t>(state.read_at), count,
                buffer.begin());
    state.read_at += count;
    if (state.read_at == state.body.size()) {
        ByteBlock().swap(state.body);
        state.read_at = 0;
    }
    return count;
}

std::optional<Text> InternetRequest::raw_headers(std::size_t buffer_size) const {
    if (!state_->got_status_line) {
        return std::nullopt;
    }
    Text text;
    for (const Text& line : state_->header_lines) {
        text += line + "\r\n";
    }
    text += "\r\n";
    if (text.size() + 1 > buffer_size) {
        return std::nullopt;
    }
    return text;
}
