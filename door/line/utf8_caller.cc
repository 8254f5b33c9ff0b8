#include "door/line/utf8_caller.h"

#include <cstdlib>

#include "door/cp437.h"
#include "door/text.h"

namespace door {
namespace {

constexpr char kEsc = '\x1b';
constexpr char kFormFeed = '\f';

// Controls a terminal acts on; the other C0 bytes show as the PC's glyphs.
bool PassesAsControl(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0A:
    case 0x0D:
    case 0x1B:
      return true;
    default:
      return false;
  }
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

Charset CallerCharset() {
  static const Charset charset = [] {
    const char* value = std::getenv("BFOLIO_CHARSET");
    if (value == nullptr) return Charset::kCp437;
    std::string name = Upper(value);
    return name == "UTF-8" || name == "UTF8" ? Charset::kUtf8 : Charset::kCp437;
  }();
  return charset;
}

std::string Utf8Encoder::Encode(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  for (char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (step_ != Step::kText && byte < 0x80) {
      out.push_back(c);
      if (step_ == Step::kEscape) {
        step_ = c == '[' ? Step::kSequence : Step::kText;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        step_ = Step::kText;  // the final byte of a control sequence
      }
      continue;
    }
    step_ = Step::kText;  // a byte from 0x80 up ends any sequence
    if (c == kEsc) {
      out.push_back(c);
      step_ = Step::kEscape;
    } else if (c == kFormFeed) {
      out.push_back(c);  // the door's clear screen adds ESC[2J ESC[H itself
    } else if (PassesAsControl(byte) || (byte >= 0x20 && byte < 0x7F)) {
      out.push_back(c);
    } else {
      AppendUtf8(&out, Cp437ToUnicode(byte));
    }
  }
  return out;
}

Utf8Decoder::Result Utf8Decoder::Feed(std::uint8_t byte, char* key) {
  if (needed_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      code_ = (code_ << 6) | (byte & 0x3F);
      ++length_;
      if (--needed_ == 0) return Finish(key);
      return Result::kNone;
    }
    needed_ = 0;  // cut short: the partial character is dropped
  }
  if (byte < 0x80) {
    *key = static_cast<char>(byte);
    return Result::kKey;
  }
  length_ = 1;
  if (byte >= 0xC2 && byte <= 0xDF) {
    code_ = byte & 0x1F;
    needed_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    code_ = byte & 0x0F;
    needed_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    code_ = byte & 0x07;
    needed_ = 3;
  }
  // A lone continuation byte, 0xC0, 0xC1 or 0xF5 up: dropped.
  return Result::kNone;
}

Utf8Decoder::Result Utf8Decoder::Finish(char* key) {
  const bool overlong = (length_ == 3 && code_ < 0x800) || (length_ == 4 && code_ < 0x10000);
  if (overlong || (code_ >= 0xD800 && code_ <= 0xDFFF) || code_ > 0x10FFFF) return Result::kNone;
  int byte = UnicodeToCp437(code_);
  // A glyph that stands for a control byte is not typed as that control.
  if (byte < 0x80 || code_ < 0xA0) return Result::kRefused;
  *key = static_cast<char>(byte);
  return Result::kKey;
}

}  // namespace door
