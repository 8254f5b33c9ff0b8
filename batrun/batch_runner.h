// The batch runner: COMMAND.COM's way with the batch files the door writes
// and the sysop's own. The file is reopened for every line and read from
// the byte after the last line, so a program may rewrite it meanwhile.
#ifndef BOARDFOLIO_BATRUN_BATCH_RUNNER_H_
#define BOARDFOLIO_BATRUN_BATCH_RUNNER_H_

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace batrun {

// Exit status for a command that could not be found or started.
inline constexpr int kNotFound = 127;

class Runner {
 public:
  // Messages and echo go to `out`; `besideDir` is where batrun's sibling
  // programs live (with a trailing '/').
  Runner(std::FILE* out, std::string besideDir);

  // Runs a batch file (a DOS name) with %0 = batchName and %1... = args;
  // returns the status of the last command run, 0 when none ran.
  int Run(const std::string& batchName, const std::vector<std::string>& args);

 private:
  using Builtin = void (Runner::*)(std::string_view rest);
  struct BuiltinEntry {
    const char* word;
    Builtin run;
  };
  static const BuiltinEntry kBuiltins[];

  bool NextLine(std::string* line);
  void Execute(std::string_view command);
  void Rem(std::string_view rest);
  void Echo(std::string_view rest);
  void Goto(std::string_view rest);
  void If(std::string_view rest);
  void RunBatch(std::string_view word, std::string_view rest);
  void RunProgram(const std::string& path, std::string_view rest);
  void RunShell(std::string_view command, std::string_view word);
  void RunArgv(const std::vector<std::string>& argv);
  // A jump to a place visited since the last command ran loops for ever.
  bool Visit(const std::string& file, long offset, std::string_view what);
  void Stop(std::string_view message, int status);
  void Say(std::string_view text);

  std::FILE* out_;
  std::string beside_;
  std::string file_;
  std::vector<std::string> args_;
  long offset_ = 0;
  int status_ = 0;
  bool echo_ = true;
  bool ended_ = false;
  std::set<std::pair<std::string, long>> visited_;
};

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_BATCH_RUNNER_H_
