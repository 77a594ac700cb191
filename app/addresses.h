#pragma once
// Web addresses of the maker that the program opens in the browser.

// The maker's instant-messenger contact page, opened by the advert's chat button.
inline constexpr const char* contact_page_address =
    "http://www.tavrin.example/im/contact?uin=316482907";
