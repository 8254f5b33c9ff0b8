#!/bin/sh
# make_demo_door.sh DIR: a ready door directory for a local demo: the
# shipped files, a local drop file and sample boards. Run it afterwards with
#   cd DIR && BUILD/bin/batrun BFOLIO.BAT
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
cp "$repo"/doordir/* "$1"/
/usr/bin/python3 "$repo/tools/make_demo_boards.py" "$1"
echo "door directory ready: cd $1 && $repo/build/bin/batrun BFOLIO.BAT"
