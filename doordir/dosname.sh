# Sourced by the door's shell helpers: DOS names matched without regard to
# letter case, the way the door programs match them.

# dos_name NAME: the entry of NAME's directory whose name equals NAME's last
# part ignoring case; NAME itself when there is none.
dos_name() {
  dn_dir=$(dirname -- "$1")
  dn_want=$(basename -- "$1" | tr '[:upper:]' '[:lower:]')
  if [ -e "$1" ]; then
    printf '%s\n' "$1"
    return
  fi
  for dn_entry in "$dn_dir"/* "$dn_dir"/.[!.]*; do
    [ -e "$dn_entry" ] || continue
    if [ "$(basename -- "$dn_entry" | tr '[:upper:]' '[:lower:]')" = "$dn_want" ]; then
      printf '%s\n' "$dn_entry"
      return
    fi
  done
  printf '%s\n' "$1"
}

# text_line FILE N: line N of a CR LF (or LF) text file, without its end.
text_line() {
  sed -n "${2}p" "$1" | tr -d '\r'
}

# node_dir: where this node keeps its own files, relative to the door
# directory: "nodes/N/" when the host gave BFOLIO_NODE=N (batrun has checked
# it and put it in its plain form), else nothing. The hand-off files
# (Active.dat, End.Dat, Temp.bat, Temp.dat, Temp1.bat, List.Txt, DList.txt,
# syncterm.lst, HW40.BSV) and the upload inbox live there.
node_dir() {
  if [ -n "${BFOLIO_NODE:-}" ]; then
    printf 'nodes/%s/' "$BFOLIO_NODE"
  fi
}

# protocol_messages: the transfer programs' messages, and a helper's own, go
# to the file BFOLIO_PROTOCOL_LOG names, else to standard error when that is
# a file or a pipe (a host's log), never to a terminal or a socket: that may
# be the caller's line.
protocol_messages() {
  if [ -n "${BFOLIO_PROTOCOL_LOG:-}" ]; then
    exec 2>>"$BFOLIO_PROTOCOL_LOG"
  elif [ -t 2 ] || [ -S /dev/stderr ]; then
    exec 2>/dev/null
  fi
}
