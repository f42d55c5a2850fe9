# bash completion for veltor: the options, as the program's own --help lists them; the adapters,
# front ends, terminal graphics, looks and binocular layouts after --adapter, --display,
# --terminal-graphics, --look and --binocular; the built-in objects and file names after
# --object; file names after --png, --svg, --gif and --save-object.

_veltor() {
  # shellcheck disable=SC2034 # words and cword are _init_completion's, kept local here
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    --png | --svg | --gif | --save-object)
      _filedir
      return
      ;;
    --object)
      _filedir
      local names
      mapfile -t names < <(compgen -W 'cross 5-cell tesseract 16-cell 24-cell 120-cell 600-cell' -- "$cur")
      COMPREPLY+=("${names[@]}")
      return
      ;;
    --adapter)
      mapfile -t COMPREPLY < <(compgen -W 'vga ega mcga cga olivetti hercules mono' -- "$cur")
      return
      ;;
    --display)
      mapfile -t COMPREPLY < <(compgen -W 'window terminal headless' -- "$cur")
      return
      ;;
    --terminal-graphics)
      mapfile -t COMPREPLY < <(compgen -W 'auto kitty sixel braille' -- "$cur")
      return
      ;;
    --look)
      mapfile -t COMPREPLY < <(compgen -W 'pc smooth' -- "$cur")
      return
      ;;
    --binocular)
      mapfile -t COMPREPLY < <(compgen -W 'colours cross-eyed parallel' -- "$cur")
      return
      ;;
    --keys | --gif-delay | --video-memory | --refresh)
      return
      ;;
  esac
  $split && return

  [[ $cur == -* ]] || return
  local all options=() option
  all=" $(_parse_help "$1" | tr '\n' ' ') "
  for option in $all; do
    # A help line that wraps can start with an option it mentions: its form with a value wins.
    [[ $option != *= && $all == *" $option= "* ]] && continue
    options+=("$option")
  done
  mapfile -t COMPREPLY < <(compgen -W "${options[*]}" -- "$cur")
  [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
}
complete -F _veltor veltor
