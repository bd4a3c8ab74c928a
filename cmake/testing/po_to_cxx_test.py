"""The catalogue that po_to_cxx.py makes keeps what a PO file translates and
leaves out its header, its fuzzy and untranslated entries and those with a
context; a flag marks the entry it stands before, not the one before it."""

import os
import subprocess
import sys
import tempfile

PO = r'''msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "one"
msgstr "un"

#, fuzzy
msgid "two"
msgstr "deux"

msgctxt "page"
msgid "three"
msgstr "trois"

#, c-format
msgid "%d note"
msgid_plural "%d notes"
msgstr[0] "%d note"
msgstr[1] "%d notes"

msgid "untranslated"
msgstr ""

#, fuzzy, c-format
msgid "five %s"
msgstr "cinq %s"

msgid "six"
msgstr "six"
'''


def main(script):
    with tempfile.TemporaryDirectory() as scratch:
        po = os.path.join(scratch, 'xx.po')
        out = os.path.join(scratch, 'xx.cc')
        with open(po, 'w', encoding='utf-8') as f:
            f.write(PO)
        subprocess.run([sys.executable, script, po, out, 'kTable'], check=True)
        with open(out, encoding='utf-8') as f:
            text = f.read()
    msgids = [line.strip()[2:].split('"')[0] for line in text.splitlines()
              if line.strip().startswith('{"')]
    want = ['one', '%d note', 'six']
    if msgids != want or 'kTableSize = 3;' not in text:
        sys.exit('po_to_cxx_test: kept %s, wanted %s' % (msgids, want))
    print('po_to_cxx_test: kept %s' % msgids)


if __name__ == '__main__':
    main(sys.argv[1])
