"""The Python module over libquavix: the bytes and the words of
quavix-convert for the same melodies, its errors as exceptions that say
where, its tables, and its declarations held to quavix.h."""

import os
import re
import subprocess

import pytest

import quavix

SOURCE = os.environ["QUAVIX_SOURCE_DIR"]
CONVERT = os.environ["QUAVIX_CONVERT"]


def example(name):
    with open(os.path.join(SOURCE, name), "rb") as file:
        return file.read()


def run_convert(data, args, language="C"):
    env = dict(os.environ, LC_ALL=language, LANGUAGE="")
    if language != "C":
        env["LOCPATH"] = os.environ["QUAVIX_LOCPATH"]
    return subprocess.run([CONVERT] + args, input=data, capture_output=True, env=env)


CASES = [
    ("keys", example("docs/elise.txt"), {}, []),
    ("keys-to-rtttl", example("docs/elise.txt"), {"to": "rtttl", "tempo": 140}, ["-f", "rtttl", "--tempo=140"]),
    ("rtttl-for-a-phone", example("docs/examples/nokia.rtttl"),
     {"from_": "rtttl", "to": None, "phone": "nokia-3310", "name": "a name too long for it"},
     ["--from=rtttl", "--phone=nokia-3310", "--name=a name too long for it"]),
    ("rtttl-to-imelody", example("docs/examples/nokia.rtttl"),
     {"from_": "rtttl", "to": "imelody", "transpose": -5}, ["--from=rtttl", "-f", "imelody", "--transpose=-5"]),
    ("rtttl-to-ringing-tone", example("docs/examples/nokia.rtttl"), {"from_": "rtttl", "to": "ott"},
     ["--from=rtttl", "-f", "ott"]),
    ("midi", example("docs/examples/ode.mid"), {"from_": "midi", "to": "rtttl"}, ["--from=midi", "-f", "rtttl"]),
    ("shifted", b"tief:d=4,o=4,b=90:c,d,e,f,g,a,b,c5\n", {"from_": "rtttl", "fit": "shift"},
     ["--from=rtttl", "--fit=shift"]),
    ("composer", example("docs/examples/composer.txt"), {"from_": "nokia", "to": "rtttl"},
     ["--from=nokia", "-f", "rtttl"]),
    ("fitted-in-french", b"x:d=16,o=5,b=1000:c,d,1e,c7\n",
     {"from_": "rtttl", "language": "fr_FR.UTF-8"}, ["--from=rtttl"]),
    ("keys-past-the-window", b"1 2#8 3*88 0\n" * 30, {"to": "rtttl"}, ["-f", "rtttl"]),
]


@pytest.mark.parametrize("data,options,args", [case[1:] for case in CASES], ids=[c[0] for c in CASES])
def test_converts_as_quavix_convert(data, options, args):
    language = options.get("language") or "C"
    run = run_convert(data, args, language)
    assert run.returncode == 0
    result = quavix.convert(data, **options)
    binary = options.get("to") == "ott"
    expected = run.stdout if binary or run.stdout.endswith(b"\r\n") else run.stdout[:-1]
    assert result.output == expected
    said = "".join("quavix-convert: %s\n" % line for outcome in result.outcomes
                   for line in outcome.message.split("\n") if outcome.message)
    assert said == run.stderr.decode()
    assert all(not outcome.error for outcome in result.outcomes)
    # Every kind has its name.
    assert all(re.fullmatch("[a-z-]+", outcome.kind) for outcome in result.outcomes)


def test_outcomes_as_objects():
    result = quavix.convert(b"x:d=16,o=5,b=1000:c,d,1e,c7", from_="rtttl", to="sendo")
    assert result.output == b"8c2 8d2 2e2 8c3 "
    (fit,) = result.outcomes
    assert fit.kind == "fit-changed" and not fit.error
    assert fit.numbers == (4, 1, 3, 0, 0, 1, 0)
    assert fit.message.startswith("standard input, line 1: 1 whole note played as a half note")


@pytest.mark.parametrize("data,from_,line,column,token,message", [
    ("\u00e9t\u00e9:d=4,o=5,b=120:c,d,zz", "rtttl", 1, 23, "zz",
     "entrée standard, ligne 1, colonne 23 : « zz » n'est pas une note RTTTL (comme 8c#6, 4.p ou 2h)"),
    ("BEGIN:IMELODY\r\nVERSION:1.2\r\nFORMAT:CLASS1.0\r\nMELODY:c2q\r\nEND:IMELODY\r\n", "imelody", 4, 10,
     "q", None),
    (b"\x02\x4A\x3A\x51", "ott", 0, 0, "0x51", None),
])
def test_unreadable_input_raises_read_error(data, from_, line, column, token, message):
    with pytest.raises(quavix.ReadError) as raised:
        quavix.convert(data, from_=from_, to="rtttl", language="fr")
    error = raised.value
    assert (error.line, error.column, error.token) == (line, column, token)
    assert error.outcomes[0].kind == "read-failed"
    if message is not None:
        assert str(error) == message
    # quavix-convert says the same, and fails.
    run = run_convert(data if isinstance(data, bytes) else data.encode(), ["--from=" + from_, "-f", "rtttl"])
    assert run.returncode == 1
    with pytest.raises(quavix.ReadError) as raised:
        quavix.convert(data, from_=from_, to="rtttl")
    assert run.stderr.decode() == "".join("quavix-convert: %s\n" % line
                                          for line in str(raised.value).split("\n"))


@pytest.mark.parametrize("options", [{"from_": "nonesuch"}, {"to": "midi"}, {"phone": "nonesuch"},
                                     {"tempo": 24}, {"tempo": 901}, {"fit": "squeeze"}])
def test_refuses_what_does_not_exist(options):
    with pytest.raises(ValueError):
        quavix.convert(b"1", **options)


def test_keypad_is_the_windows_conversion():
    keys = example("docs/elise.txt").split(b"\n")[0]
    assert quavix.keypad(keys) == run_convert(keys, []).stdout[:-1]
    assert quavix.keypad("1" * 400) == b"4c2 " * 150


def test_tables():
    notations = quavix.notations()
    assert notations[0].name == "alcatel"
    names = {notation.name for notation in notations}
    assert {"sendo", "rtttl", "imelody", "ott", "midi"} <= names
    assert all(phone.notation in names for phone in quavix.phones())
    nokia = next(phone for phone in quavix.phones() if phone.name == "nokia-3310")
    assert len(nokia.tempo_steps) == 32 and nokia.tempo_source
    # Every notation read is one quavix-convert takes for --from.
    for notation in notations:
        if notation.reads:
            assert run_convert(b"", ["--from=" + notation.name]).returncode in (0, 1)


def test_declarations_are_the_headers():
    """The declarations given to cffi are those of quavix.h, word for word."""
    with open(os.path.join(SOURCE, "lib", "quavix.h"), encoding="utf-8") as header:
        text = header.read()
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"^#.*$", " ", text, flags=re.M)
    text = re.sub(r"\bQUAVIX_(API|WARN_UNUSED_RESULT)\b", " ", text)
    words = lambda code: " ".join(re.findall(r"\w+|[^\s\w]", code))
    header_words = words(text)
    for declaration in re.findall(r"[^;{}]*(?:\{[^}]*\})?[^;{}]*;", quavix._DECLARATIONS):
        assert words(declaration) in header_words, declaration


def test_docstrings():
    for name in quavix.__all__:
        assert getattr(quavix, name).__doc__, name
    assert quavix.__doc__ and quavix.__version__ == os.environ["QUAVIX_VERSION"]
