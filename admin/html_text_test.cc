/*
 * Checks that board data turned into HTML can add no markup of its own, by comparing fields,
 * address links and screens with the exact text expected. The screens are either built cell by
 * cell with Rows, which fixes every attribute, or come from advertisement bytes through
 * bbs::AdvertRows.
 */
#include "admin/html_text.h"

#include <gtest/gtest.h>

#include <regex>

#include "common/bbs_address.h"

namespace admin {
namespace {

bbs::BbsRecord WithAddress(const char* address) {
  bbs::BbsRecord r;
  r.Clear();
  bbs::SetAddress(r, address);
  return r;
}

TEST(FieldHtml, NoTypedTextBecomesMarkup) {
  struct Case {
    const char* typed;
    const char* html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\"onmouseover=alert(1) x=\"", "&quot;onmouseover=alert(1) x=&quot;"},
      {"O'Brien & Co  ", "O&#39;Brien &amp; Co"},
      {"\x1b[2J\xDB\xB0 Pit", "?[2J\u2588\u2591 Pit"},  // controls as the door shows them
  };
  for (const Case& c : cases) EXPECT_EQ(FieldHtml(c.typed), c.html) << c.typed;
}

// An address with another scheme, or with a quote in it, does not parse and comes out as escaped
// text without a link. A bare host name is linked as telnet and gets no port.
TEST(AddressHtml, LinksOnlyTheThreeSchemesOfAnAddressThatParses) {
  struct Case {
    const char* address;
    const char* html;
  } cases[] = {
      {"bbs.example.net", "<a href=\"telnet://bbs.example.net\">bbs.example.net</a>"},
      {"telnet://bbs.example.net:2323",
       "<a href=\"telnet://bbs.example.net:2323\">telnet://bbs.example.net:2323</a>"},
      {"SSH://Host.Example:22", "<a href=\"ssh://Host.Example:22\">SSH://Host.Example:22</a>"},
      {"rlogin://[2001:db8::1]", "<a href=\"rlogin://[2001:db8::1]\">rlogin://[2001:db8::1]</a>"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"http://evil.example/\"><b>", "http://evil.example/&quot;&gt;&lt;b&gt;"},
      {"bbs.example.net\" onclick=\"x", "bbs.example.net&quot; onclick=&quot;x"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AddressHtml(WithAddress(c.address)), c.html) << c.address;
}

// The cells given fill the start of a row and the rest keep their default, which the tests count
// on being blank on black. A list must not be longer than a row.
std::vector<bbs::CellRow> Rows(std::initializer_list<std::vector<bbs::Cell>> rows) {
  std::vector<bbs::CellRow> out;
  for (const auto& cells : rows) {
    bbs::CellRow row;
    std::copy(cells.begin(), cells.end(), row.begin());
    out.push_back(row);
  }
  return out;
}

TEST(ScreenHtml, RunsOfOneAttributeGlyphsAsUnicodeAndNoTrailingBlanks) {
  const auto rows = Rows({
      {{'A', 0x1E}, {'<', 0x1E}, {'&', 0x9C}, {0xDB, 0x07}, {0x01, 0x07}, {' ', 0x47}},
      {},
      {{' ', 0x70}},
  });
  // 0x1E is foreground 14 on background 1, and the top bit of 0x9C adds the blink. The spaces of
  // 0x47 and 0x70 stay because their background is not black, and the empty row keeps its line.
  EXPECT_EQ(ScreenHtml(rows),
            "<pre class=\"screen\">"
            "<span class=\"f14 b1\">A&lt;</span><span class=\"f12 b1 k\">&amp;</span>"
            "<span class=\"f7 b0\">\u2588\u263a</span><span class=\"f7 b4\"> </span>\n"
            "\n"
            "<span class=\"f0 b7\"> </span>\n"
            "</pre>\n");
}

// Whatever a screen holds, the HTML made of it has no tag but the screen's
// own spans.
TEST(ScreenHtml, AHostileScreenAddsNoMarkup) {
  const std::string hostile =
      "<script>alert(1)</script><img src=x onerror=alert(1)>\r\n"
      "\x1b]8;;javascript:alert(1)\x1b\\link\x1b]8;;\x1b\\ \x1b[31m\"'&#60;\r\n"
      "\x1bP<iframe>\x1b\\\x00\x7f\x1b[?1049h</pre><a href=\"javascript:x\">";
  const std::string html = ScreenHtml(bbs::AdvertRows(hostile));
  // Text from the screen has its angle brackets escaped, so whatever this matches must be a tag
  // ScreenHtml wrote itself.
  const std::regex tag("<[^>]*>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator();
       ++it) {
    const std::string t = it->str();
    EXPECT_TRUE(t == "<pre class=\"screen\">" || t == "</pre>" || t == "</span>" ||
                std::regex_match(t, std::regex("<span class=\"f[0-9]+ b[0-7]( k)?\">")))
        << t;
  }
  // The text must be shown, not dropped. A typed &#60; has its & escaped, so a browser prints
  // those characters instead of turning them into a bracket.
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(html.find("&quot;&#39;&amp;#60;"), std::string::npos);
}

}  // namespace
}  // namespace admin
