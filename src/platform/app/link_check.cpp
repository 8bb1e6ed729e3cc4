/*
 * Decides whether a link may be handed to a browser, mail program or app store, and gives the
 * reason as text when it may not; an empty string means it passed. `link_refusal` checks size and
 * characters over the whole link first, then reads the scheme, which picks the host check or the
 * mail address check for the rest. The work is on the text alone: nothing is percent-decoded or
 * looked up.
 */
#include "platform/app/link_check.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tr {

namespace {

// Counted in bytes, not characters; exactly 2048 still passes. The refusal text in `link_refusal`
// repeats the number, so change both together.
constexpr size_t kMaxLinkBytes = 2048;

// Plain ASCII ranges, so the answer doesn't depend on the locale, and a negative `char` is simply
// no letter.
bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The next code point of `text` from `i` (advanced past it), or nothing if it is not UTF-8.
std::optional<std::uint32_t> next_code_point(std::string_view text, size_t& i) {
  // Unsigned, so that bytes from 0x80 up compare correctly where `char` is signed. The caller must
  // pass `i` below `text.size()`.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  std::uint32_t cp = lead;
  // The lead byte gives the number of bytes to follow and the top bits of the code point. E2 82 AC
  // starts with 0x02, becomes 0x82 after the second byte and 0x20AC after the third. Leads 0x80 to
  // 0xC1 and those above 0xF4 can't start a valid sequence.
  if (lead < 0x80) {
    extra = 0;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // `i + extra` is the index of the sequence's last byte; a sequence cut off by the end of the
  // text is refused before it is read.
  if (i + static_cast<size_t>(extra) >= text.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // `kLeast` is indexed by the number of extra bytes: E0 80 AF decodes to 0x2F, below the 0x800 a
  // three-byte form must reach, and is refused.
  if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

bool is_control(std::uint32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Takes in the no-break space and the zero-width U+200B and U+FEFF, which a reader can't tell or
// see. Tabs and line breaks are caught earlier by `is_control`.
bool is_space(std::uint32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000 ||
         cp == 0xFEFF;
}

// Marks that reorder the text around them, so that a link can read as another one.
bool is_bidi_control(std::uint32_t cp) {
  return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// The characters outside the URL syntax, which a link carries only percent-encoded.
bool must_be_encoded(std::uint32_t cp) {
  // The range test must come first: the cast keeps only the low byte, so U+013C would otherwise
  // pass for "<" (0x3C).
  return cp < 0x80 &&
         std::string_view("\"<>\\^`{|}").find(static_cast<char>(cp)) != std::string_view::npos;
}

std::string character_refusal(std::string_view url) {
  for (size_t i = 0; i < url.size();) {
    const size_t at = i;
    const std::optional<std::uint32_t> cp = next_code_point(url, i);
    if (!cp) return "it is not valid UTF-8";
    if (is_control(*cp)) return "it holds a control character";
    if (is_space(*cp)) return "it holds a space";
    if (is_bidi_control(*cp)) return "it holds a bidirectional control character";
    if (must_be_encoded(*cp)) return "it holds a character that must be percent-encoded";
    // `at` is the % itself, as `i` has already moved on. In "a%2" the second digit would be at
    // index 3, past the end, so the link is refused.
    if (*cp == '%' && !(at + 2 < url.size() && is_hex(url[at + 1]) && is_hex(url[at + 2])))
      return "it holds a % without two hex digits";
  }
  return {};
}

// "//[user@]host[:port]" at the start of `rest`, with a host.
std::string authority_refusal(std::string_view rest) {
  if (rest.substr(0, 2) != "//") return "it has no host";
  // Ends at the first "/", "?" or "#", or at the end of the text: "//me@host:80/x" gives
  // "me@host:80".
  std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // The user part goes before the port is sought, so the colon in "a:b@host" isn't taken for the
  // port's. The last "@" counts, so what follows it is the host.
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // Brackets keep an address's own colons apart from the port's: "[::1]:8080" gives host "::1" and
  // port ":8080". A `close` of 1 is the empty "[]".
  if (authority.substr(0, 1) == "[") {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1) return "its host is not a valid address";
    host = authority.substr(1, close - 1);
    if (!std::all_of(host.begin(), host.end(),
                     [](char c) { return is_hex(c) || c == ':' || c == '.'; }))
      return "its host is not a valid address";
    port = authority.substr(close + 1);
    if (!port.empty() && port[0] != ':') return "its host is not a valid address";
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon);
  }
  if (host.empty()) return "it has no host";
  if (host.find_first_of("[]") != std::string_view::npos) return "its host is not a valid name";
  // `port` still has its colon here, which tells "host" (no port, accepted) from "host:" (an empty
  // port, refused). One to five digits may follow.
  if (!port.empty()) {
    port.remove_prefix(1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), is_digit))
      return "its port is not a number";
  }
  return {};
}

// One or more "local@domain" before any "?".
std::string address_refusal(std::string_view rest) {
  std::string_view to = rest.substr(0, rest.find('?'));
  if (to.empty()) return "it names no address";
  while (true) {
    const size_t comma = to.find(',');
    const std::string_view address = to.substr(0, comma);
    const size_t at = address.find('@');
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos || address.find('/') == 0)
      return "it names no valid address";
    if (comma == std::string_view::npos) return {};
    // After a trailing comma `to` is empty, so the next pass finds no "@" and refuses the link.
    to.remove_prefix(comma + 1);
  }
}

}  // namespace

// Names are matched exactly; another platform gets an empty list, leaving only web and mail links.
// Entries must be lower case, because `link_refusal` lowers the link's scheme before comparing.
std::vector<std::string> store_link_schemes(const std::string& platform_name) {
  if (platform_name == "Android") return {"market"};
  if (platform_name == "iOS") return {"itms-apps"};
  if (platform_name == "Mac OS X") return {"macappstore"};
  if (platform_name == "Windows") return {"ms-windows-store"};
  if (platform_name == "Linux") return {"appstream"};
  return {};
}

std::string link_refusal(std::string_view url, const std::vector<std::string>& store_schemes) {
  if (url.empty()) return "it is empty";
  if (url.size() > kMaxLinkBytes) return "it is longer than 2048 bytes";
  if (std::string why = character_refusal(url); !why.empty()) return why;

  // The first colon ends the scheme, so "localhost:80" is read as having the scheme "localhost"
  // and is refused at the end for it.
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !is_alpha(url[0])) return "it has no scheme";
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return "it has no scheme";
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return address_refusal(rest);
  const bool store =
      std::find(store_schemes.begin(), store_schemes.end(), scheme) != store_schemes.end();
  if (scheme == "http" || scheme == "https" || store) return authority_refusal(rest);
  return "its scheme \"" + scheme + ":\" does not hand off to a browser, mail or the app store";
}

}  // namespace tr
