// The columns' fields in a record, their names, and the formula mark.
#include "admin/board_columns.h"

#include <cstring>

#include "door/text.h"

namespace admin {
namespace table {
namespace {

// Ties each column of the table to its bytes in a record, as a pointer with a width or as a
// reference, so that callers write straight into the record. A column's place in the table is also
// its bit in a ColumnSet, which CopyColumns tests before it moves a field. The formula mark stands
// apart: NeedsMark and Unmarked must change together, or written cells no longer read back the
// same.
template <int N>
TextField Of(bbs::FixedText<N>& field) {
  return {field.data, N};
}

bool TakenForFormula(std::string_view cell) {
  if (cell.empty()) return false;
  switch (cell[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

}  // namespace

TextField FieldOf(bbs::BbsRecord& r, int index) {
  switch (index) {
    case 0:
      return Of(r.BbsName);
    case 1:
      return Of(r.BbsSysop);
    case 2:
      return Of(r.BbsCoSysop);
    case 3:
      return Of(r.BbsNumber);
    case 4:
      return Of(r.Location);
    case 5:
      return Of(r.MaxBaud);
    case 6:
      return Of(r.Software);
    case 7:
      return Of(r.Hours);
    case 21:
      return Of(r.Owner);
    default:
      break;
  }
  if (index >= 8 && index <= 10) return Of(r.Description[index - 8]);
  // Networks and nodes alternate from 11 on: 15 gives slot 2 and an even remainder,
  // NetworkName[2]; 16 gives NodeNumber[2]. The index is not checked, so it must come from a kText
  // column.
  const int slot = (index - 11) / 2;
  return (index - 11) % 2 == 0 ? Of(r.NetworkName[slot]) : Of(r.NodeNumber[slot]);
}
bbs::LeInt16& NumberOf(bbs::BbsRecord& r, int index) {
  switch (index) {
    case 1:
      return r.AccessKind;
    case 2:
      return r.CostKind;
    case 3:
      return r.AudienceKind;
    case 4:
      return r.NodeKind;
    default:
      return r.HasAdvert;
  }
}

const Column* FindColumn(std::string_view name) {
  for (const Column& c : kColumns)
    if (door::SameIgnoringCase(name, c.name)) return &c;
  return nullptr;
}

// Looks past leading apostrophes one by one: "''=x" needs a mark, "'tis" does not.
bool NeedsMark(std::string_view cell) {
  return TakenForFormula(cell) || (!cell.empty() && cell[0] == '\'' && NeedsMark(cell.substr(1)));
}
std::string_view Unmarked(std::string_view cell) {
  return !cell.empty() && cell[0] == '\'' && NeedsMark(cell.substr(1)) ? cell.substr(1) : cell;
}

}  // namespace table

using namespace table;

ColumnSet ColumnsNamed(std::initializer_list<const char*> names) {
  ColumnSet set = 0;
  // A name that matches no column adds no bit and raises no error.
  for (const char* name : names)
    if (const Column* c = FindColumn(name)) set |= BitOf(*c);
  return set;
}

void CopyColumns(const bbs::BbsRecord& from, ColumnSet given, bbs::BbsRecord* to) {
  auto& source = const_cast<bbs::BbsRecord&>(from);  // read only
  for (const Column& c : kColumns) {
    if (!(given & BitOf(c))) continue;
    switch (c.kind) {
      case Kind::kNumber:
        NumberOf(*to, c.index) = static_cast<int>(NumberOf(source, c.index));
        break;
      case Kind::kPosition:  // the import places the board
        break;
      case Kind::kAddress:
        std::memcpy(to->Address, from.Address, sizeof to->Address);
        break;
      case Kind::kText:
        // The full width goes over, padding included; one index serves both sides, so the widths
        // agree.
        std::memcpy(FieldOf(*to, c.index).data, FieldOf(source, c.index).data,
                    FieldOf(source, c.index).width);
        break;
    }
  }
}

}  // namespace admin
