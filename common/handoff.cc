// Placeholder until the hand-off files land.
#include "common/handoff.h"

namespace bbs {

bool WriteTempBat(TempBat, std::string_view, std::string*) {
  return false;
}
bool WriteTemp1Bat(char, std::string*) {
  return false;
}
bool WriteActive(std::string_view, std::string*) {
  return false;
}
bool ReadActiveWord(std::string*, std::string*) {
  return false;
}
bool WriteEndDat(std::string*) {
  return false;
}
bool WriteTempDat(const UploadState&, std::string*) {
  return false;
}
bool ReadTempDat(UploadState*, std::string*) {
  return false;
}
void DeleteIfExists(std::string_view) {}
bool WriteLines(std::string_view, std::initializer_list<std::string_view>, std::string*) {
  return false;
}
std::string NumberLine(long value) {
  return " " + std::to_string(value) + " ";
}
bool QuitPathFiles(std::string*) {
  return false;
}

}  // namespace bbs
