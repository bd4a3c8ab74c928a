#!/usr/bin/python3
"""The web page's own words and their translations, from the catalogue of
quavix-convert's messages.

    page_words.py pot INDEX_HTML OUT_POT
        index.html's English words as a message template, beside what
        xgettext finds in page.js, for po/'s template;
    page_words.py js CATALOGUE.po PAGE_JS INDEX_HTML OUT_JS
        OUT_JS: PAGE_JS after a table of the catalogue's translations of the
        page's words (quavixTranslations); fails when one has none.

The words are those of page.js's _('...'), N_('...') and
ngettext('...', '...', n), single-quoted literals (joined by + if need be),
and in index.html
the text of each element marked data-l10n and each data-l10n-label.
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


def page_words(page_js, index_html):
    with open(page_js, encoding='utf-8') as f:
        words = page_js_words(f.read())
    parser = MarkedWords()
    with open(index_html, encoding='utf-8') as f:
        parser.feed(f.read())
    words += [(word, None) for word in parser.words]
    unique = []
    for word in words:
        if word not in unique:
            unique.append(word)
    return unique


def po_string(text):
    return '"%s"' % text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n')


def write_pot(index_html, out):
    parser = MarkedWords()
    with open(index_html, encoding='utf-8') as f:
        parser.feed(f.read())
    with open(out, 'w', encoding='utf-8') as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
        for word in dict.fromkeys(parser.words):
            f.write('#: web/index.html.in\nmsgid %s\nmsgstr ""\n\n' % po_string(word))


def read_po(path):
    """{msgid: [msgstr...]} of the catalogue's translated, not fuzzy, not
    obsolete entries."""
    entries, entry, key, fuzzy = {}, {}, None, False

    def close():
        nonlocal entry, key, fuzzy
        if 'msgid' in entry and not fuzzy:
            strings = [entry[k] for k in sorted(entry) if k.startswith('msgstr')]
            if all(strings):
                entries[entry['msgid']] = strings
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
                if key in entry and key == 'msgid':
                    close()
                entry[key] = json.loads(value)
    close()
    return entries


def write_js(catalogue, page_js, index_html, out):
    translations = read_po(catalogue)
    table, missing = {}, []
    for msgid, plural in page_words(page_js, index_html):
        strings = translations.get(msgid)
        if strings is None or (plural is not None) != (len(strings) > 1):
            missing.append(msgid)
        else:
            table[msgid] = strings if plural is not None else strings[0]
    if missing:
        sys.exit('page_words.py: %s has no translation of: %s' %
                 (catalogue, '; '.join(repr(m) for m in missing)))
    with open(page_js, encoding='utf-8') as f:
        source = f.read()
    with open(out, 'w', encoding='utf-8') as f:
        f.write("'use strict';\n// The page's words in the language of %s (made by page_words.py): "
                "a msgid's translation,\n// or its plural forms.\nconst quavixTranslations = %s;\n"
                % (catalogue.rsplit('/', 1)[-1], json.dumps(table, ensure_ascii=False, indent=0)))
        f.write(source)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'pot':
        write_pot(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 6 and sys.argv[1] == 'js':
        write_js(*sys.argv[2:])
    else:
        sys.exit(__doc__)
