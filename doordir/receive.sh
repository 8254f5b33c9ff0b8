#!/bin/sh
# receive.sh X|Y|Z
#
# Receives the caller's advertisement screen into the node's upload inbox,
# .upload beside its hand-off files (node_dir in dosname.sh), under the name
# the caller typed (line 4 of the node's Temp.dat); the add/edit program
# installs it from there and from nowhere else. The name is checked to be a plain DOS name (up to 8 letters, digits,
# '-' or '_', then optionally '.' and up to 3 more) that no file of the door
# directory has. The file arrives in a scratch directory (Y- and Zmodem
# senders name the file themselves) and the one file received is moved to
# the typed name.
#
# Messages for the sysop, this script's and lrzsz's, go where
# protocol_messages (dosname.sh) sends them, never to the caller's line.
set -u
door=$(cd "$(dirname -- "$0")" && pwd)
. "$door/dosname.sh"
cd "$door" || exit 1
protocol_messages
inbox=$door/$(node_dir).upload  # the add/edit program's name for it: common/upload_inbox.h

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

# What the caller's program still sends once the transfer is over (a retry,
# a farewell the receiver did not wait for) is read and dropped, so that it
# never reaches the add/edit program as keys: until the line has been quiet
# for 0.3 s, 3 s at most.
drain_line() {
  "$door/online.sh" bash -c 'end=$((SECONDS + 3))
    while [ "$SECONDS" -lt "$end" ] && IFS= read -r -s -t 0.3 -N 1 _; do :; done'
}

mkdir -p -- "$inbox" || fail "no upload inbox"
scratch=$(mktemp -d "$inbox/recv.XXXXXX") || fail "no scratch directory"
trap 'rm -rf -- "$scratch"' EXIT
cd "$scratch" || exit 1
# rx and rb flush the line as they exit, which on a pseudo-terminal can drop
# their last ACK: rx's for the EOT, rb's for the empty header that ends the
# batch. The caller's sx would then take the door's next screen for answers
# and fail, and sb would resend the header for minutes. The ACK is sent
# again; a caller whose program had the first one gets a lone control
# character, which terminals pass over.
ack_again() {
  "$door/online.sh" printf '\006'
}

# An advertisement holds at most 64 KiB, and an Xmodem-1K sender pads the
# last block up to 1 KiB more. The receiver can write no more than that
# while it runs (ulimit -f counts 512-byte blocks); a bigger file is cut
# short there and refused below. SIGXFSZ is ignored, so that a write past
# the limit fails instead of killing the receiver mid-word, and the
# protocol log, which may be longer, only loses its line.
most_bytes=66560
receive() {
  (
    trap '' XFSZ
    ulimit -f $((most_bytes / 512)) && exec "$door/online.sh" "$@"
  )
}

case $1 in
  X | x) receive rx -q -c -- "$name" && ack_again ;;
  Y | y) receive rb -q -R && ack_again ;;
  Z | z) receive rz -q -R ;;
  *) fail "unknown protocol \"$1\"" ;;
esac
status=$?
drain_line

set -- "$scratch"/* "$scratch"/.[!.]*
got=""
for f in "$@"; do
  [ -e "$f" ] || [ -L "$f" ] || continue
  [ -z "$got" ] || fail "more than one file received"
  got=$f
done
[ -n "$got" ] || fail "no file received (protocol status $status)"
[ -f "$got" ] && [ ! -L "$got" ] || fail "not a plain file received"
[ "$(wc -c <"$got")" -lt "$most_bytes" ] ||
  fail "more than an advertisement may hold was sent: refused"
mv -- "$got" "$inbox/$name" && chmod 0644 "$inbox/$name" || fail "cannot store \"$name\""
exit 0
