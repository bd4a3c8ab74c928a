#!/usr/bin/python3
"""The web page's own words and their translations, from the catalogue of
quavix-convert's messages.

    page_words.py pot INDEX_HTML OUT_POT [TABLE.cc...]
        index.html's English words and the tables' titles as a message
        template, beside what xgettext finds in page.js, for po/'s template;
    page_words.py js CATALOGUE.po PAGE_JS INDEX_HTML OUT_JS [TABLE.cc...]
        OUT_JS: PAGE_JS after a table of the catalogue's translations of the
        page's words (quavixTranslations); fails when one has none.

The words are those of page.js's _('...'), N_('...') and
ngettext('...', '...', n), single-quoted literals (joined by + if need be),
in index.html the text of each element marked data-l10n and each
data-l10n-label, and the `.title = "..."` of each row of the program's
tables (notations, phones), which the page shows in its menus: these with
the context "notation table", so that a title that is a name ("RTTTL") is
not taken for the same word of quavix-convert's sentences. In the table of
translations a word with a context is keyed CONTEXT + "\x04" + WORD, as
gettext keys it.
Python's standard library alone: the web build has no gettext."""

import html.parser
import json
import re
import sys

# Single-quoted JavaScript literals joined by +, and the calls that mark
# words.
LITERAL = r"('(?:[^'\\\n]|\\.)*'(?:\s*\+\s*'(?:[^'\\\n]|\\.)*')*)"
CALLS = [(re.compile(r'\b(?:_|N_)\(\s*' + LITERAL), 1),
         (re.compile(r'\bngettext\(\s*' + LITERAL + r'\s*,\s*' + LITERAL), 2)]
ANY_CALL = re.compile(r'\b(?:_|N_|ngettext)\(')
# A row's title in a table of the program's C++ sources, and the context of
# those words.
TABLE_TITLE = re.compile(r'\.title\s*=\s*"((?:[^"\\\n]|\\.)*)"')
TABLE_CONTEXT = 'notation table'


def unescape_js(literals):
    """The text of literals joined by +."""
    parts = re.findall(r"'((?:[^'\\\n]|\\.)*)'", literals)
    return ''.join(re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m.group(1), m.group(1)),
                          part) for part in parts)


def page_js_words(source):
    """[(msgid, msgid_plural or None)] of page.js, in order."""
    words = []
    for match in ANY_CALL.finditer(source):
        at = match.start()
        line = source.count('\n', 0, at) + 1
        line_start = source.rfind('\n', 0, at) + 1
        if source[:at].rstrip().endswith('function') or '//' in source[line_start:at]:
            continue  # the definitions of _ and ngettext, and comments
        for pattern, count in CALLS:
            found = pattern.match(source, at)
            if found:
                texts = [unescape_js(found.group(i + 1)) for i in range(count)]
                words.append((texts[0], texts[1] if count == 2 else None))
                break
        else:
            sys.exit('page.js:%d: the words of %s...) are not single-quoted literals' %
                     (line, match.group(0)))
    return words


class MarkedWords(html.parser.HTMLParser):
    """The words of index.html's elements marked data-l10n or
    data-l10n-label."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.words = []
        self.open = []  # [tag, text so far] of each open data-l10n element

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if 'data-l10n-label' in attrs:
            self.words.append(attrs['data-l10n-label'])
        if 'data-l10n' in attrs:
            self.open.append([tag, ''])

    def handle_data(self, data):
        for entry in self.open:
            entry[1] += data

    def handle_endtag(self, tag):
        if self.open and self.open[-1][0] == tag:
            self.words.append(' '.join(self.open.pop()[1].split()))


def table_titles(tables):
    """The titles of the rows of the C++ `tables`, in order, each once."""
    titles = []
    for table in tables:
        with open(table, encoding='utf-8') as f:
            titles += [re.sub(r'\\(.)', r'\1', title) for title in TABLE_TITLE.findall(f.read())]
    return list(dict.fromkeys(titles))


def page_words(page_js, index_html, tables):
    """[(key, msgid_plural or None)] of the page's words, each once; a
    table's title is keyed with its context."""
    with open(page_js, encoding='utf-8') as f:
        words = page_js_words(f.read())
    parser = MarkedWords()
    with open(index_html, encoding='utf-8') as f:
        parser.feed(f.read())
    words += [(word, None) for word in parser.words]
    words += [(TABLE_CONTEXT + '\x04' + title, None) for title in table_titles(tables)]
    unique = []
    for word in words:
        if word not in unique:
            unique.append(word)
    return unique


def po_string(text):
    return '"%s"' % text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')


def write_pot(index_html, out, tables):
    parser = MarkedWords()
    with open(index_html, encoding='utf-8') as f:
        parser.feed(f.read())
    with open(out, 'w', encoding='utf-8') as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for word in dict.fromkeys(parser.words):
            f.write('#: web/index.html.in\nmsgid %s\nmsgstr ""\n\n' % po_string(word))
        for title in table_titles(tables):
            f.write('#: %s\nmsgctxt %s\nmsgid %s\nmsgstr ""\n\n' %
                    (' '.join(tables), po_string(TABLE_CONTEXT), po_string(title)))


def read_po(path):
    """{msgid: [msgstr...]} of the catalogue's translated, not fuzzy, not
    obsolete entries; the msgid of an entry with a context is keyed
    CONTEXT + "\\x04" + msgid."""
    entries, entry, key, fuzzy = {}, {}, None, False

    def close():
        nonlocal entry, key, fuzzy
        if 'msgid' in entry and not fuzzy:
            strings = [entry[k] for k in sorted(entry) if k.startswith('msgstr')]
            if all(strings):
                context = entry.get('msgctxt')
                msgid = entry['msgid'] if context is None else context + '\x04' + entry['msgid']
                entries[msgid] = strings
        entry, key, fuzzy = {}, None, False

    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line:
                close()
            elif line.startswith('#,') and 'fuzzy' in line:
                fuzzy = True
            elif line.startswith('#'):
                continue
            elif line.startswith('"'):
                entry[key] += json.loads(line)
            else:
                key, _, value = line.partition(' ')
                if key in entry and key in ('msgid', 'msgctxt') or (
                        key == 'msgctxt' and 'msgid' in entry):
                    close()
                entry[key] = json.loads(value)
    close()
    return entries


def write_js(catalogue, page_js, index_html, out, tables):
    translations = read_po(catalogue)
    table, missing = {}, []
    for msgid, plural in page_words(page_js, index_html, tables):
        strings = translations.get(msgid)
        if strings is None or (plural is not None) != (len(strings) > 1):
            missing.append(msgid)
        else:
            table[msgid] = strings if plural is not None else strings[0]
    if missing:
        sys.exit('page_words.py: %s has no translation of: %s' %
                 (catalogue, '; '.join(repr(m.replace('\x04', ' | ')) for m in missing)))
    with open(page_js, encoding='utf-8') as f:
        source = f.read()
    with open(out, 'w', encoding='utf-8') as f:
        f.write("'use strict';\n// The page's words in the language of %s (made by page_words.py): "
                "a msgid's translation,\n// or its plural forms.\nconst quavixTranslations = %s;\n"
                % (catalogue.rsplit('/', 1)[-1], json.dumps(table, ensure_ascii=False, indent=0)))
        f.write(source)


if __name__ == '__main__':
    if len(sys.argv) >= 4 and sys.argv[1] == 'pot':
        write_pot(sys.argv[2], sys.argv[3], sys.argv[4:])
    elif len(sys.argv) >= 6 and sys.argv[1] == 'js':
        write_js(*sys.argv[2:6], sys.argv[6:])
    else:
        sys.exit(__doc__)
