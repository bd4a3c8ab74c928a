#!/usr/bin/env bash
# Completes quavix-convert command lines as bash does on Tab, with the
# completion script "$1" and bash-completion, and checks what is offered.
# Exits with 77 (skipped) when bash-completion is not installed.
set -uo pipefail
completion=$1
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "skipped: bash-completion is not installed" >&2; exit 77; }
# shellcheck source=/dev/null
. "$bash_completion"
# shellcheck source=/dev/null
. "$completion"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
touch air.txt air.wav air.mid notes.md
mkdir dossier

# The words bash hands the completion for the line "$1" with the cursor at
# its end: split at blanks, and "=" a word of its own.
offers() {
  local word
  COMP_WORDS=()
  for word in $1; do
    if [[ $word == *=* ]]; then
      COMP_WORDS+=("${word%%=*}" "=")
      [ -z "${word#*=}" ] || COMP_WORDS+=("${word#*=}")
    else
      COMP_WORDS+=("$word")
    fi
  done
  [[ $1 == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1 COMP_POINT=${#1}
  COMPREPLY=()
  _quavix_convert quavix-convert "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" \
    2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | paste -sd ' '
}

failures=0
while IFS='|' read -r line want; do
  got=$(offers "$line")
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' offers '$got', expected '$want'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
quavix-convert --fo|--format=
quavix-convert --fr|--from=
quavix-convert --from=|alcatel flipper imelody midi nokia nokia-keys ott rtttl sendo
quavix-convert --from n|nokia nokia-keys
quavix-convert --voice=|highest latest lowest
quavix-convert --voice l|latest lowest
quavix-convert --track=|
quavix-convert --li|--lines --list-tracks
quavix-convert --from r|rtttl
quavix-convert -f a|alcatel arduino
quavix-convert --|--channel= --check --fit= --format= --from= --help --jobs= --lines --list-tracks --midi= --name= --octave= --output= --phone= --pin= --quiet --tempo= --track= --transpose= --version --voice= --wav=
quavix-convert --ph|--phone=
quavix-convert --phone=nokia|nokia-3310 nokia-6233 nokia-7110 nokia-composer
quavix-convert --phone e|ems-imelody esphome
quavix-convert --fit=|fold shift
quavix-convert --phone=|alcatel-302 arduino-uno bluejay ems-imelody esphome flipper-zero generic-rtttl marlin nokia-3310 nokia-6233 nokia-7110 nokia-composer sendo
quavix-convert --transpose=|
quavix-convert -q|-q
quavix-convert --jo|--jobs=
quavix-convert --jobs=|
quavix-convert --format=|alcatel arduino flipper gcode imelody nokia nokia-keys ott rtttl sendo
quavix-convert -f i|imelody
quavix-convert --format=r|rtttl
quavix-convert -f s|sendo
quavix-convert -l --format rt|rtttl
quavix-convert --tempo=|
quavix-convert --name |
quavix-convert a|air.mid air.txt air.wav
quavix-convert -l |air.mid air.txt air.wav dossier notes.md
quavix-convert --wav=|air.wav dossier
quavix-convert --midi a|air.mid
quavix-convert -o |air.mid air.txt air.wav dossier
quavix-convert --output=air.|air.mid air.txt air.wav
quavix-convert -f rtttl air.t|air.txt
CASES
[ "$failures" -eq 0 ] || exit 1
echo "completion: all cases offered as expected"
