// Line by line through a batch file; built-ins from a table, programs and
// shell lines through child_run.
#include "batrun/batch_runner.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "batrun/batch_line.h"
#include "batrun/child_run.h"
#include "batrun/line_watch.h"
#include "batrun/program_finder.h"
#include "door/close_door.h"
#include "door/dos_name.h"
#include "door/text.h"

namespace batrun {
namespace {

constexpr char kBadCommand[] = "Bad command or file name";

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A line as read: without CR LF or LF; a Ctrl-Z ends the file there.
bool ReadLine(std::FILE* f, std::string* line, long* consumed) {
  char* buffer = nullptr;
  std::size_t size = 0;
  ssize_t n = ::getline(&buffer, &size, f);
  if (n < 0) {
    // getline may have allocated the buffer even when it fails, so it is freed on this way out
    // too.
    std::free(buffer);
    return false;
  }
  // n counts the line end as well and is handed back untrimmed: "echo hi\r\n" consumes 9 bytes
  // though the line keeps 7. The callers add it to a file offset.
  line->assign(buffer, static_cast<std::size_t>(n));
  std::free(buffer);
  *consumed = n;
  std::size_t eof = line->find('\x1A');
  if (eof != std::string::npos) {
    line->resize(eof);
    *consumed = -1;  // nothing after it counts
    // Text in front of the Ctrl-Z still counts as a last line; with none, the file is over.
    return !line->empty();
  }
  if (!line->empty() && line->back() == '\n') line->pop_back();
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool PlainWord(std::string_view word) {
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::strchr("_.+-", c) == nullptr)
      return false;
  return !word.empty();
}

}  // namespace

const Runner::BuiltinEntry Runner::kBuiltins[] = {
    {"rem", &Runner::Rem},
    {"echo", &Runner::Echo},
    {"goto", &Runner::Goto},
    {"if", &Runner::If},
};

Runner::Runner(std::FILE* out, std::string besideDir) : out_(out), beside_(std::move(besideDir)) {}

// Goto and RunBatch only change offset_ and file_, and the next turn of the loop reads from there,
// so jumps and chained batch files do not nest calls.
int Runner::Run(const std::string& batchName, const std::vector<std::string>& args) {
  file_ = batchName;
  args_.assign(1, batchName);
  args_.insert(args_.end(), args.begin(), args.end());
  offset_ = 0;
  if (!DosNameExists(file_)) {
    Say(kBadCommand);
    return kNotFound;
  }
  std::string line;
  while (!ended_ && !HangupSeen() && NextLine(&line)) {
    std::string_view label;
    if (LabelOf(line, &label)) continue;
    Execute(Substitute(StripLeading(line), args_));
  }
  std::fflush(out_);
  return status_;
}

// offset_ is -1 once a Ctrl-Z has been read, and there is no further line. A batch file that has
// vanished stops the run but keeps the last command's status.
bool Runner::NextLine(std::string* line) {
  if (offset_ < 0) return false;
  File f(std::fopen(door::ResolveName(file_).c_str(), "rb"));
  if (!f) {
    Stop("Batch file missing", status_);
    return false;
  }
  if (std::fseek(f.get(), offset_, SEEK_SET) != 0) return false;
  long consumed = 0;
  if (!ReadLine(f.get(), line, &consumed)) return false;
  offset_ = consumed < 0 ? -1 : offset_ + consumed;
  return true;
}

// The order decides: built-ins, "echo.", names with a BAT, EXE or COM extension, bare names found
// in DOS order, and last the shell. If calls this again for the command behind its condition.
void Runner::Execute(std::string_view command) {
  Split s = SplitWord(command);
  if (s.word.empty()) return;
  for (const BuiltinEntry& b : kBuiltins) {
    if (door::SameIgnoringCase(s.word, b.word)) return (this->*b.run)(s.rest);
  }
  if (s.word.size() > 4 && door::SameIgnoringCase(s.word.substr(0, 5), "echo.")) {
    // Everything after the dot is printed, blanks included: "echo.  hi" gives "  hi", and "echo."
    // an empty line.
    Say(std::string(command.substr(command.find('.') + 1)));
    return;
  }
  std::string ext = Extension(s.word);
  if (ext == "BAT") return RunBatch(s.word, s.rest);
  if (ext == "EXE" || ext == "COM") {
    std::string path = FindProgram(s.word, beside_);
    if (path.empty()) {
      Say(kBadCommand);
      status_ = kNotFound;
      return;
    }
    return RunProgram(path, s.rest);
  }
  if (ext.empty() && PlainWord(s.word)) {
    // COMMAND.COM's search of a bare name: NAME.COM, NAME.EXE, NAME.BAT.
    std::string word(s.word);
    for (const char* e : {".COM", ".EXE"}) {
      std::string path = door::ResolveName(word + e);
      // With "./" in front it reads as a path and not as a name to look up on PATH.
      if (path.find('/') == std::string::npos) path = "./" + path;
      if (IsExecutable(path)) return RunProgram(path, s.rest);
    }
    if (DosNameExists(word + ".BAT")) return RunBatch(word + ".BAT", s.rest);
  }
  RunShell(command, s.word);
}

void Runner::Rem(std::string_view) {}

// echo_ changes only the answer to a bare echo; command lines are not shown in either state.
void Runner::Echo(std::string_view rest) {
  if (rest.find_first_of("<>|") != std::string_view::npos) {
    RunArgv({"/bin/sh", "-c", "echo " + std::string(rest)});  // redirected: the shell does it
  } else if (rest.empty()) {
    Say(echo_ ? "ECHO is on" : "ECHO is off");
  } else if (door::SameIgnoringCase(rest, "off") || door::SameIgnoringCase(rest, "on")) {
    echo_ = door::SameIgnoringCase(rest, "on");
  } else {
    Say(rest);
  }
}

// Searches from the top of the file, so a jump may go either way and the first of two equal labels
// wins. offset ends up just past the label's line, or at -1 if a Ctrl-Z closes that line.
void Runner::Goto(std::string_view rest) {
  std::string_view target = SplitWord(rest).word;
  if (!target.empty() && target.front() == ':') target.remove_prefix(1);
  File f(std::fopen(door::ResolveName(file_).c_str(), "rb"));
  long offset = 0, consumed = 0;
  std::string line;
  while (f && ReadLine(f.get(), &line, &consumed)) {
    offset = consumed < 0 ? -1 : offset + consumed;
    std::string_view label;
    if (LabelOf(line, &label) && door::SameIgnoringCase(label, target)) {
      if (Visit(file_, offset, ":" + std::string(label))) offset_ = offset;
      return;
    }
    if (offset < 0) break;
  }
  Stop("Label not found", status_);
}

void Runner::If(std::string_view rest) {
  Split s = SplitWord(rest);
  bool negate = door::SameIgnoringCase(s.word, "not");
  if (negate) s = SplitWord(s.rest);
  bool holds = false;
  std::string_view command;
  if (door::SameIgnoringCase(s.word, "exist")) {
    Split name = SplitWord(s.rest);
    holds = DosNameExists(name.word);
    command = name.rest;
  } else if (door::SameIgnoringCase(s.word, "errorlevel")) {
    Split level = SplitWord(s.rest);
    // True for the given level and above: with status 2, "errorlevel 2" holds and "errorlevel 3"
    // does not.
    holds = status_ >= std::atoi(std::string(level.word).c_str());
    command = level.rest;
  } else if (std::size_t eq = s.word.find("=="); eq != std::string_view::npos) {
    // Compares case and all, within one blank-free word. "a == b" splits into three words, matches
    // no form and ends as a syntax error.
    holds = s.word.substr(0, eq) == s.word.substr(eq + 2);
    command = s.rest;
  }
  if (command.empty()) {
    Say("Syntax error");
    return;
  }
  if (holds != negate) Execute(command);
}

// The new file takes over from offset 0 with its own arguments; there is no return to the old one.
void Runner::RunBatch(std::string_view word, std::string_view rest) {
  std::string name(word);
  if (!DosNameExists(name)) {
    Say(kBadCommand);
    status_ = kNotFound;
    return;
  }
  if (!Visit(door::ResolveName(name), 0, name)) return;
  file_ = name;
  offset_ = 0;
  args_.assign(1, name);
  for (std::string& w : Words(rest)) args_.push_back(std::move(w));
}

void Runner::RunProgram(const std::string& path, std::string_view rest) {
  std::vector<std::string> argv{path};
  for (std::string& w : Words(rest)) argv.push_back(std::move(w));
  RunArgv(argv);
  ProgramRan();
  // A door program that could not open the call has said why; the batch
  // file would only start the next one into the same failure.
  if (status_ == door::kExitCallNotOpened) ended_ = true;
}

void Runner::RunShell(std::string_view command, std::string_view word) {
  if (PlainWord(word)) {
    std::string probe = "command -v -- \"$1\" >/dev/null 2>&1";
    std::string error;
    // The word travels as $1 and is not pasted into the script. The probe bypasses RunArgv, so
    // status_ and visited_ stay as they were, and a missing command gets the DOS message.
    const int found =
        RunForwardingSignals({"/bin/sh", "-c", probe, "sh", std::string(word)}, &error);
    if (HangupSeen()) {
      ended_ = true;
      return;
    }
    if (found != 0) {
      Say(kBadCommand);
      status_ = kNotFound;
      return;
    }
  }
  RunArgv({"/bin/sh", "-c", std::string(command)});
}

void Runner::RunArgv(const std::vector<std::string>& argv) {
  // Flushed first so that text already said comes out ahead of the program's own output.
  std::fflush(out_);
  // A command may have changed the files that conditions look at, so coming back to the same place
  // is no longer a sure loop.
  visited_.clear();
  std::string error;
  status_ = RunForwardingSignals(argv, &error);
  // A program on a dead line has ended its call in order (its files, the
  // drop file); nothing more starts after it.
  if (HangupSeen() || LineHungUp()) {
    ended_ = true;  // the caller is gone: nothing more starts
    return;
  }
  if (status_ < 0) {
    Say(error);
    status_ = kNotFound;
  }
}

// The key is the resolved name and the offset; insert reports false for a place already there.
// Stop has then ended the run with status 1, so callers need only return.
bool Runner::Visit(const std::string& file, long offset, std::string_view what) {
  if (visited_.insert({door::ResolveName(file), offset}).second) return true;
  Stop("Endless loop at " + std::string(what) + " without a command run; batch file stopped", 1);
  return false;
}

void Runner::Stop(std::string_view message, int status) {
  Say(message);
  status_ = status;
  ended_ = true;
}

void Runner::Say(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputs("\r\n", out_);
}

}  // namespace batrun
