/*
 * Keeps fixed-width fields at their width and builds the whole drop-file record from its three
 * owners.
 */
#include "door/door_state.h"

#include "door/line/caller_line.h"

namespace door {

// The cut comes first, then the fill: "ab" at width 5 gains three blanks.
void SetFixed(std::string& field, std::string_view value, int width) {
  field.assign(value.substr(0, static_cast<std::size_t>(width)));
  field.resize(static_cast<std::size_t>(width), ' ');
}

// An empty value fills each field with blanks, so the widths hold before anything is read.
CallerInfo::CallerInfo() {
  SetFixed(City, "", kCityWidth);
  SetFixed(Password, "", kPasswordWidth);
  SetFixed(DataPhone, "", kPhoneWidth);
  SetFixed(HomePhone, "", kPhoneWidth);
  SetFixed(LastDateOn, "", kLastDateOnWidth);
  SetFixed(LastTimeOn, "", kLastTimeOnWidth);
  SetFixed(ExpertMode, "", kExpertModeWidth);
  SetFixed(Protocol, "", kProtocolWidth);
  SetFixed(CallInfoExtra, "", kCallInfoExtraWidth);
  SetFixed(ExpirationDate, "", kExpirationDateWidth);
  SetFixed(ExpirationDateShort, "", kExpirationDateShortWidth);
  SetFixed(Conferences, "", kConferencesWidth);
  SetFixed(CallInfoTime, "", kCallInfoTimeWidth);
}

DoorState GatherDoorState() {
  DoorState state;
  // Each cast picks one base of DoorState, so an assignment fills that part alone.
  static_cast<CallerInfo&>(state) = Door();
  static_cast<LineState&>(state) = Line().State();
  static_cast<TimeState&>(state) = Time();
  return state;
}

}  // namespace door
