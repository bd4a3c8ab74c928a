"""Ringtone melodies converted between the notations of phones.

The conversion of quavix-convert for Python programs, over libquavix, the
C library of Quavix, through cffi in ABI mode: nothing is compiled, the
library is loaded as it is installed (libquavix0)::

    >>> import quavix
    >>> quavix.convert(b"1 2#8 3*88 0", from_="alcatel", to="sendo").output
    b'4c2 2#d2 8e3 4- '

A conversion gives what quavix-convert writes (its final line break aside)
and what happened on the way, as data and in words; an input that cannot be
read raises ReadError, which says where. The tables of notations and of
phones list what can be read, written and made for.
"""

import os
import sys
from dataclasses import dataclass
from typing import List, Optional, Tuple, Union

from cffi import FFI

__all__ = ["convert", "keypad", "notations", "phones", "Result", "Outcome", "Notation",
           "Phone", "Error", "ReadError", "WriteError"]

# The declarations of quavix.h, as cffi reads them (the tests hold them to
# the header).
_DECLARATIONS = """
const char *quavix_version(void);
typedef struct quavix_options {
  const char *from;
  const char *to;
  const char *phone;
  int tempo;
  const char *name;
  const char *file;
  int transpose;
  int fit;
  int midi_track;
  int midi_channel;
  int midi_voice;
  const char *language;
} quavix_options;
typedef struct quavix_outcome {
  int kind;
  int error;
  size_t line;
  size_t column;
  size_t offset;
  const char *token;
  size_t token_size;
  const char *reason;
  const long long *numbers;
  size_t number_count;
  const char *message;
} quavix_outcome;
typedef struct quavix_result quavix_result;
int quavix_convert(const void *input, size_t size, const quavix_options *options, quavix_result **result);
int quavix_convert_keypad(const void *keys, size_t size, quavix_result **result);
const unsigned char *quavix_result_output(const quavix_result *result, size_t *size);
size_t quavix_result_outcome_count(const quavix_result *result);
const quavix_outcome *quavix_result_outcome(const quavix_result *result, size_t index);
const char *quavix_result_name(const quavix_result *result);
int quavix_result_tempo(const quavix_result *result);
void quavix_result_free(quavix_result *result);
const char *quavix_strerror(int status, const char *language);
typedef struct quavix_notation {
  const char *name;
  const char *title;
  const char *summary;
  const char *extensions;
  const char *profile;
  int reads;
  int writes;
  int binary;
  int has_tempo;
  size_t max_input;
  size_t max_output;
} quavix_notation;
size_t quavix_notation_count(void);
const quavix_notation *quavix_notation_at(size_t index);
typedef struct quavix_phone {
  const char *name;
  const char *title;
  const char *notation;
  int max_notes;
  int max_chars;
  int max_bytes;
  const char *size_source;
  unsigned lengths;
  int max_dots;
  int triplets;
  const char *length_source;
  int min_octave;
  int max_octave;
  const char *octave_source;
  const int *tempo_steps;
  size_t tempo_step_count;
  int min_tempo;
  int max_tempo;
  const char *tempo_source;
  int max_name;
  const char *name_source;
} quavix_phone;
size_t quavix_phone_count(void);
const quavix_phone *quavix_phone_at(size_t index);
"""

_ffi = FFI()
_ffi.cdef(_DECLARATIONS)
# The library of the package libquavix0; QUAVIX_LIBRARY names another (a
# build tree's).
_lib = _ffi.dlopen(os.environ.get("QUAVIX_LIBRARY")
                   or ("quavix.dll" if sys.platform == "win32" else "libquavix.so.0"))

_OK, _ERROR_READ, _ERROR_WRITE, _ERROR_ARGUMENT, _ERROR_MEMORY = 0, -1, -2, -3, -4

# The kinds of outcomes, in the order of quavix.h's quavix_outcome_kind.
_KINDS = (None, "read-failed", "input-too-long", "remark", "fit-changed", "tempo-brought",
          "output-too-long", "no-notes", "octaves-shifted", "phone-cut", "phone-tempo",
          "phone-name", "midi-taken", "midi-no-melody", "write-failed", "tempo-written",
          "name-changed", "input-cut")

_FITS = {"fold": 0, "shift": 1}

__version__ = _ffi.string(_lib.quavix_version()).decode()


def _text(pointer) -> str:
    return _ffi.string(pointer).decode("utf-8", "replace") if pointer != _ffi.NULL else ""


def _encoded(value: Optional[str]):
    return _ffi.new("char[]", value.encode("utf-8")) if value is not None else _ffi.NULL


@dataclass(frozen=True)
class Outcome:
    """One thing that happened during a conversion, in the order it happened.

    kind is its name ("read-failed", "fit-changed", "phone-cut"...: the kinds
    of quavix.h, lower case and with hyphens); error tells whether it kept
    the melody from being converted; numbers are the kind's counts (for
    "fit-changed": changed, wholes, shorts, dotted, raised, lowered,
    triplets); reason says more of the kind ("rtttl-note", a phone's name);
    line and column (in characters, from 1) and offset (in bytes, from 0)
    say where, token what could not be read; message is what quavix-convert
    says of it, in the language asked for.
    """

    kind: str
    error: bool
    numbers: Tuple[int, ...]
    message: str
    reason: str = ""
    line: int = 0
    column: int = 0
    offset: int = 0
    token: str = ""


@dataclass(frozen=True)
class Result:
    """A melody converted: output holds the bytes that quavix-convert writes
    for it (its final line break aside), outcomes what happened; name and
    tempo are those it was written with."""

    output: bytes
    outcomes: Tuple[Outcome, ...]
    name: str
    tempo: int


class Error(Exception):
    """A melody that could not be converted; outcomes say all that
    happened, message (str(error)) the first error in words."""

    def __init__(self, message: str, outcomes: Tuple[Outcome, ...]):
        super().__init__(message)
        self.outcomes = outcomes


class ReadError(Error):
    """The input could not be read in its notation: line and column (in
    characters, from 1; 0 when not said), offset (in bytes) and token (what
    could not be read) say where."""

    def __init__(self, message: str, outcomes: Tuple[Outcome, ...], first: Outcome):
        super().__init__(message, outcomes)
        self.line = first.line
        self.column = first.column
        self.offset = first.offset
        self.token = first.token


class WriteError(Error):
    """The melody was read, but the output notation cannot hold it."""


def _outcomes(result) -> Tuple[Outcome, ...]:
    outcomes = []
    for index in range(_lib.quavix_result_outcome_count(result)):
        o = _lib.quavix_result_outcome(result, index)
        outcomes.append(Outcome(
            kind=_KINDS[o.kind] if 0 < o.kind < len(_KINDS) else str(o.kind),
            error=bool(o.error),
            numbers=tuple(o.numbers[i] for i in range(o.number_count)),
            message=_text(o.message),
            reason=_text(o.reason),
            line=o.line,
            column=o.column,
            offset=o.offset,
            token=bytes(_ffi.buffer(o.token, o.token_size)).decode("utf-8", "surrogateescape")))
    return tuple(outcomes)


def convert(data: Union[bytes, str], from_: str = "alcatel", to: Optional[str] = "sendo", *,
            phone: Optional[str] = None, tempo: Optional[int] = None,
            name: Optional[str] = None, transpose: int = 0, fit: str = "fold",
            language: Optional[str] = None, file: Optional[str] = None) -> Result:
    """Converts one melody as quavix-convert converts it.

    data is the melody's bytes (a str is taken as UTF-8), in the notation
    from_; it is written in the notation to (None: the phone's own, as
    --phone without --format), for the phone named phone, at tempo quarters
    a minute (None: the melody's own), under name (None: its own, or the
    name of file), moved by transpose semitones; fit is "fold" (each note
    alone into the octaves played) or "shift" (the whole melody by octaves
    first). Messages are in language ("fr", "fr_FR.UTF-8"; None: English)
    and name the input file (None: "standard input").

    Returns a Result; raises ReadError when the input cannot be read,
    WriteError when the output notation cannot hold the melody, ValueError
    for a notation, a phone, a tempo or a fit that does not exist.
    """
    if isinstance(data, str):
        data = data.encode("utf-8")
    if fit not in _FITS:
        raise ValueError("fit is 'fold' or 'shift', not %r" % (fit,))
    keep = [_encoded(from_), _encoded(to), _encoded(phone), _encoded(name), _encoded(file),
            _encoded(language)]
    options = _ffi.new("quavix_options *")
    setattr(options, "from", keep[0])  # a keyword of Python
    options.to, options.phone, options.name, options.file, options.language = keep[1:]
    options.tempo = tempo or 0
    options.transpose = transpose
    options.fit = _FITS[fit]
    result_pointer = _ffi.new("quavix_result **")
    status = _lib.quavix_convert(data, len(data), options, result_pointer)
    if status == _ERROR_ARGUMENT:
        raise ValueError(_text(_lib.quavix_strerror(status, keep[5])))
    if status == _ERROR_MEMORY:
        raise MemoryError(_text(_lib.quavix_strerror(status, keep[5])))
    result = result_pointer[0]
    try:
        outcomes = _outcomes(result)
        size = _ffi.new("size_t *")
        output = bytes(_ffi.buffer(_lib.quavix_result_output(result, size), size[0]))
        written = Result(output, outcomes, _text(_lib.quavix_result_name(result)),
                         _lib.quavix_result_tempo(result))
    finally:
        _lib.quavix_result_free(result)
    if status != _OK:
        errors = [outcome for outcome in outcomes if outcome.error]
        first = errors[0] if errors else Outcome("", True, (), "")
        message = "\n".join(outcome.message for outcome in errors) or first.message
        if status == _ERROR_READ:
            raise ReadError(message, outcomes, first)
        raise WriteError(message, outcomes)
    return written


def keypad(keys: Union[bytes, str]) -> bytes:
    """The window's own conversion of Alcatel 302/304 keys: what its lower
    box shows for them, byte for byte (each token closed by a space, the
    first 299 characters converted)."""
    if isinstance(keys, str):
        keys = keys.encode("utf-8")
    result_pointer = _ffi.new("quavix_result **")
    status = _lib.quavix_convert_keypad(keys, len(keys), result_pointer)
    if status != _OK:
        raise MemoryError(_text(_lib.quavix_strerror(status, _ffi.NULL)))
    try:
        size = _ffi.new("size_t *")
        return bytes(_ffi.buffer(_lib.quavix_result_output(result_pointer[0], size), size[0]))
    finally:
        _lib.quavix_result_free(result_pointer[0])


@dataclass(frozen=True)
class Notation:
    """A notation: its name (what convert's from_ and to take), its title
    and summary in English, its file extensions, the phone whose limits are
    its own, whether it is read and written, whether it is bytes rather than
    text, whether it has a tempo, and the most bytes of one melody read (0:
    what the reader needs) and characters its player reads (0: no limit)."""

    name: str
    title: str
    summary: str
    extensions: Tuple[str, ...]
    profile: str
    reads: bool
    writes: bool
    binary: bool
    has_tempo: bool
    max_input: int
    max_output: int


@dataclass(frozen=True)
class Phone:
    """A phone or player (what convert's phone takes) and its limits, 0 where
    nothing is known; each *_source names where a group of numbers comes
    from ("" when nothing does: it then sets no limit). lengths has bit n for
    a whole note divided by 2**n; octaves count as notes do; tempo_steps are
    the only tempos it plays, when it plays only some."""

    name: str
    title: str
    notation: str
    max_notes: int
    max_chars: int
    max_bytes: int
    size_source: str
    lengths: int
    max_dots: int
    triplets: bool
    length_source: str
    min_octave: int
    max_octave: int
    octave_source: str
    tempo_steps: Tuple[int, ...]
    min_tempo: int
    max_tempo: int
    tempo_source: str
    max_name: int
    name_source: str


def notations() -> List[Notation]:
    """Every notation, the default input notation (the keypad) first."""
    rows = []
    for index in range(_lib.quavix_notation_count()):
        n = _lib.quavix_notation_at(index)
        rows.append(Notation(_text(n.name), _text(n.title), _text(n.summary),
                             tuple(_text(n.extensions).split()), _text(n.profile), bool(n.reads),
                             bool(n.writes), bool(n.binary), bool(n.has_tempo), n.max_input,
                             n.max_output))
    return rows


def phones() -> List[Phone]:
    """Every phone and player, in the order quavix-convert --help lists them."""
    rows = []
    for index in range(_lib.quavix_phone_count()):
        p = _lib.quavix_phone_at(index)
        rows.append(Phone(
            _text(p.name), _text(p.title), _text(p.notation), p.max_notes, p.max_chars,
            p.max_bytes, _text(p.size_source), p.lengths, p.max_dots, bool(p.triplets),
            _text(p.length_source), p.min_octave, p.max_octave, _text(p.octave_source),
            tuple(p.tempo_steps[i] for i in range(p.tempo_step_count)), p.min_tempo, p.max_tempo,
            _text(p.tempo_source), p.max_name, _text(p.name_source)))
    return rows
