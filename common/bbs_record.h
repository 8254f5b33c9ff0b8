// The BBS record: one board of the directory, 746 bytes on disk.
//
// On-disk layout (List.dat is these records back to back, numbered from 1,
// with no header; 16-bit integers are signed little-endian; text fields are
// code page 437, blank-filled on the right, no terminator):
//
//   offset width field
//        0     2 RecordNumber   own position in the file; 0 = end of list
//        2    40 Owner          name of the caller who added the board
//       42    40 Address        internet address, text NUL-padded (below)
//       82    30 BbsSysop
//      112    30 BbsName        "DELETED RECORD" marks a board being removed
//      142    14 BbsNumber      telephone number as typed
//      156    30 BbsCoSysop
//      186    20 Location
//      206     2 AccessKind     1 public, 2 private
//      208     2 CostKind       1 free, 2 pay
//      210     2 AudienceKind   1 family, 2 some adult areas, 3 adults only
//      212     2 NodeKind       1 single node, 2 multi-node
//      214     7 MaxBaud        "300" ... "56000", or "TCP/IP" for a board
//                               reached over the internet only
//      221    30 Software
//      251 3x 77 Description    three lines
//      482    17 Hours
//      499 5x 30 NetworkName    empty slot: all blanks or "No Network"
//      649 5x 19 NodeNumber
//      744     2 HasAdvert      1 = advertisement file AD_<position>
//
// Address: the board's internet address, host[:port] with an optional
// telnet://, ssh:// or rlogin:// in front, left-aligned and padded with
// NUL bytes, unlike the blank-filled text fields. Lists written before
// boards had addresses hold zero bytes here, which read as "no address";
// common/bbs_address.h checks and compares addresses. A board has a
// telephone number (BbsNumber), an address, or both; a board without a
// number keeps BbsNumber blank.
#ifndef BOARDFOLIO_COMMON_BBS_RECORD_H_
#define BOARDFOLIO_COMMON_BBS_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bbs {

// A fixed-width text field: assignment pads with blanks or cuts.
template <int N>
struct FixedText {
  char data[N];

  FixedText& operator=(std::string_view value) {
    std::size_t n = value.size() < N ? value.size() : N;
    std::memcpy(data, value.data(), n);
    std::memset(data + n, ' ', N - n);
    return *this;
  }
  // Exactly N characters, trailing blanks included.
  std::string str() const { return std::string(data, N); }
  std::string_view view() const { return std::string_view(data, N); }
  bool IsBlank() const {
    for (char c : data)
      if (c != ' ') return false;
    return true;
  }
  static constexpr int kWidth = N;
};

// A 16-bit signed little-endian integer field.
struct LeInt16 {
  std::uint8_t bytes[2];

  LeInt16& operator=(int value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    return *this;
  }
  operator int() const { return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8)); }
};

struct BbsRecord {
  LeInt16 RecordNumber;
  FixedText<40> Owner;
  char Address[40];  // NUL-padded, see above
  FixedText<30> BbsSysop;
  FixedText<30> BbsName;
  FixedText<14> BbsNumber;
  FixedText<30> BbsCoSysop;
  FixedText<20> Location;
  LeInt16 AccessKind;
  LeInt16 CostKind;
  LeInt16 AudienceKind;
  LeInt16 NodeKind;
  FixedText<7> MaxBaud;
  FixedText<30> Software;
  FixedText<77> Description[3];
  FixedText<17> Hours;
  FixedText<30> NetworkName[5];
  FixedText<19> NodeNumber[5];
  LeInt16 HasAdvert;

  // All 746 bytes zero, as a read past the end of the list gives.
  void Clear() { std::memset(this, 0, sizeof(*this)); }
};

inline constexpr int kRecordSize = 746;

// Whether the record stored at `position` is a board or an empty slot. A
// RecordNumber of 0 marks an empty slot (a hole, or a fragment of a record
// cut short), except where the 16-bit number itself wraps to 0 (positions
// 65,536, 131,072, ...): there only a record of zero bytes is empty.
bool HoldsBoard(const BbsRecord& record, long position);
inline constexpr int kNetworkSlots = 5;

static_assert(sizeof(BbsRecord) == kRecordSize);
static_assert(offsetof(BbsRecord, Owner) == 2);
static_assert(offsetof(BbsRecord, Address) == 42);
static_assert(offsetof(BbsRecord, BbsSysop) == 82);
static_assert(offsetof(BbsRecord, BbsName) == 112);
static_assert(offsetof(BbsRecord, BbsNumber) == 142);
static_assert(offsetof(BbsRecord, BbsCoSysop) == 156);
static_assert(offsetof(BbsRecord, Location) == 186);
static_assert(offsetof(BbsRecord, AccessKind) == 206);
static_assert(offsetof(BbsRecord, CostKind) == 208);
static_assert(offsetof(BbsRecord, AudienceKind) == 210);
static_assert(offsetof(BbsRecord, NodeKind) == 212);
static_assert(offsetof(BbsRecord, MaxBaud) == 214);
static_assert(offsetof(BbsRecord, Software) == 221);
static_assert(offsetof(BbsRecord, Description) == 251);
static_assert(offsetof(BbsRecord, Hours) == 482);
static_assert(offsetof(BbsRecord, NetworkName) == 499);
static_assert(offsetof(BbsRecord, NodeNumber) == 649);
static_assert(offsetof(BbsRecord, HasAdvert) == 744);

// A board's advertisement file: "AD_" and the digits of its position in
// List.dat, AD_3, never AD_03 or AD_ 3. Up to 32,767, the most boards the
// door's add numbers, the position is the board's RecordNumber; a list
// grown longer by an import numbers its later boards in 16 bits (record
// 32,768 is numbered -32,768), so the name always comes from the position,
// as the list's rebuilds move the files by position.
std::string AdvertName(long position);

// The typed name, upper-cased and fitted to 30 characters, equals BbsName
// upper-cased.
bool NameMatches(std::string_view typedName, const BbsRecord& record);
// NameMatches, and the caller is the sysop or the board's Owner (letter
// case and trailing blanks ignored). A board received from another system
// (its line in LIST.STA names an origin, see board_state.h) is changed only
// there: nobody here edits it, and only the sysop deletes it (it is then
// dropped here). The state file is read only for a board that passed the
// other checks; one that cannot be read refuses the change.
enum class Right { kEdit, kDelete };
bool MayChange(std::string_view typedName, const BbsRecord& record, std::string_view userName,
               std::string_view sysopName, Right right = Right::kEdit);

// A slot is empty when its name is all blanks or "No Network".
bool NetworkSlotEmpty(const BbsRecord& record, int slot);  // slot 0-4

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BBS_RECORD_H_
