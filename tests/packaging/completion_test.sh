#!/usr/bin/env bash
# The bash completion, driven as bash drives it on TAB: the options are those of the program's
# --help, the values of each choice (adapter, display, terminal graphics, look, binocular layout)
# are those the program takes, file names come after --png and --gif, built-in objects and files
# after --object, and nothing is offered where a free value goes.
#   completion_test.sh VELTOR-BINARY COMPLETION-FILE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
binary=$(realpath "$1") completion=$(realpath "$2")
library=/usr/share/bash-completion/bash_completion
if [ ! -f "$library" ]; then
  [ -n "${CI:-}" ] && fail "bash-completion is missing"
  echo "bash-completion is not installed: skipped"
  exit 77
fi
make_scratch
set +eu
# shellcheck source=/dev/null
source "$library"
# shellcheck source=/dev/null
source "$completion"
set -eu
# Outside a completion, compopt only notes what was asked.
compopt() {
  [[ " $* " == *" -o nospace "* ]] && nospace=1
  return 0
}

# The completions of a command line whose cursor is at its end, one a line, sorted. Readline makes
# the words: split at blanks, and an "=" is a word of its own.
complete_line() {
  local line=$1 raw=() word
  words=()
  read -ra raw <<<"$line"
  for word in "${raw[@]}"; do
    if [[ $word == *=* ]]; then
      words+=("${word%%=*}" "=")
      [ -n "${word#*=}" ] && words+=("${word#*=}")
    else
      words+=("$word")
    fi
  done
  [[ $line == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  nospace=0
  _veltor "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local line=$1 expected=$2 got
  got=$(complete_line "$line" | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "'${line#"$binary"}' completes to '$got', not '$expected'"
}

# The long options as --help lists them at the start of its lines: "--name=VALUE" as "--name=",
# "--name[=VALUE]" as "--name"; of "-h, --help" the long form, as bash completes options.
helpOptions=$("$binary" --help | grep -E '^ {1,4}-' | sed -E 's/^ +//; s/ {2,}.*//' |
  tr ',' '\n' | sed -E 's/^ +//; s/\[=.*//; s/=.*/=/; s/ .*//' | grep -E '^--' | sort -u |
  tr '\n' ' ')
expect "$binary -" "$helpOptions"
expect "$binary --ad" "--adapter= "
complete_line "$binary --ad" >/dev/null
[ "$nospace" -eq 1 ] || fail "no space may follow '--adapter='"
expect "$binary --keys=q --v" "--version --video-memory= "
# The options without a value complete whole.
expect "$binary --keys=q --gif-e" "--gif-every-picture "
expect "$binary --keys=q --svg-p" "--svg-paper "

# The choices' values: exactly those the program names when it is given a wrong one.
named() { "$binary" "$1=?" 2>&1 | sed -E 's/.*\(one of ([^)]*)\).*/\1/' | tr -d ',' | tr ' ' '\n' | sort | tr '\n' ' '; }
expect "$binary --adapter=" "$(named --adapter)"
expect "$binary --display=" "$(named --display)"
expect "$binary --terminal-graphics=" "$(named --terminal-graphics)"
expect "$binary --look=" "$(named --look)"
expect "$binary --binocular=" "$(named --binocular)"
expect "$binary --adapter=m" "mcga mono "
expect "$binary --keys=q --display=h" "headless "
for adapter in $(complete_line "$binary --adapter="); do
  "$binary" --adapter="$adapter" --keys=q >/dev/null || fail "the program refuses the adapter $adapter"
done

# File names after --png and --gif, in either form.
cd "$scratch"
mkdir frames
touch shot.png movie.gif
expect "$binary --keys=q --png=" "frames movie.gif shot.png "
expect "$binary --gif=mo" "movie.gif "
expect "$binary --png " "frames movie.gif shot.png "

# The built-in objects and files after --object, files after --save-object.
touch 1.4off
expect "$binary --object=1" "1.4off 120-cell 16-cell "
expect "$binary --object=t" "tesseract "
expect "$binary --save-object=s" "shot.png "
for object in $(complete_line "$binary --object=" | grep -v '\.'); do
  [ -d "$object" ] && continue
  "$binary" --object="$object" --keys=q >/dev/null || fail "the program refuses the object $object"
done

# Where the value is free, nothing is offered.
expect "$binary --keys=" ""
expect "$binary --refresh=" ""
expect "$binary --video-memory=" ""
echo "bash completion follows the program's options"
