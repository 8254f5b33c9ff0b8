#!/bin/sh
# send.sh COMMAND [ARG ...]
#
# Runs a download batch file's sender (lrzsz's sx, sb or sz) on the caller's
# line, its standard input and output as the door gave them. Its messages
# go where protocol_messages (dosname.sh) sends them: sx says "Give your
# local XMODEM receive command now." even with -q, and on the caller's line
# that text would reach the receiver ahead of the first block.
door=$(cd "$(dirname -- "$0")" && pwd)
. "$door/dosname.sh"
protocol_messages
exec "$@"
