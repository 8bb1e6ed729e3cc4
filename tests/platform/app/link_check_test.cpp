// The links the game hands to the system: web, mail and the platform's store links, each well
// formed; every other scheme and every malformed or disguised link is refused, saying why.
#include "platform/app/link_check.h"

#include <gtest/gtest.h>

#include "platform/app/services.h"
#include "support/log_capture.h"

namespace tr {
namespace {

TEST(LinkCheck, AllowsOnlyWellFormedLinksOfSafeSchemes) {
  const struct {
    const char* url;
    const char* platform;
    const char* refusal;  // a part of the reason; "" when the link may be opened
  } cases[] = {
      // Handed off: browser, mail, this platform's store.
      {"https://example.org/tressrun", "Linux", ""},
      {"HTTP://Example.org:8080/a?b=c#d", "Linux", ""},
      {"https://user@example.org/", "Linux", ""},
      {"https://[2001:db8::1]:443/", "Linux", ""},
      {"https://例え.jp/パス", "Linux", ""},
      {"https://example.org/a%20b", "Linux", ""},
      {"mailto:team@example.org", "Linux", ""},
      {"mailto:a@example.org,b@example.org?subject=Hi%20there", "Linux", ""},
      {"appstream://org.example.Tressrun", "Linux", ""},
      {"market://details?id=org.example.tressrun", "Android", ""},
      {"itms-apps://apps.apple.com/app/id123", "iOS", ""},
      {"ms-windows-store://pdp/?productid=9NBLGGH", "Windows", ""},
      // Schemes that run, read or reach something here rather than hand off.
      {"file:///etc/passwd", "Linux", "scheme \"file:\""},
      {"javascript:alert(1)", "Linux", "scheme \"javascript:\""},
      {"JavaScript:alert(1)", "Linux", "scheme \"javascript:\""},
      {"data:text/html,<b>x</b>", "Linux", "percent-encoded"},
      {"data:text/html,x", "Linux", "scheme \"data:\""},
      {"ftp://example.org/", "Linux", "scheme \"ftp:\""},
      {"tel:+123456", "Linux", "scheme \"tel:\""},
      // Another platform's store is not this one's.
      {"market://details?id=x", "Linux", "scheme \"market:\""},
      {"appstream://org.example.Tressrun", "Emscripten", "scheme \"appstream:\""},
      // No scheme.
      {"", "Linux", "empty"},
      {"example.org/page", "Linux", "no scheme"},
      {"://example.org", "Linux", "no scheme"},
      {"1http://example.org", "Linux", "no scheme"},
      // No host where the scheme needs one, or no address.
      {"http://", "Linux", "no host"},
      {"http:///path", "Linux", "no host"},
      {"https:example.org", "Linux", "no host"},
      {"https://user@/", "Linux", "no host"},
      {"https://:80/", "Linux", "no host"},
      {"https://[]/", "Linux", "not a valid address"},
      {"https://[zz]/", "Linux", "not a valid address"},
      {"https://example.org:http/", "Linux", "port"},
      {"https://example.org:/", "Linux", "port"},
      {"appstream:", "Linux", "no host"},
      {"mailto:", "Linux", "no address"},
      {"mailto:?subject=x", "Linux", "no address"},
      {"mailto:nobody", "Linux", "no valid address"},
      {"mailto:@example.org", "Linux", "no valid address"},
      {"mailto:a@", "Linux", "no valid address"},
      {"mailto:a@example.org,", "Linux", "no valid address"},
      // Spaces, control and bidirectional characters, even where a browser would cope.
      {"https://example.org/a b", "Linux", "space"},
      {" https://example.org/", "Linux", "space"},
      {"https://example.org/\xC2\xA0", "Linux", "space"},  // U+00A0
      {"https://example.org/\tx", "Linux", "control"},
      {"https://example.org/\r\nSet-Cookie:x", "Linux", "control"},
      {"https://example.org/\x7F", "Linux", "control"},
      {"https://example.org/\xC2\x85", "Linux", "control"},                   // U+0085
      {"https://example.org/\xE2\x80\xAEgpj.exe", "Linux", "bidirectional"},  // U+202E
      {"https://example.org/\xE2\x81\xA6x", "Linux", "bidirectional"},        // U+2066
      {"https://example.org/\xE2\x80\x8F", "Linux", "bidirectional"},         // U+200F
      // Not UTF-8: a lone continuation byte, an overlong slash, a cut sequence, a surrogate.
      {"https://example.org/\x80", "Linux", "UTF-8"},
      {"https://example.org/\xC0\xAF", "Linux", "UTF-8"},
      {"https://example.org/\xE2\x80", "Linux", "UTF-8"},
      {"https://example.org/\xED\xA0\x80", "Linux", "UTF-8"},
      // Outside the URL syntax unless encoded.
      {"https://example.org/<script>", "Linux", "percent-encoded"},
      {"https://example.org/\"x\"", "Linux", "percent-encoded"},
      {"https://example.org\\@evil.example/", "Linux", "percent-encoded"},
      {"https://example.org/%", "Linux", "% without"},
      {"https://example.org/%zz", "Linux", "% without"},
  };
  for (const auto& c : cases) {
    const std::string why = link_refusal(c.url, store_link_schemes(c.platform));
    if (*c.refusal == '\0')
      EXPECT_EQ(why, "") << c.url << " on " << c.platform;
    else
      EXPECT_NE(why.find(c.refusal), std::string::npos)
          << c.url << " on " << c.platform << ": \"" << why << "\"";
  }
  EXPECT_EQ(link_refusal("https://example.org/" + std::string(2028, 'a'), {}), "");
  EXPECT_NE(link_refusal("https://example.org/" + std::string(2029, 'a'), {}), "");
}

// The services open what the check allows, on the running platform, and log every refusal.
TEST(LinkCheck, OpenUrlOpensOnlyWhatTheCheckAllows) {
  struct Platform : AppServices {
    std::string platform_name() const override { return "Android"; }
    bool launch_url(const std::string& url) override {
      launched.push_back(url);
      return true;
    }
    std::vector<std::string> launched;
  } services;
  test::LogCapture log;
  EXPECT_TRUE(services.open_url("market://details?id=org.example.tressrun"));
  EXPECT_TRUE(services.open_url("mailto:team@example.org"));
  EXPECT_FALSE(services.open_url("appstream://org.example.Tressrun"));
  EXPECT_FALSE(services.open_url("https://example.org/\xE2\x80\xAEgpj.exe"));
  EXPECT_EQ(services.launched, (std::vector<std::string>{"market://details?id=org.example.tressrun",
                                                         "mailto:team@example.org"}));
  ASSERT_EQ(log.warnings.size(), 2u);
  EXPECT_NE(log.warnings[0].find("\"appstream://org.example.Tressrun\": its scheme"),
            std::string::npos)
      << log.warnings[0];
  // The log shows no character that could disguise the line.
  EXPECT_NE(log.warnings[1].find("\"https://example.org/???gpj.exe\": it holds a bidirectional"),
            std::string::npos)
      << log.warnings[1];
}

}  // namespace
}  // namespace tr
