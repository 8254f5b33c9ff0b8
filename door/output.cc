// Placeholder until the output code lands: writes text to the local screen only.
#include "door/output.h"

#include "door/local_screen.h"

namespace door {

void PrintLine(std::string_view text, int, int newLines, int) {
  Screen().Write(text);
  NewLines(newLines);
}
void PrintText(std::string_view text, int newLines) {
  Screen().Write(text);
  NewLines(newLines);
}
void PrintVerbatim(std::string_view text, int newLines, int) {
  Screen().Write(text);
  NewLines(newLines);
}
void NewLines(int count) {
  for (int i = 0; i < count; ++i) Screen().Write("\r\n");
}
void CenterText(std::string_view) {}
void CenterVerbatim(std::string_view) {}
void ClearScreen() {}
void ShowFile(const std::string&, int, int, int) {}
void SetColour(int, int) {}
std::string AnsiColour(int, int) {
  return "";
}
int VisibleLength(std::string_view text) {
  return static_cast<int>(text.size());
}
std::string ExpandMacro(std::string_view) {
  return "";
}
std::string NameCase(std::string_view name) {
  return std::string(name);
}
void Bell() {}
void MorePrompt() {}
void PressAnyKeyPrompt() {}
void SendToCaller(std::string_view) {}

}  // namespace door
