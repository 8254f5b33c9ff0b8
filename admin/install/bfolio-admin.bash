# bash completion for bfolio-admin: its commands, each command's options,
# the option values it knows, and files and directories where they go.
_bfolio_admin() {
  local cur prev command i
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="list show export import verify repair log probe prune share help"
  local global="-d --dir -h --help --version"
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -d | --dir) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done
  case $prev in
    -d | --dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    -o | --output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --format)
      if [[ $command == probe ]]; then
        COMPREPLY=($(compgen -W "text tsv json" -- "$cur"))
      else
        COMPREPLY=($(compgen -W "syncterm csv json html" -- "$cur"))
      fi
      return ;;
    --timeout | --parallel | --stale) return ;;
  esac
  local options
  case $command in
    "") COMPREPLY=($(compgen -W "$commands $global" -- "$cur")); return ;;
    list) options="--stale" ;;
    export) options="--format -o --output" ;;
    import) options="--update" ;;
    probe) options="--timeout --parallel --format" ;;
    prune) options="--stale --yes" ;;
    help) COMPREPLY=($(compgen -W "$commands" -- "$cur")); return ;;
  esac
  if [[ $cur == -* || $command != import ]]; then
    COMPREPLY=($(compgen -W "$options $global" -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -F _bfolio_admin bfolio-admin
