// Escaping, address links, screens as HTML, and the stylesheet and script
// every page shares.
#include "admin/html_text.h"

#include <cstring>

#include "common/bbs_address.h"
#include "door/cp437.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {
namespace {

// Works byte by byte, which cannot split a character: the five replaced are ASCII, and the bytes
// of a longer UTF-8 sequence are all 0x80 or above. One pass also keeps the & of a new reference
// from being escaped again. With both quotes replaced, the result fits inside an attribute value
// as well as in text.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

// The UTF-8 of every code page 437 glyph, escaped, made once; each in
// eight bytes (the longest, "&quot;", takes six), copied whole.
struct GlyphTable {
  // The bytes past size stay zero, so copying all eight reads nothing undefined; size tells how
  // many belong to the glyph. For '<' that is 4, for the full block 0xDB it is 3.
  struct Glyph {
    char bytes[8] = {};
    std::uint8_t size = 0;
  };
  Glyph text[256];
  GlyphTable() {
    for (int b = 0; b < 256; ++b) {
      std::string glyph;
      AppendEscaped(glyph, door::GlyphUtf8(static_cast<std::uint8_t>(b)));
      std::memcpy(text[b].bytes, glyph.data(), glyph.size());
      text[b].size = static_cast<std::uint8_t>(glyph.size());
    }
  }
};
// Built during static initialization, as kClasses is, so ScreenHtml must not be called from
// another file's static initializer, where the tables may still be empty.
const GlyphTable kGlyphs;

// Glyph 0 counts as a space. Only the three background bits matter, since a blank shows neither
// its foreground nor its blink: a space of 0x8F is dropped, one of 0x47 stays.
bool BlankOnBlack(const bbs::Cell& c) {
  return (c.glyph == ' ' || c.glyph == 0) && (c.attribute & 0x70) == 0;
}

// The opening tag of a run of cells, by attribute, made once.
struct ClassTable {
  std::string open[256];
  // The low four bits are the foreground, the next three the background and the top bit the blink:
  // 0x9C gives f12 b1 k. These names must agree with the rules in kSiteCss.
  ClassTable() {
    for (int a = 0; a < 256; ++a)
      open[a] = "<span class=\"f" + std::to_string(a & 15) + " b" + std::to_string((a >> 4) & 7) +
                ((a & 0x80) ? " k" : "") + "\">";
  }
};
const ClassTable kClasses;

void AppendClass(std::string& out, std::uint8_t attribute) {
  out += kClasses.open[attribute];
}

}  // namespace

// The reserved length is exact when nothing needs escaping; otherwise the string grows.
std::string Escaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendEscaped(out, utf8);
  return out;
}

// The order matters: controls are replaced while the text is still code page 437, where the
// conversion could turn them into glyphs, and escaping comes last so that no step after it can
// bring in markup.
std::string FieldHtml(std::string_view cp437) {
  return Escaped(door::Cp437ToUtf8(door::TrimText(door::VerbatimShown(cp437))));
}

// Gives "" for an empty address, escaped text for one that does not parse, and otherwise a link.
std::string AddressHtml(const bbs::BbsRecord& record) {
  const std::string text = bbs::AddressText(record);
  if (text.empty()) return "";
  const std::string shown = FieldHtml(text);
  bbs::InternetAddress a;
  std::string error;
  if (!bbs::ParseAddress(text, &a, &error)) return shown;
  std::string href = std::string(bbs::SchemeName(a.scheme)) + "://";
  // A colon in the host means an IPv6 address, which needs brackets in a URL to keep its colons
  // apart from the one before the port.
  href += a.host.find(':') != std::string::npos ? "[" + a.host + "]" : a.host;
  // Port 0 means that none was typed; it is left out and the caller's program uses its default.
  if (a.port != 0) href += ":" + std::to_string(a.port);
  return "<a href=\"" + Escaped(href) + "\">" + shown + "</a>";
}

std::string ScreenHtml(const std::vector<bbs::CellRow>& rows) {
  std::string out = "<pre class=\"screen\">";
  out.reserve(rows.size() * 256);
  for (const bbs::CellRow& row : rows) {
    // Trims from the right only, so blanks between drawn cells keep their columns. A row that is
    // blank throughout becomes a bare line break and still takes up its line.
    int end = static_cast<int>(row.size());
    while (end > 0 && BlankOnBlack(row[end - 1])) --end;
    // The loop has no step of its own: the inner loop moves col on by at least one, since the
    // first cell always matches its own attribute.
    for (int col = 0; col < end;) {
      const std::uint8_t attribute = row[col].attribute;
      AppendClass(out, attribute);
      // A run's glyphs are gathered here and appended at once.
      char run[512];
      std::size_t used = 0;
      for (; col < end && row[col].attribute == attribute; ++col) {
        // Empties the buffer once fewer than eight bytes are left, that is when used is above 504,
        // because the copy below writes eight whatever the glyph's size. The span stays open
        // across this.
        if (used + sizeof(GlyphTable::Glyph::bytes) > sizeof run) {
          out.append(run, used);
          used = 0;
        }
        const GlyphTable::Glyph& glyph = kGlyphs.text[row[col].glyph];
        // A copy of fixed size is cheap. Only used moves by the glyph's real size, so the surplus
        // bytes are overwritten by the next glyph or left out by the append.
        std::memcpy(run + used, glyph.bytes, sizeof glyph.bytes);
        used += glyph.size;
      }
      out.append(run, used);
      out += "</span>";
    }
    out += '\n';
  }
  out += "</pre>\n";
  return out;
}

// The f, b and k classes are those ClassTable writes, numbered in PC order, where 1 is blue and 4
// is red. Blinking makes the glyph transparent for half of each cycle and leaves its background,
// and it stops for readers who ask for reduced motion.
const std::string_view kSiteCss = R"(body { background: #111; color: #ddd; margin: 1em 2em;
  font-family: "DejaVu Sans", "Liberation Sans", sans-serif; }
a { color: #5cf; }
h1 { font-size: 1.5em; }
.download { float: right; border: 1px solid #555; padding: 0 1em; margin: 0 0 1em 1em; }
.download ul { padding-left: 1.2em; }
table { border-collapse: collapse; }
th, td { text-align: left; padding: 0.2em 0.6em; border-bottom: 1px solid #333;
  white-space: nowrap; }
th { background: #223; }
th button { all: inherit; cursor: pointer; padding: 0; }
th[aria-sort="ascending"] button::after { content: " \25b2"; }
th[aria-sort="descending"] button::after { content: " \25bc"; }
/* DejaVu Sans Mono (Debian's fonts-dejavu-core) has every box and block
   glyph; rows as high as its glyphs are, so that block art joins. */
.screen { font-family: "DejaVu Sans Mono", "Liberation Mono", monospace; font-size: 16px;
  line-height: 1.165; background: #000; color: #aaa; width: 80ch; padding: 0.5ch;
  margin: 1em 0; white-space: pre; overflow: hidden; }
.f0 { color: #000; } .f1 { color: #00a; } .f2 { color: #0a0; } .f3 { color: #0aa; }
.f4 { color: #a00; } .f5 { color: #a0a; } .f6 { color: #a50; } .f7 { color: #aaa; }
.f8 { color: #555; } .f9 { color: #55f; } .f10 { color: #5f5; } .f11 { color: #5ff; }
.f12 { color: #f55; } .f13 { color: #f5f; } .f14 { color: #ff5; } .f15 { color: #fff; }
.b0 { background: #000; } .b1 { background: #00a; } .b2 { background: #0a0; }
.b3 { background: #0aa; } .b4 { background: #a00; } .b5 { background: #a0a; }
.b6 { background: #a50; } .b7 { background: #aaa; }
.k { animation: blink 1.07s steps(1) infinite; }
@keyframes blink { 50% { color: transparent; } }
@media (prefers-reduced-motion: reduce) { .k { animation: none; } }
)";

// Sorts the table's rows by the column whose heading is pressed, again for
// the other way round; a cell's data-key, when it has one, sorts in place
// of its text. Rows move as they are, no markup is made.
const std::string_view kSortScript = R"('use strict';
document.querySelectorAll('table.sortable').forEach(function (table) {
  var heads = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(heads, function (th, column) {
    var button = document.createElement('button');
    button.type = 'button';
    while (th.firstChild) button.appendChild(th.firstChild);
    th.appendChild(button);
    button.addEventListener('click', function () {
      var up = th.getAttribute('aria-sort') !== 'ascending';
      Array.prototype.forEach.call(heads, function (h) { h.removeAttribute('aria-sort'); });
      th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
      var key = function (row) {
        var cell = row.cells[column];
        return cell.hasAttribute('data-key') ? cell.getAttribute('data-key') : cell.textContent;
      };
      var body = table.tBodies[0];
      var rows = Array.prototype.slice.call(body.rows);
      var order = new Intl.Collator(undefined, {numeric: true, sensitivity: 'base'});
      rows.sort(function (a, b) { return (up ? 1 : -1) * order.compare(key(a), key(b)); });
      var moved = document.createDocumentFragment();
      rows.forEach(function (row) { moved.appendChild(row); });
      body.appendChild(moved);
    });
  });
});
)";

}  // namespace admin
