/*
 * Checks the JSON reader and writer against each other and against fixed texts: round trips, the
 * wording and position of errors, and the lookup and replacement of members.
 */
#include "common/json.h"

#include <gtest/gtest.h>

namespace bbs::json {
namespace {

TEST(Json, WritesBackWhatItReadsInTheSameBytes) {
  for (const char* text : {
           R"({"name":"Star","n":-1.5e3,"ok":true,"no":false,"x":null})",
           R"({"service":[{"protocol":"telnet","port":23}],"empty":{},"list":[]})",
           R"(["a\"b\\c\u0001",[[]],"caf\u00e9 \u00e9"])",
       }) {
    Value v;
    std::string error;
    ASSERT_TRUE(Parse(text, &v, &error)) << text << ": " << error;
    Value again;
    ASSERT_TRUE(Parse(Write(v), &again, &error)) << Write(v);
    EXPECT_EQ(Write(again), Write(v));
  }
  Value v;
  std::string error;
  ASSERT_TRUE(Parse(" { \"a\" : [ 1 , \"\\u00e9\\ud83d\\ude00\\n\" ] } ", &v, &error));
  EXPECT_EQ(Write(v), "{\"a\":[1,\"\xC3\xA9\xF0\x9F\x98\x80\\u000a\"]}");
  EXPECT_EQ(v.Find("a")->items[1].text, "\xC3\xA9\xF0\x9F\x98\x80\n");
}

TEST(Json, NamesWhatIsWrongAndWhere) {
  // Positions count from 1 and come after skipped blanks: in {"a" 1} the byte named is 6, the
  // digit.
  struct Case {
    std::string text, error;
  } cases[] = {
      {"", "expected a value at byte 1"},
      {"{\"a\" 1}", "expected ':' at byte 6"},
      {"{\"a\":1 \"b\":2}", "expected ',' or '}' at byte 8"},
      {"[1,2", "expected ',' or ']' at byte 5"},
      {"{1:2}", "expected a key at byte 2"},
      {"\"abc", "a string without its closing quote at byte 5"},
      {"\"\\x\"", "a bad escape in a string at byte 4"},
      {"\"\\ud800x\"", "half a surrogate pair at byte 8"},
      {"{} x", "text after the value at byte 4"},
      {std::string(70, '[') + std::string(70, ']'), "nested too deep at byte 66"},
  };
  for (const Case& c : cases) {
    Value v;
    std::string error;
    EXPECT_FALSE(Parse(c.text, &v, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Json, SetReplacesAMemberInPlace) {
  Value v = Value::Object();
  v.Set("a", Value::Number(1));
  v.Set("b", Value::String("x"));
  v.Set("a", Value::Number(2));
  EXPECT_EQ(Write(v), R"({"a":2,"b":"x"})");
  EXPECT_EQ(v.StringAt("b"), "x");
  // A number is no string, so its literal is not returned.
  EXPECT_EQ(v.StringAt("a"), "");
  EXPECT_EQ(v.Find("c"), nullptr);
}

}  // namespace
}  // namespace bbs::json
