#!/usr/bin/env python3
"""Runs the examples of a Markdown document as a reader would, and checks
what they print.

    transcripts.py DOCUMENT QUAVIX_CONVERT [NAME=VALUE | --link=NAME=PATH]...

Every ```console block of DOCUMENT is a transcript: a line "$ COMMAND" is
run with bash, and the lines after it, up to the next "$ " line or the end
of the block, are what COMMAND must print on standard output, with nothing on standard
error (a command shows its warnings with 2>&1). The commands
run one after the other in a scratch folder that sees the document's tree
(its docs/ folder), with QUAVIX_CONVERT's folder first on PATH and English
messages, so that a command works as written from the top of the tree and
the files it writes go nowhere else. Each NAME=VALUE is set in the
commands' environment, and each --link=NAME=PATH puts PATH in the scratch
folder as NAME (node_modules for the examples of the library).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def transcripts(text):
    """The (line number, command, expected output) of every example."""
    examples = []
    block = None
    for number, line in enumerate(text.split('\n'), 1):
        if block is None:
            if line.strip() == '```console':
                block = []
            continue
        if line.startswith('```'):
            examples.extend(block)
            block = None
        elif line.startswith('$ '):
            block.append((number, line[2:], []))
        elif block:
            block[-1][2].append(line)
    return examples


def main(document, convert, *settings):
    top = os.path.dirname(os.path.abspath(document))
    # A document of docs/ runs from the top of the tree too.
    if os.path.basename(top) == 'docs':
        top = os.path.dirname(top)
    links = dict(setting[len('--link='):].split('=', 1) for setting in settings
                 if setting.startswith('--link='))
    variables = dict(setting.split('=', 1) for setting in settings
                     if not setting.startswith('--link='))
    with open(document, encoding='utf-8') as f:
        examples = transcripts(f.read())
    if not examples:
        print(f'FAIL: no console example in {document}')
        return 1
    scratch = tempfile.mkdtemp()
    try:
        os.symlink(os.path.join(top, 'docs'), os.path.join(scratch, 'docs'))
        for name, path in links.items():
            os.symlink(os.path.abspath(path), os.path.join(scratch, name))
        env = dict(os.environ, LC_ALL='C.UTF-8', LANGUAGE='',
                   PATH=os.path.dirname(os.path.abspath(convert)) + os.pathsep +
                   os.environ.get('PATH', ''), **variables)
        failures = 0
        for number, command, expected in examples:
            run = subprocess.run(['bash', '-c', command], cwd=scratch, env=env,
                                 stdin=subprocess.DEVNULL, capture_output=True,
                                 timeout=120)
            got = run.stdout.decode('utf-8', 'replace').split('\n')
            if got and got[-1] == '':
                got.pop()
            # What a terminal would show: a warning too, unless the command
            # sends it to standard output (2>&1) or away.
            if got != expected or run.returncode != 0 or run.stderr:
                failures += 1
                print(f'FAIL {document}:{number}: $ {command}\n'
                      f'  exit {run.returncode}, stderr: {run.stderr.decode(errors="replace")!r}\n'
                      f'  expected: {expected!r}\n  got:      {got!r}')
        print(f'{os.path.basename(document)}: {len(examples) - failures} passed, '
              f'{failures} failed')
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch)


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
