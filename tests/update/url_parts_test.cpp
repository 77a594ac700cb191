#include "update/url_parts.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* name;
    Text url;
    Text host;
    Text host_with_port;
    int port;
    Text path;
    friend void PrintTo(const AddressCase& row, std::ostream* out) { *out << row.name; }
};

class AddressParts : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressParts, HostPortAndPath) {
    const AddressCase& row = GetParam();
    const Text url = row.url;
    EXPECT_EQ(url_host(row.url), row.host);
    EXPECT_EQ(url_host(row.url, false, true), row.host_with_port);
    EXPECT_EQ(url_port(row.url), row.port);
    EXPECT_EQ(url_path(row.url), row.path);
    EXPECT_EQ(row.url, url);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AddressParts,
    testing::Values(
        AddressCase{"plain_http", "http://example.com/news/page.htm", "example.com", "example.com",
                    80, "/news/page.htm"},
        AddressCase{"https_with_port_and_query", "https://www.example.com:8443/a/b?x=1",
                    "www.example.com", "www.example.com:8443", 8443, "/a/b?x=1"},
        AddressCase{"capitals_kept_in_path_only", "HTTP://Example.COM/Dir/File", "example.com",
                    "example.com", 80, "/Dir/File"},
        AddressCase{"capital_https_scheme", "HTTPS://Example.com/x", "example.com", "example.com",
                    443, "/x"},
        AddressCase{"address_without_path", "https://192.0.2.1", "192.0.2.1", "192.0.2.1", 443,
                    "/"},
        AddressCase{"no_scheme", "example.com/x", "example.com", "example.com", 80, "/x"},
        AddressCase{"query_without_slash_stays_in_host", "http://example.com?x=1",
                    "example.com?x=1", "example.com?x=1", 80, "/"},
        AddressCase{"http_later_in_address_counts_as_scheme", "example.com/?u=http://example.org/",
                    "example.org", "example.org", 80, "/"},
        AddressCase{"port_not_a_number", "http://example.com:abc/", "example.com",
                    "example.com:abc", 0, "/"},
        AddressCase{"empty_address", "", "", "", 80, "/"},
        AddressCase{"loopback_with_port", "http://127.0.0.1:8080/gx/orvanel.htm", "127.0.0.1",
                    "127.0.0.1:8080", 8080, "/gx/orvanel.htm"}),
    RowName());

struct HostFormCase {
    const char* name;
    Text url;
    bool root_domain_only;
    bool keep_port;
    std::optional<int> extra_levels;
    Text expected;
    friend void PrintTo(const HostFormCase& row, std::ostream* out) { *out << row.name; }
};

class HostForms : public testing::TestWithParam<HostFormCase> {};

TEST_P(HostForms, Host) {
    const HostFormCase& row = GetParam();
    EXPECT_EQ(url_host(row.url, row.root_domain_only, row.keep_port, row.extra_levels),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostForms,
    testing::Values(
        HostFormCase{"root_domain", "https://www.example.com:8443/a", true, false, std::nullopt,
                     "example.com"},
        HostFormCase{"root_domain_keeps_port", "http://a.b.example.com:8080/", true, true,
                     std::nullopt, "example.com:8080"},
        HostFormCase{"root_domain_of_address", "https://192.0.2.1", true, false, std::nullopt,
                     "2.1"},
        HostFormCase{"root_domain_without_dot", "http://localhost/", true, false, std::nullopt,
                     "localhost"},
        HostFormCase{"levels_0", "http://a.b.example.com/x", false, false, 0, "example.com"},
        HostFormCase{"levels_0_root", "http://a.b.example.com/x", true, false, 0, "com"},
        HostFormCase{"levels_1", "http://a.b.example.com/x", false, false, 1, "b.example.com"},
        HostFormCase{"levels_1_root", "http://a.b.example.com/x", true, false, 1, "example.com"},
        HostFormCase{"levels_2_whole_host", "http://a.b.example.com/x", false, false, 2,
                     "a.b.example.com"},
        HostFormCase{"levels_2_root", "http://a.b.example.com/x", true, false, 2, "b.example.com"},
        HostFormCase{"levels_many", "a.b.example.com", false, false, 9, "a.b.example.com"},
        HostFormCase{"levels_negative_as_0", "https://A.B.Example.com", false, false, -3,
                     "example.com"},
        HostFormCase{"levels_port_cut", "https://www.example.com:8443/", false, false, 0,
                     "example.com"},
        HostFormCase{"levels_port_kept", "https://www.example.com:8443/", false, true, 0,
                     "example.com:8443"},
        HostFormCase{"levels_host_without_dot", "http://localhost/", false, false, 0, "localhost"},
        HostFormCase{"levels_host_without_dot_root", "http://localhost/", true, false, 0,
                     "localhost"}),
    RowName());

}  // namespace
