#!/bin/sh
# receive.sh X|Y|Z
#
# Receives the caller's advertisement screen into the door directory under
# the name the caller typed (line 4 of this node's Temp.dat, see node_dir in
# dosname.sh). The name is checked to be a plain DOS name (up to 8 letters,
# digits, '-' or '_', then optionally '.' and up to 3 more) that no file of
# the door directory has yet, so that an upload can never replace the door's
# own files. The file arrives in a scratch directory of the node (Y- and
# Zmodem senders name the file themselves) and the one file received is
# moved to the typed name.
set -u
door=$(cd "$(dirname -- "$0")" && pwd)
. "$door/dosname.sh"
cd "$door" || exit 1

fail() {
  echo "receive.sh: $*" >&2
  exit 1
}

state=$(dos_name "$(node_dir)Temp.dat")
[ -f "$state" ] || fail "no Temp.dat"
name=$(text_line "$state" 4)
printf '%s\n' "$name" | grep -Eqx '[A-Za-z0-9_-]{1,8}(\.[A-Za-z0-9_-]{0,3})?' ||
  fail "not a DOS file name: \"$name\""
[ -e "$(dos_name "$name")" ] && fail "a file named \"$name\" already exists"

scratch=$(mktemp -d "$door/$(node_dir).upload.XXXXXX") || fail "no scratch directory"
trap 'rm -rf -- "$scratch"' EXIT
cd "$scratch" || exit 1
# lrzsz's messages must not reach the caller's line; BFOLIO_PROTOCOL_LOG may
# name a file to keep them in.
log=${BFOLIO_PROTOCOL_LOG:-/dev/null}
case $1 in
  X | x) "$door/online.sh" rx -q -c -- "$name" 2>>"$log" ;;
  Y | y) "$door/online.sh" rb -q -R 2>>"$log" ;;
  Z | z) "$door/online.sh" rz -q -R 2>>"$log" ;;
  *) fail "unknown protocol \"$1\"" ;;
esac
status=$?

set -- "$scratch"/* "$scratch"/.[!.]*
got=""
for f in "$@"; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  [ -z "$got" ] || fail "more than one file received"
  got=$f
done
[ -n "$got" ] || fail "no file received (protocol status $status)"
[ -f "$got" ] && [ ! -L "$got" ] || fail "not a plain file received"
mv -- "$got" "$door/$name" && chmod 0644 "$door/$name" || fail "cannot store \"$name\""
exit 0
