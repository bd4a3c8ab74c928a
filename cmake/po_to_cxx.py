"""po_to_cxx.py PO OUTPUT NAME: writes the translations of the PO file as a
C++ table NAME of CatalogueEntry (cli/catalogue.h), in the order of the
file, and NAME + "Size", its length. The header, fuzzy and untranslated
entries are left out; the texts keep the C escapes of the PO file, which
are C++ escapes too. Made for the catalogues of systems without gettext."""

import sys


def entries(path):
    """Yields (msgid, msgstr, fuzzy) of the PO file, each text as the
    contents of its quoted pieces joined, escapes kept."""
    msgid = msgstr = None
    target = None
    fuzzy = False
    with open(path, encoding='utf-8') as po:
        for number, line in enumerate(po, 1):
            line = line.strip()
            if line.startswith('#,'):
                fuzzy = fuzzy or 'fuzzy' in line
            elif not line or line.startswith('#'):
                continue
            elif line.startswith(('msgctxt', 'msgid_plural', 'msgstr[')):
                sys.exit('%s:%d: contexts and plural forms are not supported' % (path, number))
            elif line.startswith('msgid "'):
                if msgid is not None:
                    yield msgid, msgstr, fuzzy
                    fuzzy = False
                msgid, msgstr, target = line[7:-1], None, 'msgid'
            elif line.startswith('msgstr "'):
                msgstr, target = line[8:-1], 'msgstr'
            elif line.startswith('"') and target is not None:
                if target == 'msgid':
                    msgid += line[1:-1]
                else:
                    msgstr += line[1:-1]
            else:
                sys.exit('%s:%d: not understood: %s' % (path, number, line))
    if msgid is not None:
        yield msgid, msgstr, fuzzy


def main(po, output, name):
    table = []
    for msgid, msgstr, fuzzy in entries(po):
        if not msgid:
            if 'charset=UTF-8' not in (msgstr or ''):
                sys.exit('%s: the catalogue must be UTF-8' % po)
            continue
        if not fuzzy and msgstr:
            table.append(('"%s"' % msgid, '"%s"' % msgstr))
    with open(output, 'w', encoding='utf-8') as out:
        out.write('// Made from %s by cmake/po_to_cxx.py: do not edit.\n' % po.split('/')[-1])
        out.write('#include "cli/catalogue.h"\n\nnamespace quavix {\n\n')
        out.write('const CatalogueEntry %s[] = {\n' % name)
        for original, translation in table:
            out.write('    {%s,\n     %s},\n' % (original, translation))
        out.write('};\nconst std::size_t %sSize = %d;\n\n}  // namespace quavix\n' % (name, len(table)))


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
