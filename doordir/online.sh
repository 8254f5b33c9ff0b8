#!/bin/bash
# online.sh COMMAND [ARG ...]
#
# Runs COMMAND with its standard input and output on the caller's line, for
# the upload batch files, which run after the door program has ended. The
# line is the one this call's drop file reaches (BFOLIO_DROPFILE when the
# host set it, else the one named on line 1 of BFOLIO.CFG), as the door
# reads it: `linerelay --print-line` names it (a tty path, "stdio", "fd:N",
# "socket:N", "tcp:HOST:PORT", or "local"). On a telnet socket the command
# runs through linerelay, which takes the telnet layer off and puts it
# back. A local caller keeps the standard input and output as they are.
# (bash, as descriptors of 10 and above cannot be redirected in every POSIX
# shell.)
# BFOLIO_LINE, when set, names the line directly (as DOOR_COMn would), for
# drop files that do not carry the port (PCBOARD.SYS 12.x).
set -u
here=$(cd "$(dirname -- "$0")" && pwd)
. "$here/dosname.sh"

# linerelay runs a command on a telnet socket line and names the line a
# drop file reaches, with the door's own reading of it.
relay=${BFOLIO_PROGRAMS:-}linerelay
[ -x "$relay" ] || relay=$(command -v linerelay) || relay=

line=${BFOLIO_LINE:-}
if [ -z "$line" ]; then
  drop=${BFOLIO_DROPFILE:-}
  if [ -z "$drop" ]; then
    cfg=$(dos_name "$here/BFOLIO.CFG")
    drop=$(text_line "$cfg" 1)
  fi
  case $drop in /*) ;; *) drop=$here/$drop ;; esac  # relative to the door directory
  drop=$(dos_name "$drop")
  [ -f "$drop" ] || exec "$@"  # no drop file: a local caller
  [ -n "$relay" ] || { echo "online.sh: linerelay not found" >&2; exit 2; }
  line=$("$relay" --print-line "$drop") || exit 2
fi

case $line in
  local | stdio) exec "$@" ;;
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
    [ -n "$relay" ] || { echo "online.sh: linerelay not found" >&2; exit 2; }
    exec "$relay" "$fd" "$@" ;;
  tcp:*)
    address=${line#tcp:}
    exec "$@" <>"/dev/tcp/${address%:*}/${address##*:}" >&0 ;;
  *) exec "$@" <>"$line" >&0 ;;
esac
