// Short list pages. The counter is raised before each line and restarts
// at 1, so the first page holds twelve boards and every later page eleven.
#include "main/short_list.h"

#include <cstdio>
#include <memory>
#include <string>

#include "door/dos_name.h"
#include "main/failure_policy.h"
#include "main/list_export.h"
#include "main/notices.h"
#include "main/page_header.h"
#include "main/run_state.h"

namespace bfmain {
namespace {

using enum door::Colour;

constexpr int kLastCounter = 12;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A whole line without its CR LF; false at the end of the file. Lines end
// at CR LF only: a bare LF or CR is part of the line (a board name may hold
// one), and shows as a placeholder.
bool ReadLine(std::FILE* in, std::string* line) {
  line->clear();
  int c;
  while ((c = std::getc(in)) != EOF) {
    if (c == '\n' && !line->empty() && line->back() == '\r') {
      line->pop_back();
      return true;
    }
    *line += static_cast<char>(c);
  }
  return !line->empty();
}

bool AtEnd(std::FILE* in) {
  int c = std::getc(in);
  if (c == EOF) return true;
  std::ungetc(c, in);
  return false;
}

void PageTop(bbs::ScreenWriter& out) {
  DrawPageHeader(out);
  out.Line("Bulletin Board Name                  Board Number                 Baud Rate", kYellow);
  out.Line(std::string(79, '='), kRed);
}

// True when the failure leaves the short list; shows the notice first
// where the policy says so.
bool LeavesOnFailure(const Fault& fault, bbs::ScreenWriter& out) {
  Action action = OnFailure(fault);
  if (action == Action::kNotice) ShowNotice(Notice::kNoMoreAccounts, out);
  return action != Action::kCarryOn;
}

void ShowPages(std::FILE* in, bbs::ScreenWriter& out) {
  int counter = 0;
  std::string line;
  PageTop(out);
  for (;;) {
    ++counter;
    if (!ReadLine(in, &line)) {
      LeavesOnFailure({Failure::kPastEndOfText, "Input past end of List.Txt"}, out);
      return;
    }
    out.Verbatim(line, static_cast<door::Colour>(counter));  // each line its own colour
    if (AtEnd(in)) {
      out.NewLines(1);
      out.Text("@WAIT@", 0);
      return;
    }
    if (counter >= kLastCounter) {
      counter = 1;
      out.NewLines(1);
      if (out.PauseOrLeave()) return;  // Q or Esc: back to the main menu
      PageTop(out);
    }
  }
}

}  // namespace

void ShortList(bbs::ScreenWriter& out) {
  State().shortList = true;
  SetContext(Context::kShortList);
  std::string error;
  if (!WriteShortListFile(&error) && LeavesOnFailure({Failure::kOther, error}, out)) return;
  const std::string path = door::ResolveName(kShortListName);
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    LeavesOnFailure({Failure::kFileNotFound, "File not found: " + path}, out);
    return;
  }
  ShowPages(in.get(), out);
}

}  // namespace bfmain
