#!/bin/bash
# online.sh COMMAND [ARG ...]
#
# Runs COMMAND with its standard input and output on the caller's line, for
# the upload batch files, which run after the door program has ended. The
# port comes from this call's drop file, BFOLIO_DROPFILE when the host set
# it, else the one named on line 1 of BFOLIO.CFG; port n is the line named
# by DOOR_COMn (a tty path, "stdio", "fd:N", "socket:N" or "tcp:HOST:PORT"),
# else /dev/ttyS(n-1). A DOOR32.SYS that hands over a socket or descriptor
# names the line itself, unless DOOR_COM1 is set, which wins. On a telnet socket the command runs through
# linerelay, which takes the telnet layer off and puts it back.
# Port 0 (local) keeps the standard input and output as they are. (bash, as
# descriptors of 10 and above cannot be redirected in every POSIX shell.)
# BFOLIO_LINE, when set, names the line directly (as DOOR_COMn would), for
# drop files that do not carry the port (PCBOARD.SYS 12.x).
set -u
here=$(cd "$(dirname -- "$0")" && pwd)
. "$here/dosname.sh"

port_digits() {
  sed -n 's/^ *[Cc][Oo][Mm]\([0-9][0-9]*\).*/\1/p'
}

# The port number the drop file gives; 0 for a local caller.
drop_port() {
  drop=$(dos_name "$1")
  [ -f "$drop" ] || { echo 0; return; }
  case $(basename -- "$drop" | tr '[:lower:]' '[:upper:]') in
    DOOR.SYS) text_line "$drop" 1 | port_digits ;;
    DORINFO*.DEF) text_line "$drop" 4 | port_digits ;;
    CALLINFO.BBS)
      if [ "$(text_line "$drop" 28)" = LOCAL ]; then echo 0
      else text_line "$drop" 29 | sed -n 's/.*\([0-9]\)$/\1/p'
      fi ;;
    PCBOARD.SYS) dd if="$drop" bs=1 skip=125 count=1 2>/dev/null | tr -cd '0-9' ;;
    DOOR32.SYS)
      if [ "$(text_line "$drop" 1)" = 0 ] && [ -z "${DOOR_COM1:-}" ]; then echo 0
      else echo 1
      fi ;;
    *) echo 0 ;;
  esac
}

# The line a DOOR32.SYS hands over: its handle, when it has one.
handed_line() {
  drop=$(dos_name "$1")
  case $(basename -- "$drop" | tr '[:lower:]' '[:upper:]') in
    DOOR32.SYS) ;;
    *) return ;;
  esac
  handle=$(text_line "$drop" 2)
  case $handle in '' | *[!0-9]*) return ;; esac
  case $(text_line "$drop" 1) in
    1) echo "fd:$handle" ;;
    2) echo "socket:$handle" ;;
  esac
}

line=${BFOLIO_LINE:-}
if [ -z "$line" ]; then
  drop=${BFOLIO_DROPFILE:-}
  if [ -z "$drop" ]; then
    cfg=$(dos_name "$here/BFOLIO.CFG")
    drop=$(text_line "$cfg" 1)
  fi
  case $drop in /*) ;; *) drop=$here/$drop ;; esac  # relative to the door directory
  port=$(drop_port "$drop")
  port=${port:-0}
  [ "$port" -eq 0 ] 2>/dev/null && exec "$@"
  line=$(printenv "DOOR_COM$port" || true)
  [ -n "$line" ] || line=$(handed_line "$drop")
  [ -n "$line" ] || line=/dev/ttyS$((port - 1))
fi

case $line in
  stdio) exec "$@" ;;
  fd:*)
    fd=${line#fd:}
    case $fd in
      '' | *[!0-9]*) echo "online.sh: bad line \"$line\"" >&2; exit 2 ;;
    esac
    eval "exec \"\$@\" <&$fd >&$fd" ;;
  socket:*)
    fd=${line#socket:}
    case $fd in
      '' | *[!0-9]*) echo "online.sh: bad line \"$line\"" >&2; exit 2 ;;
    esac
    relay=${BFOLIO_PROGRAMS:-}linerelay
    [ -x "$relay" ] || relay=$(command -v linerelay) ||
      { echo "online.sh: linerelay not found" >&2; exit 2; }
    exec "$relay" "$fd" "$@" ;;
  tcp:*)
    address=${line#tcp:}
    exec "$@" <>"/dev/tcp/${address%:*}/${address##*:}" >&0 ;;
  *) exec "$@" <>"$line" >&0 ;;
esac
