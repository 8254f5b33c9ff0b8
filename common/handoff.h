// The files that pass the caller between the three programs: the one-shot
// batch files Temp.bat and Temp1.bat, the markers Active.dat and End.Dat,
// and the upload state Temp.dat. Text lines end with CR LF; a number line is
// the number with a blank (or minus) before it and a blank after it.
#ifndef BOARDFOLIO_COMMON_HANDOFF_H_
#define BOARDFOLIO_COMMON_HANDOFF_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "door/drop_kind.h"

namespace bbs {

enum class TempBat {
  kAdd,       // main program, "Add to BBS List"
  kModify,    // main program, "Modify BBS Information"
  kSearch,    // main program, "Search List"
  kHandBack,  // add/edit program, back to the main program
  kUpload,    // add/edit program, into an upload batch file
};

// Writes Temp.bat for the variant; dropType is the writer's DropType, whose
// word the next program finds on its command line.
bool WriteTempBat(TempBat variant, door::DropKind dropType, std::string* error);
// Temp1.bat: "Xu_modem.bat" (or Y, Z) then "Temp.bat". protocol is X, Y or Z.
bool WriteTemp1Bat(char protocol, std::string* error);
// Active.dat holding one word: ADD, EDIT, RETURN or PROT.
bool WriteActive(std::string_view word, std::string* error);
// The first item of Active.dat upper-cased; false when it is missing.
bool ReadActiveWord(std::string* word, std::string* error);
// End.Dat holding "END".
bool WriteEndDat(std::string* error);

struct UploadState {
  // The board's position in List.dat: its RecordNumber up to 32,767, and
  // past that the place a board of an imported longer list stands at.
  long position = 0;
  bool editFlag = false;  // 1 or 0 in the file
  bool addFlag = false;
  std::string fileName;  // upper-cased
};
bool WriteTempDat(const UploadState& state, std::string* error);
bool ReadTempDat(UploadState* state, std::string* error);

// Deletes a DOS-named file if it exists.
void DeleteIfExists(std::string_view dosName);
// Writes a text file of CR LF lines through the DOS-name resolver, via a
// temporary file renamed into place.
bool WriteLines(std::string_view dosName, std::initializer_list<std::string_view> lines,
                std::string* error);
// " 12 " for 12, "-3 " for -3.
std::string NumberLine(long value);

// The main program's quit path: deletes Active.dat, Temp.bat, Temp1.bat and
// Temp.dat, then Active.dat once more, and creates End.Dat.
bool QuitPathFiles(std::string* error);

// A call that ends inside the add/edit or search program other than by its
// hand-back (a lost carrier, time up, the sysop's F8): deletes Active.dat,
// Temp1.bat and Temp.dat and creates End.Dat, so that the one-shot batch
// file the interpreter is running stops at its End.Dat test and the next
// call starts at the title screen. Temp.bat stays for the running chain.
bool EndCallFiles(std::string* error);

// batrun, started by the host, tells the programs of the call it runs
// through BFOLIO_CHAIN: "first" for the program it starts first, "next" for
// every later one. True for the first; hand-off files found then are left
// from an earlier call that ended without cleaning up (a kill, a crash).
bool FirstProgramOfCall();

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_HANDOFF_H_
