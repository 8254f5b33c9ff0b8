#include "admin/field_text.h"

#include <gtest/gtest.h>

#include <string>

namespace admin {
namespace {

// Text of every length at every place in fields of every width the record
// has, with a zero byte after it or none, and blanks or other bytes around:
// the words' edges fall everywhere.
TEST(FieldText, FindsTheTextWhereverItLiesInTheField) {
  for (std::size_t width : {7u, 8u, 14u, 17u, 19u, 20u, 30u, 40u, 77u}) {
    for (std::size_t at = 0; at < width; ++at) {
      for (std::size_t length = 1; at + length <= width; ++length) {
        for (const char after : {' ', '\0'}) {
          std::string field(width + 16, '#');  // bytes past the field are no part of it
          field.replace(0, width, width, ' ');
          for (std::size_t k = 0; k < length; ++k) field[at + k] = k % 3 == 1 ? ' ' : 'a' + k % 26;
          field[at + length - 1] = 'z';
          field[at] = 'a';
          if (at + length < width) field[at + length] = after;
          if (after == '\0' && at + length + 1 < width) field[at + length + 1] = 'x';
          const std::string_view got = FieldText(field.data(), width);
          EXPECT_EQ(got, std::string_view(field.data() + at, length))
              << "width " << width << " at " << at << " length " << length;
        }
      }
    }
    EXPECT_EQ(FieldText(std::string(width, ' ').data(), width), "");
    EXPECT_EQ(FieldText(std::string(width, '\0').data(), width), "");
  }
}

TEST(FieldText, TellsPrintableAsciiFromEverythingElseAtEveryPlace) {
  for (std::size_t length : {1u, 7u, 8u, 9u, 16u, 23u}) {
    const std::string plain(length, 'q');
    EXPECT_TRUE(PrintableAsciiWithout(plain, ',', '"'));
    for (std::size_t at = 0; at < length; ++at) {
      for (int byte : {0, 9, 13, 31, int{','}, int{'"'}, 127, 128, 200, 255}) {
        std::string text = plain;
        text[at] = static_cast<char>(byte);
        EXPECT_FALSE(PrintableAsciiWithout(text, ',', '"')) << byte << " at " << at;
      }
      for (int byte : {int{' '}, int{'!'}, int{'~'}, int{'\\'}, int{'\''}}) {
        std::string text = plain;
        text[at] = static_cast<char>(byte);
        EXPECT_TRUE(PrintableAsciiWithout(text, ',', '"')) << byte << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace admin
