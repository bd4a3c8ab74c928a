#!/usr/bin/python3
"""./run.sh as its --help and the README tell it, from another directory.

    run_sh_test.py

Needs build/linux/ built (test.sh's package test builds it); every case that
converts runs the program built there, and a run with nothing to build says
nothing of the build, on a terminal too.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

TOP = pathlib.Path(__file__).resolve().parents[2]
RUN = str(TOP / 'run.sh')
VERSION = re.search(r'^project\(Quavix VERSION (\S+)', (TOP / 'CMakeLists.txt').read_text(), re.M).group(1)
ENV = {key: value for key, value in os.environ.items() if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
ENV['LC_ALL'] = 'C'
HELP = 'see ./run.sh --help\n'

# Arguments, standard input, then the exit code, standard output and standard
# error expected (a str is the whole text, a compiled pattern one it matches).
CASES = [
    # What run.sh does not take is an error that says where to look.
    (['--format=rtttl', '1 2'], '', 2, '',
     "run.sh: unknown option '--format=rtttl' (options for quavix-convert go after --: "
     "./run.sh MELODY -- --format=rtttl); " + HELP),
    (['1', '-x'], '', 2, '', re.compile(r"^run\.sh: unknown option '-x' .*; see \./run\.sh --help\n$")),
    (['--port=8100'], '', 2, '', 'run.sh: --port=N goes with --web: ./run.sh --web --port=8100; ' + HELP),
    (['--web', '1 2'], '', 2, '', 'run.sh: --web takes only --port=N; ' + HELP),
    (['--web', '--', '-f', 'rtttl'], '', 2, '', 'run.sh: --web takes only --port=N; ' + HELP),
    (['--web', '--port=65536'], '', 2, '',
     "run.sh: --port takes a port number from 1 to 65535, not '65536'; " + HELP),
    (['--web', '--port=80a'], '', 2, '', "run.sh: --port takes a port number from 1 to 65535, not '80a'; " + HELP),
    (['-', '1 2'], '', 2, '', 'run.sh: give the melody or - (standard input), not both; ' + HELP),
    # Help and version.
    (['--version'], '', 0, f'Quavix {VERSION}\n', ''),
    (['--help'], '', 0, re.compile(r'^Usage: \./run\.sh .*\n  -- OPTION\.\.\. .*--version', re.S), ''),
    # A melody in words, or on standard input.
    (['1 2#8 3*88 0'], '', 0, '4c2 2#d2 8e3 4- \n', ''),
    (['1', '2#8', '3*88', '0'], '', 0, '4c2 2#d2 8e3 4- \n', ''),
    (['-'], '1 2\n3', 0, '4c2 4d2 4e2 \n', ''),
    (['x'], '', 0, '\n', ''),
    # After --, quavix-convert's options, run where run.sh was started.
    (['1 2#8 3*88 0', '--', '--format=rtttl', '--name=essai'], '', 0, 'essai:d=4,o=5,b=125:c,2d#,8e6,p\n', ''),
    (['-', '--', '-f', 'alcatel'], '1 2#8', 0, '1 2#8\n', ''),
    (['--', '--from=rtttl', 'tune.rtttl'], '', 0, '4c2 4e2 \n', ''),
    (['--', '--lines', '-o', 'out.txt', 'keys.txt'], '', 0, '', ''),
    (['--', '--version'], '', 0, re.compile(rf'^quavix-convert \(Quavix\) {re.escape(VERSION)}\n'), ''),
    (['--', '--bogus'], '', 2, '', re.compile(r'^quavix-convert: .*bogus')),
    (['1', '--', '--tempo=1000'], '', 2, '', re.compile(r'^quavix-convert: .*1000')),
    # Nothing: the window, or with no display an example melody.
    ([], '', 0,
     'No display (neither DISPLAY nor WAYLAND_DISPLAY): here is an example melody converted.\n'
     'Alcatel melody: 1 2#8 3*88 0 5#*88 6#*8 7*8\n'
     'Sendo melody:   4c2 2#d2 8e3 4- 8#g3 2#a3 2b3 \n', ''),
]


def matches(want, got):
    return want.search(got) is not None if isinstance(want, re.Pattern) else want == got


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        (pathlib.Path(folder) / 'tune.rtttl').write_text('t:d=4,o=5,b=100:c,e\n')
        (pathlib.Path(folder) / 'keys.txt').write_text('1\n2\n')
        # Builds build/linux/ if needed, off a terminal: in a log, without a word.
        first = subprocess.run([RUN, '1'], cwd=folder, env=ENV, capture_output=True, text=True)
        if (first.returncode, first.stdout, first.stderr) != (0, '4c2 \n', ''):
            print(f'FAIL the first run: {first.returncode} {first.stdout!r} {first.stderr!r}')
            return 1
        for args, stdin, code, stdout, stderr in CASES:
            run = subprocess.run([RUN] + args, cwd=folder, env=ENV, input=stdin, capture_output=True, text=True)
            if run.returncode != code or not matches(stdout, run.stdout) or not matches(stderr, run.stderr):
                print(f'FAIL ./run.sh {args}: exit {run.returncode}, {run.stdout!r}, {run.stderr!r}')
                failures += 1
        written = pathlib.Path(folder) / 'out.txt'
        if not written.exists() or written.read_text() != '4c2 \n4d2 \n':
            print(f'FAIL -- -o out.txt: {written.read_text() if written.exists() else "not written"!r}')
            failures += 1
        # On a terminal (script(1) gives one), with nothing to build: the melody alone.
        terminal = subprocess.run(['script', '-qec', f"{RUN} '1 2'", '/dev/null'], cwd=folder, env=ENV,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if terminal.returncode != 0 or terminal.stdout.replace('\r', '') != '4c2 4d2 \n':
            print(f'FAIL on a terminal, nothing to build: {terminal.returncode} {terminal.stdout!r}')
            failures += 1
    print(f'{"ok  " if failures == 0 else "FAIL"} ./run.sh: {len(CASES) + 2 - failures} of {len(CASES) + 2} cases')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
