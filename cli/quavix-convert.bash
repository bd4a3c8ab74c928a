# bash completion for quavix-convert: its options, the values of --format,
# --from, --phone, --fit and --voice, and file names.

_quavix_convert() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    -f | --format)
      COMPREPLY=($(compgen -W 'sendo alcatel rtttl imelody ott nokia nokia-keys flipper arduino gcode' -- "$cur"))
      return
      ;;
    --from)
      COMPREPLY=($(compgen -W 'alcatel sendo rtttl midi imelody ott nokia nokia-keys flipper' -- "$cur"))
      return
      ;;
    --phone)
      # The profiles of notation/profile.cc, in their order.
      COMPREPLY=($(compgen -W 'alcatel-302 sendo nokia-composer nokia-3310 nokia-7110 nokia-6233
        ems-imelody esphome bluejay generic-rtttl flipper-zero arduino-uno marlin' -- "$cur"))
      return
      ;;
    --fit)
      COMPREPLY=($(compgen -W 'fold shift' -- "$cur"))
      return
      ;;
    --voice)
      COMPREPLY=($(compgen -W 'highest lowest latest' -- "$cur"))
      return
      ;;
    -t | --tempo | -j | --jobs | --name | --transpose | --octave | --track | --channel | --pin)
      return  # a number, a name: nothing to offer
      ;;
    --wav)
      _filedir wav
      return
      ;;
    --midi)
      _filedir '@(mid|midi)'
      return
      ;;
    -o | --output)
      _filedir '@(txt|rtttl|imy|ott|rng|fmf|ino|gcode|gco|wav|mid|midi)'
      return
      ;;
    -h | --help | --version)
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-l --lines --from= -f --format= -t --tempo= -j --jobs= --name=
      --wav= --midi= -o --output= --phone= --check --transpose= --octave= --fit= -q --quiet
      --track= --channel= --voice= --list-tracks --pin= -h --help --version' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    return
  fi
  _filedir
}
complete -F _quavix_convert quavix-convert
