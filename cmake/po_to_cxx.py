"""po_to_cxx.py PO OUTPUT NAME: writes the translations of the PO file as a
C++ table NAME of CatalogueEntry (cli/catalogue.h), in the order of the
file, and NAME + "Size", its length. The header, fuzzy and untranslated
entries are left out, and those with a context (msgctxt: the web page's
words alone have one); the texts keep the C escapes of the PO file, which
are C++ escapes too. Plural forms are those of French: msgstr[0] for the
singular, msgstr[1] for the plural. Made for the catalogues of systems
without gettext."""

import sys


def entries(path):
    """Yields (msgid, msgstr, fuzzy, msgid_plural, msgstr[1]) of the PO file
    entries without a context, each text as the contents of its quoted
    pieces joined, escapes kept; the last two None for a text without
    plural, msgstr then being msgstr[0]."""
    texts = {}
    target = None
    # The flags come before the entry they mark, while the entry before it
    # may still be open: they are kept until the next entry starts.
    fuzzy = next_fuzzy = False

    def entry():
        return (texts['msgid'], texts.get('msgstr', texts.get('msgstr[0]')), fuzzy,
                texts.get('msgid_plural'), texts.get('msgstr[1]'))

    def ended():
        return 'msgid' in texts and 'msgctxt' not in texts

    with open(path, encoding='utf-8') as po:
        for number, line in enumerate(po, 1):
            line = line.strip()
            if line.startswith('#,'):
                next_fuzzy = next_fuzzy or 'fuzzy' in line
            elif not line or line.startswith('#'):
                continue
            elif line.startswith('"') and target is not None:
                texts[target] += line[1:-1]
            elif ' "' in line and line.split(' "')[0] in (
                    'msgctxt', 'msgid', 'msgid_plural', 'msgstr', 'msgstr[0]', 'msgstr[1]'):
                keyword, text = line.split(' "', 1)
                # An entry ends where the next one starts: at its context or
                # at a msgid that does not follow its own context.
                if keyword == 'msgctxt' or (keyword == 'msgid' and
                                            ('msgid' in texts or 'msgctxt' not in texts)):
                    if ended():
                        yield entry()
                    texts = {}
                    fuzzy, next_fuzzy = next_fuzzy, False
                target = keyword
                texts[target] = text[:-1]
            else:
                sys.exit('%s:%d: not understood: %s' % (path, number, line))
    if ended():
        yield entry()


def main(po, output, name):
    table = []
    quoted = lambda text: 'nullptr' if text is None else '"%s"' % text
    for msgid, msgstr, fuzzy, msgid_plural, msgstr_plural in entries(po):
        if not msgid:
            if 'charset=UTF-8' not in (msgstr or ''):
                sys.exit('%s: the catalogue must be UTF-8' % po)
            continue
        if not fuzzy and msgstr and (msgid_plural is None or msgstr_plural):
            table.append((quoted(msgid), quoted(msgstr), quoted(msgid_plural),
                          quoted(msgstr_plural)))
    with open(output, 'w', encoding='utf-8') as out:
        out.write('// Made from %s by cmake/po_to_cxx.py: do not edit.\n' % po.split('/')[-1])
        out.write('#include "cli/catalogue.h"\n\nnamespace quavix {\n\n')
        out.write('const CatalogueEntry %s[] = {\n' % name)
        for row in table:
            out.write('    {%s},\n' % ',\n     '.join(row))
        out.write('};\nconst std::size_t %sSize = %d;\n\n}  // namespace quavix\n' % (name, len(table)))


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
