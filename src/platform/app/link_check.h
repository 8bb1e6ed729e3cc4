// Which links the game may hand to the system to open. Only schemes that pass the link on to a
// browser, a mail program or the platform's app store, and only well-formed ones: a link is
// outside input (a scene's text), and the system opens whatever it is given. Called by
// AppServices::open_url before any back-end sees the link.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tr {

// The app-store schemes a platform opens, by its name as AppServices::platform_name gives it
// ("Android": market, "Linux": appstream, ...); none for a browser, which opens stores' https
// pages.
std::vector<std::string> store_link_schemes(const std::string& platform_name);

// Empty when `url` may be opened; otherwise why not, in a few words. Allowed: http and https
// with a host, mailto with an address, and the given store schemes with a host. Refused too:
// spaces, control and bidirectional characters, invalid UTF-8, characters a URL must
// percent-encode, a % without two hex digits, and more than 2048 bytes.
std::string link_refusal(std::string_view url, const std::vector<std::string>& store_schemes);

}  // namespace tr
