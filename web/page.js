'use strict';
// The page around the window program: starts it on the page's desktop and,
// beside the window, plays the melody of its upper box, shows it as RTTTL
// and offers it as WAV, MIDI, iMelody and ringing tone files, made by the
// same code as quavix-convert's; an on-screen keypad, copies, a shareable address and the
// last melody kept; a help with examples. When the program ends, or stops on
// an error of its own, the page says so and can start it again. The page's own words are English in
// the source and French when the reader prefers French; the window's stay its own.
(() => {
  const byId = (id) => document.getElementById(id);
  const desktop = byId('desktop');
  const tools = byId('tools');
  const tempo = byId('tempo');
  const listen = byId('listen');
  const listenStatus = byId('listen-status');
  const rtttl = byId('rtttl');
  const copy = byId('copy');
  const copyStatus = byId('copy-status');
  const nameField = byId('name');
  const buttons = [listen, copy, byId('wav'), byId('midi'), byId('imelody'), byId('ott')];
  const panels = [tools, byId('import'), byId('keypad')];

  // The formats of PageMelodyFile (web/page.cc).
  const RTTTL = 0, WAV = 1, MIDI = 2, IMELODY = 3, OTT = 4, NOTATION = 5;
  // The desktop's width in CSS pixels, and what a narrow screen leaves out
  // of it on each side (page.css).
  const DESKTOP_WIDTH = 432, DESKTOP_CROP = 12;

  let program = null;       // the running module; null once WinMain returned
  let endedWith = 0;        // WinMain's exit code, once it returned
  let failureWords = null;  // what says why the program stopped, if it failed
  let playing = null;       // {context, source} while Écouter plays

  // ---- The page's words --------------------------------------------------

  // 'fr' or 'en': the reader's choice if made, else French when the
  // browser prefers French, English otherwise.
  let language = 'en';

  // The page's words are English in the source, and French from the
  // catalogue of quavix-convert's messages, po/fr.po, which the build puts
  // before this file as quavixTranslations (web/page_words.py).

  // `text`, with printf's %s, %d, %+d, %zu and %llu replaced by `args`.
  function format(text, args) {
    return text.replace(/%(\+?)(?:ll|z)?[sdu]/g, (match, sign) => {
      const value = args.shift();
      return sign && value >= 0 ? '+' + String(value) : String(value);
    });
  }

  // Marks one of quavix-convert's messages, said by the page in the same
  // words (the build checks that the catalogue translates it).
  const N_ = (english) => english;

  // `english` in the page's language.
  function inLanguage(english) {
    const french = language === 'fr' ? quavixTranslations[english] : undefined;
    return typeof french === 'string' ? french : english;
  }

  // The same for words written here, with `args` for their %s and %d.
  function _(english, ...args) { return format(inLanguage(english), args); }

  // The words for `n` things, with n for their %d, or with `args` when
  // they say more than n: `one` or `many` in English, and in French the
  // plural form that n takes (1 and 0 the first).
  function ngettext(one, many, n, ...args) {
    const french = language === 'fr' ? quavixTranslations[one] : undefined;
    const form = Array.isArray(french) ? french[n > 1 ? 1 : 0] : n === 1 ? one : many;
    return format(form, args.length > 0 ? args : [n]);
  }

  function storedLanguage() {
    try {
      return localStorage.getItem('quavix.language');
    } catch {
      return null;
    }
  }

  function browserLanguage() {
    const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return /^fr\b/i.test(first) ? 'fr' : 'en';
  }

  // Shows the page's marked words, and the buttons' words of the moment, in
  // the page's language.
  function showWords() {
    document.documentElement.lang = language;
    for (const element of document.querySelectorAll('[data-l10n]')) {
      if (!element.dataset.l10n)
        element.dataset.l10n = element.textContent.trim().replace(/\s+/g, ' ');
      element.textContent = inLanguage(element.dataset.l10n);
    }
    for (const element of document.querySelectorAll('[data-l10n-label]')) {
      const word = inLanguage(element.dataset.l10nLabel);
      element.setAttribute('aria-label', word);
      if (element.hasAttribute('title')) element.title = word;
    }
    const other = language === 'fr' ? 'en' : 'fr';
    const switcher = byId('language');
    switcher.textContent = other === 'fr' ? 'Français' : 'English';
    switcher.lang = other;
    listen.textContent = playing === null ? _('Listen') : _('Stop');
    showEndedWords();
    for (const status of document.querySelectorAll('.side [role=status]')) status.textContent = '';
    if (program !== null) {
      showNotations();
      showPhones();
      update();
    }
  }

  // The system's own words of a window, which the presenter
  // (winapi/dom/presenter.js) shows in the page's language: its caption's
  // buttons and a message box's icon.
  N_('Minimize');
  N_('Close');
  N_('Error');
  N_('Question');
  N_('Warning');
  N_('Information');

  // `title`, a title of the program's tables of notations and phones
  // (notation/notations.cc, notation/profile.cc), in the page's language:
  // the build takes them from the tables, each in the catalogue with the
  // context "notation table" (web/page_words.py).
  function tableTitle(title) {
    const french =
        language === 'fr' ? quavixTranslations['notation table\u0004' + title] : undefined;
    return typeof french === 'string' ? french : title;
  }

  function onLanguage() {
    language = language === 'fr' ? 'en' : 'fr';
    try {
      localStorage.setItem('quavix.language', language);
    } catch {
      // Kept for this visit only.
    }
    showWords();
  }

  // ---- The window on the page --------------------------------------------

  // The window shown whole at the largest scale that fits, up to its own
  // size: with all of the desktop when it fits, else with a narrow strip of
  // the desktop around it. Zoom lays the window out again at that scale, so
  // its text stays sharp.
  function scaleWindow() {
    const room = byId('screen-box').clientWidth;
    const cropped = room < DESKTOP_WIDTH;
    const scale = cropped ? room / (DESKTOP_WIDTH - 2 * DESKTOP_CROP) : 1;
    byId('screen-box').classList.toggle('cropped', cropped);
    byId('screen').style.setProperty('--window-scale', String(scale));
  }

  function inputBox() { return program && program.elementOfWindow(program._PageInputBox()); }

  function outputBox() { return program && program.elementOfWindow(program._PageOutputBox()); }

  // Presses the window's "Générer" as the user would.
  function pressGenerate() {
    const button = program && program.elementOfWindow(program._PageGenerateButton());
    if (button) button.click();
  }

  // Puts `text` into the upper box as typing does.
  function setMelody(text) {
    const box = inputBox();
    if (!box) return;
    box.value = text;
    box.dispatchEvent(new Event('input', {bubbles: true}));
  }

  // ---- The on-screen keypad ----------------------------------------------

  // Types `key` (a character, or 'erase') into the upper box where its
  // caret is, replacing what is selected, as the phone's keys would.
  function onKey(key) {
    const box = inputBox();
    if (!box) return;
    forgetImport();
    const start = box.selectionStart, end = box.selectionEnd;
    if (key !== 'erase') {
      box.setRangeText(key, start, end, 'end');
    } else if (start !== end) {
      box.setRangeText('', start, end, 'end');
    } else if (start > 0) {
      box.setRangeText('', start - 1, start, 'end');
    } else {
      return;
    }
    box.dispatchEvent(new Event('input', {bubbles: true}));
  }

  // ---- The melody and its files ------------------------------------------

  // `text` in UTF-8 on the program's heap, NUL-terminated, for
  // use(pointer, size in bytes).
  function withString(text, use) {
    const module = program;
    const bytes = new TextEncoder().encode(text);
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    module.HEAPU8[pointer + bytes.length] = 0;
    try {
      return use(pointer, bytes.length);
    } finally {
      // Nothing more is asked of a module that failed meanwhile.
      if (program === module) module._free(pointer);
    }
  }

  // The melody's name as its RTTTL line and its files take it.
  function melodyName() {
    return withString(nameField.value, (pointer) => {
      const name = program._PageMelodyName(pointer);
      const end = program.HEAPU8.indexOf(0, name);
      return new TextDecoder().decode(program.HEAPU8.subarray(name, end));
    });
  }

  // The tempo field's value, or null when it is not a whole number in range.
  function bpm() {
    if (!/^[0-9]{1,3}$/.test(tempo.value)) return null;
    const value = Number(tempo.value);
    return value >= Number(tempo.min) && value <= Number(tempo.max) ? value : null;
  }

  // The bytes of the PageFile `file` of `module`, copied out.
  function fileBytes(module, file) {
    const data = module.HEAPU32[file >> 2];
    return module.HEAPU8.slice(data, data + module.HEAPU32[(file >> 2) + 1]);
  }

  // The melody of the window's upper box in `format`, but WAV (makeWav), as
  // bytes; null when the program has ended or the tempo is wrong.
  function melodyFile(format) {
    const beats = bpm();
    if (program === null || beats === null) return null;
    const file = withString(nameField.value, (name) => program._PageMelodyFile(format, beats, name));
    return file ? fileBytes(program, file) : null;
  }

  // The longest, in milliseconds, that the making of a WAV file holds the
  // page before it lets the page answer the reader (checks may change it).
  let sliceMs = 25;
  // What makeWav gives when it stopped before the end.
  const STOPPED = 'stopped';
  // The WAV file being made, if any: {stopped, owner, status}. The program makes
  // one at a time: a new one stops the one before.
  let making = null;

  // Where the samples are in a WAV file of 16-bit mono PCM, from its first
  // bytes, which hold its header: {rate, dataAt, dataSize}; null when they
  // do not hold it.
  function wavLayout(head) {
    const view = new DataView(head.buffer, head.byteOffset, head.byteLength);
    let rate = 0;
    for (let at = 12; at + 8 <= view.byteLength;) {
      const id = String.fromCharCode(...head.subarray(at, at + 4));
      const size = view.getUint32(at + 4, true);
      if (id === 'fmt ' && at + 16 <= view.byteLength) rate = view.getUint32(at + 12, true);
      if (id === 'data') return {rate, dataAt: at + 8, dataSize: size};
      at += 8 + size + (size & 1);
    }
    return null;
  }

  // Makes the melody's WAV file a piece at a time, in slices of about
  // sliceMs, between which the page answers the reader, and says in
  // `status` (if given) how much of the sound is made. `use(layout)` gives
  // the function that takes each piece (its bytes, and where they start in
  // the file). Resolves to the layout of wavLayout, null when the melody
  // has no sound (no note, a wrong tempo), or STOPPED when another file was
  // asked for, the reader stopped it (owner's stop()) or the program ended.
  async function makeWav(owner, status, use) {
    if (making !== null) making.stopped = true;
    const job = making = {stopped: false, owner, status};
    const module = program;
    const beats = bpm();
    if (module === null || beats === null) return null;
    let file = withString(nameField.value, (name) => module._PageMelodyFile(WAV, beats, name));
    let layout = null, take = null, at = 0, slice = performance.now();
    try {
      for (; file; file = module._PageMelodyNextPiece()) {
        const piece = fileBytes(module, file);
        if (layout === null) {
          layout = wavLayout(piece);
          if (layout === null) return null;
          take = use(layout);
        }
        take(piece, at);
        at += piece.length;
        if (performance.now() - slice >= sliceMs) {
          if (status) {
            const second = 2 * layout.rate;
            status.textContent = _('Making the sound: %d s of %d s…',
                                   Math.floor(Math.max(0, at - layout.dataAt) / second),
                                   Math.ceil(layout.dataSize / second));
          }
          await new Promise((resolve) => setTimeout(resolve, 0));
          if (job.stopped || program !== module) return STOPPED;
          slice = performance.now();
        }
      }
    } finally {
      if (making === job) making = null;
      // The words of a file made since in the same place stay.
      if (status && (making === null || making.status !== status)) status.textContent = '';
    }
    return layout;
  }

  // The function that puts the 16-bit samples of the WAV bytes it is given
  // (a piece, and where it starts in the file) into `samples`, as floats.
  function sampleTaker(samples, dataAt) {
    let low = -1;  // the first byte of a sample whose second is in the next piece
    let count = 0;
    const sample = (lowByte, highByte) => ((highByte << 24 >> 16) | lowByte) / 32768;
    return (piece, at) => {
      let k = Math.max(0, dataAt - at);
      if (low >= 0 && k < piece.length) {
        samples[count++] = sample(low, piece[k++]);
        low = -1;
      }
      for (; k + 1 < piece.length && count < samples.length; k += 2)
        samples[count++] = sample(piece[k], piece[k + 1]);
      if (k < piece.length && count < samples.length) low = piece[k];
    };
  }

  // The samples of the melody's WAV file, as floats, and their rate: what
  // Écouter plays. Null when there is nothing to play, STOPPED as makeWav.
  async function melodySamples(owner, status) {
    let samples = null;
    const layout = await makeWav(owner, status, ({dataAt, dataSize}) => {
      samples = new Float32Array(dataSize >> 1);
      return sampleTaker(samples, dataAt);
    });
    if (layout === null || layout === STOPPED) return layout;
    return samples.length === 0 ? null : {rate: layout.rate, samples};
  }

  // Starts the samples `pcm` in the audio context.
  function startSamples(context, pcm) {
    const buffer = context.createBuffer(1, pcm.samples.length, pcm.rate);
    buffer.copyToChannel(pcm.samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start();
    return source;
  }

  // Stops Écouter, while its sound is made or while it plays.
  function stopPlaying() {
    if (playing === null) return;
    const {context, source} = playing;
    playing = null;
    if (making !== null && making.owner === 'listen') making.stopped = true;
    if (source !== null) {
      source.onended = null;
      source.stop();
    }
    context.close();
    listen.textContent = _('Listen');
    listenStatus.textContent = '';
  }

  async function onListen() {
    if (playing !== null) {
      stopPlaying();
      return;
    }
    // Made on the reader's press, so that the browser lets it sound.
    const context = new AudioContext();
    const listening = playing = {context, source: null};
    listen.textContent = _('Stop');
    const pcm = await melodySamples('listen', listenStatus);
    if (playing !== listening) return;  // stopped meanwhile
    if (pcm === null || pcm === STOPPED) {
      stopPlaying();
      if (pcm === null) listenStatus.textContent = _('Nothing to listen to: the melody has no note.');
      return;
    }
    listening.source = startSamples(context, pcm);
    listening.source.onended = stopPlaying;
    listenStatus.textContent = _('Playing…');
  }

  // Hands the reader `blob` to keep as NAME.EXTENSION.
  function save(blob, extension) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = melodyName() + extension;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Downloads the melody as NAME.EXTENSION.
  function download(format, extension, type) {
    const bytes = melodyFile(format);
    if (bytes !== null) save(new Blob([bytes], {type}), extension);
  }

  // Downloads the melody's WAV file, made a slice at a time.
  async function downloadWav() {
    const pieces = [];
    const made = await makeWav('wav', byId('download-status'), () => (piece) => pieces.push(piece));
    if (made !== null && made !== STOPPED) save(new Blob(pieces, {type: 'audio/wav'}), '.wav');
  }

  // Puts `text` on the clipboard, falling back on selecting `field` and
  // copying; says how it went in `status`.
  async function copyText(text, field, status) {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      let copied = false;
      if (field) {
        field.select();
        copied = document.execCommand('copy');
      }
      if (!copied) {
        status.textContent = _('Cannot copy: select the text and copy it.');
        return false;
      }
    }
    status.textContent = _('Copied.');
    return true;
  }

  function onCopySendo() {
    const box = outputBox();
    const text = box ? box.value : '';
    if (text === '') {
      copyStatus.textContent = _('Nothing to copy: press "Générer" first.');
      return;
    }
    copyText(text, null, copyStatus);
  }

  // Follows the upper box, the tempo and the name.
  function update() {
    const good = bpm() !== null;
    const error = byId('tempo-error');
    error.textContent =
        good ? '' : _('The tempo is a whole number from %d to %d.', tempo.min, tempo.max);
    error.hidden = good;
    tempo.setAttribute('aria-invalid', String(!good));
    for (const button of [...buttons, ...document.querySelectorAll('button.from-table')])
      button.disabled = !good;
    if (program !== null)
      withString(phone.value, (pointer) => program._PageShape(semitones(), pointer));
    const line = good ? melodyFile(RTTTL) : null;
    rtttl.value = line === null ? '' : new TextDecoder().decode(line);
    // Without a tempo to make it, the melody's notes are not known: a box
    // with some text may hold some.
    const box = inputBox();
    if (program !== null) showProblems(good ? line !== null : !!box && box.value.trim() !== '');
    if (program !== null) offerImport(box ? box.value : '');
    copyStatus.textContent = '';
    keepMelody();
  }

  // Offers to import the upper box's text when it plainly is not keys but
  // another notation that the import reads.
  function offerImport(text) {
    const offer = byId('import-offer');
    const typed = notations.filter((row) => !row.binary);
    const notation = source === null && text.trim() !== '' ? guessedNotations(text, typed)[0] : '';
    offer.hidden = !notation;
    if (!notation) return;
    offer.dataset.notation = notation;
    byId('import-offer-words').textContent =
        _('This looks like %s, not keys of the Alcatel keypad.', notationTitle(notation));
  }

  function onImportOffer() {
    const box = inputBox();
    if (!box) return;
    byId('import-notation').value = byId('import-offer').dataset.notation;
    byId('import-text').value = box.value;
    onImport();
    byId('import').scrollIntoView({block: 'nearest'});
  }

  // ---- The address and the browser's storage ------------------------------

  // What the address brings back: the melody as the reader last gave it,
  // typed on the keypad or imported, and what shapes its sound.
  let source = null;  // {notation, text} or {notation, bytes} after an import
  let importedFile = false;  // the melody is a file's bytes, imported

  // The upper box's keys become the melody again, in place of an imported
  // one, which the files were made from (web/page.cc).
  function forgetImport() {
    source = null;
    importedFile = false;
    if (program !== null) program._PageForgetImport();
  }

  // The longest imported text that the address holds as it was written.
  const SHARED_IMPORT_MAX_CHARS = 4096;

  // The page's fields kept with the melody, by their key in the fragment,
  // each brought back to its defaultValue when the fragment lacks it. A
  // choice that shapes the melody (the phone, a transposition) adds its
  // field here, and calls update() when it changes.
  const phone = byId('phone');
  const transposeField = byId('transpose');
  const keptFields = {t: tempo, n: nameField, p: phone, s: transposeField};

  // The melody as fragment parameters: m (the melody), f (its notation),
  // then those of keptFields: t (the tempo), n (the name); empty when the
  // upper box is empty.
  function melodyParameters() {
    const box = inputBox();
    if (!box || box.value === '') return '';
    const fields = new URLSearchParams();
    // A long imported text goes as its keys, which are shorter; a file's
    // bytes in base64.
    const imported = source !== null && (source.bytes !== undefined ||
                                         source.text.length <= SHARED_IMPORT_MAX_CHARS);
    fields.set('m', !imported ? box.value
                    : source.bytes !== undefined ? btoa(String.fromCharCode(...source.bytes))
                    : source.text);
    fields.set('f', imported ? source.notation : 'alcatel');
    for (const [key, field] of Object.entries(keptFields))
      if (field.value !== '') fields.set(key, field.value);
    return fields.toString();
  }

  // The address and the storage follow the melody.
  function keepMelody() {
    const fields = melodyParameters();
    const address = location.pathname + location.search + (fields ? '#' + fields : '');
    if (address !== location.pathname + location.search + location.hash)
      history.replaceState(null, '', address);
    try {
      if (fields) localStorage.setItem('quavix.melody', fields);
    } catch {
      // Not kept: the address still holds it.
    }
  }

  // What a kept field holds when the address does not say: a menu its
  // first choice.
  function defaultOf(field) {
    return field.localName === 'select' ? field.options[0].value : field.defaultValue;
  }

  // Brings back a melody of melodyParameters(), and converts it; false when
  // `fields` holds none.
  function restoreMelody(fields) {
    const melody = new URLSearchParams(fields);
    if (!melody.has('m') || program === null) return false;
    // The fields as the reader left them; those that the address leaves
    // out take their default, or what an imported melody gives (its tempo,
    // its name), as the import's words say. A value that the field refuses
    // (a tempo in letters) leaves it empty: the default then.
    for (const [key, field] of Object.entries(keptFields)) {
      field.value = melody.has(key) ? melody.get(key) : defaultOf(field);
      if (field.value === '') field.value = defaultOf(field);
    }
    const notation = melody.get('f');
    const select = byId('import-notation');
    const row = notations.find((row) => row.name === notation);
    const takes = {tempo: !melody.has('t'), name: !melody.has('n')};
    let bytes = null;
    try {
      if (row && row.binary) bytes = Uint8Array.from(atob(melody.get('m')), (c) => c.charCodeAt(0));
    } catch {
      // Not base64: taken as keys.
    }
    if (bytes !== null) {
      importBytes(bytes, notation, '', takes);
    } else if (![...select.options].some((option) => option.value === notation)) {
      forgetImport();
      setMelody(melody.get('m'));
      pressGenerate();
    } else {
      select.value = notation;
      byId('import-text').value = melody.get('m');
      onImport(takes);
    }
    update();
    return true;
  }

  function storedMelody() {
    try {
      return localStorage.getItem('quavix.melody') || '';
    } catch {
      return '';
    }
  }

  async function onShare() {
    keepMelody();
    const status = byId('share-status');
    if (await copyText(location.href, null, status))
      status.textContent = _('Address copied: it brings back this melody.');
  }

  // ---- Import ------------------------------------------------------------

  // The changes that the fit made, in quavix-convert's words, or '' when
  // none.
  function fitting(counts) {
    return [
      counts.wholes &&
          ngettext(
              '%d whole note played as a half note', '%d whole notes played as half notes',
              counts.wholes),
      counts.shorts &&
          ngettext(
              '%d sixteenth or thirty-second note played as an eighth note',
              '%d sixteenth or thirty-second notes played as eighth notes', counts.shorts),
      counts.dotted &&
          ngettext('%d dotted note shortened', '%d dotted notes shortened', counts.dotted),
      counts.raised &&
          ngettext('%d note raised by an octave', '%d notes raised by an octave', counts.raised),
      counts.lowered &&
          ngettext('%d note lowered by an octave', '%d notes lowered by an octave', counts.lowered),
      counts.triplets &&
          ngettext(
              '%d note of a triplet played at its plain length',
              '%d notes of a triplet played at their plain length', counts.triplets),
    ].filter((part) => part)
        .join(_(', '));
  }

  // Where a bad token starts, in characters of its line.
  function column(text, line, byteColumn) {
    const bytes = new TextEncoder().encode(text.split('\n')[line - 1] || '');
    return [...new TextDecoder().decode(bytes.subarray(0, byteColumn - 1))].length + 1;
  }

  // The messages of quavix-convert for a read error, by its kind
  // (web/page.cc).
  const READ_ERRORS = {
    sendoToken: N_('%s, line %llu, column %zu: "%s" is not a Sendo note or rest (such as 4c2, ' +
                   '2#d3 or 8-)'),
    rtttlSections: N_('%s, line %llu, column %zu: "%s" is not an RTTTL melody ' +
                      '(NAME:d=4,o=5,b=125:NOTES)'),
    rtttlSetting: N_('%s, line %llu, column %zu: "%s" is not an RTTTL setting (d=%s, o=%d to ' +
                     '%d, b=tempo)'),
    rtttlNote: N_('%s, line %llu, column %zu: "%s" is not an RTTTL note (such as 8c#6, 4.p or ' +
                  '2h)'),
    composerNote: N_('%s, line %llu, column %zu: "%s" is not a Nokia Composer note or rest ' +
                     '(such as 4c1, 8.#a2 or 16-)'),
    composerKeys: N_('%s, line %llu, column %zu: "%s" are not keys the Nokia Composer takes ' +
                     '(such as 788, 1* or 4#9: lengths from 1 to 32, no # on 0, 3 or 7)'),
    imelodyBegin: N_('%s, line %llu, column %zu: "%s" is not an iMelody (BEGIN:IMELODY first)'),
    imelodyVersion: N_('%s, line %llu, column %zu: "%s" is not an iMelody version (1.0 or 1.2)'),
    imelodyNoMelody: N_('%s, line %llu, column %zu: "%s" comes before any MELODY: line'),
    imelodyNoEnd: N_('%s, line %llu, column %zu: "%s" is not the END:IMELODY line'),
    imelodyNote: N_('%s, line %llu, column %zu: "%s" is not an iMelody note or rest (such as ' +
                    '*5#c3., e2 or r1)'),
    imelodyRepeat: N_('%s, line %llu, column %zu: "%s" is not an iMelody repeat ("( ... @n)", ' +
                      'not nested)'),
    imelodyTooLong: N_('%s, line %llu, column %zu: "%s" makes more notes than are read'),
  };

  // What the RTTTL settings take, for the message of a bad one: its lengths
  // ("1, 2, 4, 8, 16 or 32") and octaves; nothing for another error.
  function settingsTaken(outcome) {
    if (!outcome.lengths) return [];
    const lengths = outcome.lengths.map(String);
    const last = lengths.pop();
    return [lengths.length ? lengths.join(_(', ')) + _(' or ') + last : last,
            outcome.lowestOctave, outcome.highestOctave];
  }

  // What a reader left out, or read one way of several (web/page.cc), in
  // quavix-convert's words.
  function remarkWords(outcome, input) {
    const n = outcome.count;
    switch (outcome.remark) {
      case 'effectsSkipped':
        return ngettext('%s, line %llu: %d light or vibration command skipped',
                        '%s, line %llu: %d light or vibration commands skipped', n, input, 1, n);
      case 'volumesSkipped':
        return ngettext('%s, line %llu: %d volume change skipped',
                        '%s, line %llu: %d volume changes skipped', n, input, 1, n);
      case 'endlessRepeats':
        return ngettext('%s, line %llu: %d endless repeat played once',
                        '%s, line %llu: %d endless repeats played once', n, input, 1, n);
      case 'repeats':
        return ngettext(
            '%s, line %llu: %d repeat "(...@n)" played once and then n times again, as Android ' +
                'plays it; some players play it n times in all',
            '%s, line %llu: %d repeats "(...@n)" played once and then n times again, as Android ' +
                'plays them; some players play them n times in all',
            n, input, 1, n);
      case 'beatIgnored':
        return _('%s, line %llu: BEAT is not a tempo from %d to %d, the player\'s %d used',
                 input, 1, outcome.min, outcome.max, outcome.used);
      case 'readDifferently':
        return ngettext(
            '%s, line %llu: %d note sounds in another octave in players that take an octave ' +
                'prefix for one note only (gammu), the first at line %zu, column %zu',
            '%s, line %llu: %d notes sound in another octave in players that take an octave ' +
                'prefix for one note only (gammu), the first at line %zu, column %zu',
            n, input, 1, n, outcome.line, outcome.column);
      case 'sharpsBefore':
        return ngettext(
            '%s, line %llu, column %zu: %d sharp written before its letter ("#f") read as after ' +
                'it ("f#")',
            '%s, line %llu, column %zu: %d sharps written before their letter ("#f") read as ' +
                'after it ("f#"), the first here',
            n, input, outcome.line, outcome.column, n);
      case 'sharpsUnderscored':
        return ngettext('%s, line %llu, column %zu: %d sharp written "_" ("f_") read as "#"',
                        '%s, line %llu, column %zu: %d sharps written "_" ("f_") read as "#", ' +
                            'the first here',
                        n, input, outcome.line, outcome.column, n);
      case 'styleIgnored':
        return _('%s, line %llu: the style s= left out, the notes are played as written', input,
                 1);
      case 'loopsPlayedOnce':
        return n >= 15 ? _('%s, line %llu: l=%d asks to loop for ever; the melody is played once',
                           input, 1, n)
                       : _('%s, line %llu: l=%d asks for loops; the melody is played once', input,
                           1, n);
      default:
        return '';
    }
  }

  // quavix-convert's messages for a MIDI file that cannot be read, by the
  // kind of its error (web/page.cc), each said with the import box, the
  // byte and the error's token (cli/midi_input.cc).
  const MIDI_ERRORS = {
    midiNotMidi: N_('%s, byte %zu: not a Standard MIDI File (it does not start with "MThd")'),
    midiTruncated: N_('%s, byte %zu: the MIDI file is cut short'),
    midiHeader: N_('%s, byte %zu: the MIDI file\'s header is not valid'),
    midiFormat: N_('%s, byte %zu: MIDI format %s is not read, only formats 0 and 1 (format 2 ' +
                   'holds separate songs)'),
    midiDivision: N_('%s, byte %zu: time in SMPTE frames (%s a second) is not read, only ticks ' +
                     'a quarter note'),
    midiQuantity: N_('%s, byte %zu: a MIDI number of more than 4 bytes'),
    midiStatus: N_('%s, byte %zu: a byte that starts no MIDI event'),
    midiRunningStatus: N_('%s, byte %zu: MIDI data without a status byte before it'),
    midiDataByte: N_('%s, byte %zu: a MIDI status byte where a data byte belongs'),
  };

  // Why a ringing tone cannot be read, by its kind (web/page.cc), in
  // quavix-convert's words.
  const OTT_ERRORS = {
    ottCommand: N_('not a ringing tone command'),
    ottSongType: N_('a song type other than basic'),
    ottTruncated: N_('the bytes end inside the tune'),
    ottInstruction: N_('an instruction the format does not define'),
  };

  // What a session did (web/page.cc's outcomes), each in quavix-convert's
  // words, the import box named as its label names it.
  function outcomeWords(outcome, text) {
    const input = _('Melody to import');
    switch (outcome.kind) {
      case 'readFailed':
        if (OTT_ERRORS[outcome.error]) {
          const why = inLanguage(OTT_ERRORS[outcome.error]);
          return outcome.token === ''
              ? _('%s, byte %zu: not a Smart Messaging ringing tone that is read (%s)', input,
                  outcome.offset, why)
              : _('%s, byte %zu: %s: not a Smart Messaging ringing tone that is read (%s)', input,
                  outcome.offset, outcome.token, why);
        }
        if (outcome.error === 'midiTooLarge') {
          return _('%s: a MIDI file of more than the %zu bytes that are read', input, outcome.max);
        }
        if (MIDI_ERRORS[outcome.error]) {
          return format(inLanguage(MIDI_ERRORS[outcome.error]),
                        [input, outcome.offset, outcome.token]);
        }
        return format(inLanguage(READ_ERRORS[outcome.error] || READ_ERRORS.rtttlNote),
                      [input, outcome.line, column(text, outcome.line, outcome.column),
                       outcome.token, ...settingsTaken(outcome)]);
      case 'inputTooLong':
        if (outcome.bytes) {
          return _('%s: a file of %llu bytes, more than the %zu that are read', input,
                   outcome.length, outcome.max);
        }
        return _('%s, line %llu: melody of %llu characters, more than the %zu that are read',
                 input, 1, outcome.length, outcome.max);
      case 'fitChanged':
        return _('%s, line %llu: %s', input, 1, fitting(outcome));
      case 'tempoBrought':
        return _('%s, line %llu: tempo b=%d outside %d to %d, %d used', input, 1, outcome.own,
                 outcome.min, outcome.max, outcome.used);
      case 'midiTaken': {
        const parts = outcome.parts.map(([notes, track, channel]) =>
            ngettext('%d of track %d (channel %d)', '%d of track %d (channel %d)', notes, notes,
                     track, channel));
        return [
          outcome.leftOut > 0 &&
              ngettext('%s: the melody of track %d, channel %d; %d note of the other tracks ' +
                           'and channels left out: %s',
                       '%s: the melody of track %d, channel %d; %d notes of the other tracks ' +
                           'and channels left out: %s',
                       outcome.leftOut, input, outcome.track, outcome.channel, outcome.leftOut,
                       parts.join(_(', '))),
          outcome.overlapped > 0 &&
              ngettext('%s: %d note that sounded with others left out, to keep one line ' +
                           '(--voice=%s)',
                       '%s: %d notes that sounded with others left out, to keep one line ' +
                           '(--voice=%s)',
                       outcome.overlapped, input, outcome.overlapped, 'highest'),
          outcome.moved > 0 &&
              ngettext('%s: %d note moved by more than a 64th to a length from a whole to a ' +
                           '32nd',
                       '%s: %d notes moved by more than a 64th to lengths from a whole to a ' +
                           '32nd',
                       outcome.moved, input, outcome.moved),
        ].filter(Boolean).join('. ');
      }
      case 'midiNoMelody':
        return _('%s: the only notes are percussion, on channel 10; --channel=10 takes them as ' +
                     'a melody',
                 input);
      case 'outputTooLong':
        return _('%s, line %llu: keypad text of %zu characters; the window converts only ' +
                     'its first %zu',
                 input, 1, outcome.chars, outcome.max);
      case 'remarked':
        return remarkWords(outcome, input);
      default:
        return '';
    }
  }

  // The choices of the import's notation, from the program's table of
  // notations.
  // ---- The phone: its problems, and the melody moved -----------------------

  // A NUL-terminated JSON text of the program.
  function readJsonText(pointer) {
    if (!pointer || program === null) return null;
    const end = program.HEAPU8.indexOf(0, pointer);
    return JSON.parse(new TextDecoder().decode(program.HEAPU8.subarray(pointer, end)));
  }

  function showPhones() {
    const chosen = phone.value;
    const none = phone.options[0];
    phone.replaceChildren(none, ...readJsonText(program._PagePhones()).map((row) => {
      const option = document.createElement('option');
      option.value = row.name;
      option.textContent = row.name + ' (' + tableTitle(row.title) + ')';
      return option;
    }));
    phone.value = chosen;
  }

  // The semitones of the transposition field, 0 when it is not a whole
  // number in range.
  function semitones() {
    if (!/^-?[0-9]{1,3}$/.test(transposeField.value)) return 0;
    const value = Number(transposeField.value);
    return Math.abs(value) <= Number(transposeField.max) ? value : 0;
  }

  // What one problem of melody/check.h is, in quavix-convert --check's words:
  // one line for each of its kinds, in the order of MelodyProblem::Kind.
  function problemWords(p, name) {
    const kinds = [
      () => _('\'%s\' right after \'%s\' is taken as its separator and dropped', p.token, p.after),
      () => _('\'%s\' is skipped: it starts no note and marks none', p.token),
      () => _('the window converts only the first %d characters: the rest is dropped', p.limit),
      () => ngettext('\'%s\' is note %d of %d, %s takes %d: %d note would be dropped',
                     '\'%s\' is note %d of %d, %s takes %d: %d notes would be dropped',
                     p.fitted, p.token, p.limit + 1, p.value, name, p.limit, p.fitted),
      () => _('\'%s\': %s plays no note of 1/%d; it would be 1/%d', p.token, name, p.value, p.fitted),
      () => ngettext('\'%s\': %d dot, %s plays at most %d; it would have %d',
                     '\'%s\': %d dots, %s plays at most %d; it would have %d', p.value,
                     p.token, p.value, name, p.limit, p.fitted),
      () => _('\'%s\': %s plays no triplet; it would be played at its plain length', p.token, name),
      () => _('\'%s\': octave %d, outside the %d to %d of %s; it would be in octave %d',
              p.token, p.value, p.limit, p.limit2, name, p.fitted),
      () => _('tempo %d, which %s does not play; it would be %d', p.value, name, p.fitted),
      () => _('a name of %d characters, %s takes %d; it would be cut', p.value, name, p.limit),
      () => ngettext('%d characters, %s takes %d: the last %d note would be dropped',
                     '%d characters, %s takes %d: the last %d notes would be dropped',
                     p.fitted, p.value, name, p.limit, p.fitted),
      () => ngettext('%d bytes, %s takes %d: the last %d note would be dropped',
                     '%d bytes, %s takes %d: the last %d notes would be dropped',
                     p.fitted, p.value, name, p.limit, p.fitted),
      () => ngettext('the whole melody would move by %+d octave: %d of its %d notes in the ' +
                         'octaves of %s',
                     'the whole melody would move by %+d octaves: %d of its %d notes in the ' +
                         'octaves of %s',
                     Math.abs(p.value), p.value, p.limit, p.limit2, name),
      () => _('\'%s\': %s reads a dot only before the octave; it would be written so', p.token,
              name),
      () => _('tempo b=%d outside %d to %d; it would be %d', p.value, p.limit, p.limit2, p.fitted),
      () => p.fitted > 0
          ? ngettext('\'%s\': %d Hz, below the %d Hz that %s plays; it would be an octave up',
                     '\'%s\': %d Hz, below the %d Hz that %s plays; it would be %d octaves up',
                     p.fitted, p.token, p.value, p.limit, name, p.fitted)
          : ngettext('\'%s\': %d Hz, above the %d Hz that %s plays; it would be an octave down',
                     '\'%s\': %d Hz, above the %d Hz that %s plays; it would be %d octaves down',
                     -p.fitted, p.token, p.value, p.limit, name, -p.fitted),
    ];
    return kinds[p.kind] ? kinds[p.kind]() : '';
  }

  // Selects the `length` characters of the upper box from `line` and
  // `column`, both from 1, and shows them.
  function markInBox(line, column, length, box = inputBox()) {
    if (!box) return;
    const lines = box.value.split('\n');
    let at = 0;
    for (let k = 0; k < line - 1 && k < lines.length; ++k) at += lines[k].length + 1;
    at += column - 1;
    box.focus();
    box.setSelectionRange(at, at + Math.max(length, 1));
  }

  // Lists the problems of the upper box's melody for the chosen phone, each
  // a button that marks its place in the box; `hasNotes` when the melody
  // has a note or a rest to play.
  function showProblems(hasNotes) {
    const list = byId('problems');
    const name = phone.value || 'sendo';
    const problems = withString(phone.value, (pointer) =>
        readJsonText(program._PageCheck(pointer, semitones(), 0))) || [];
    // An imported melody's problems are placed in its text, in the import's
    // box; a file's bytes have no place to show.
    const imported = source !== null;
    list.replaceChildren(...problems.map((p) => {
      const item = document.createElement('li');
      if (importedFile) {
        item.append(problemWords(p, name));
        return item;
      }
      const at = imported ? column(source.text, p.line, p.column) : p.column;
      const where = document.createElement('button');
      where.type = 'button';
      where.className = 'link';
      where.textContent = _('line %d, column %d', p.line, at);
      where.addEventListener('click', () => markInBox(
          p.line, at, [...p.token].length, imported ? byId('import-text') : inputBox()));
      item.append(where, ': ' + problemWords(p, name));
      return item;
    }));
    if (problems.length === 0) {
      const item = document.createElement('li');
      item.textContent = hasNotes
          ? _('No problem: the phone plays this melody as it is.')
          : _('No melody yet: type one on the keypad, or import one.');
      list.append(item);
    }
  }

  // Moves the melody by `step` semitones.
  function onTranspose(step) {
    const most = Number(transposeField.max);
    transposeField.value = String(Math.max(-most, Math.min(most, semitones() + step)));
    update();
  }

  // Moves the melody by the octaves that bring most of its notes into the
  // phone's.
  function onFit() {
    transposeField.value = String(withString(phone.value, (pointer) =>
        program._PageFitShift(pointer, semitones())));
    update();
  }

  // The notations that a melody is imported from (web/page.cc's
  // PageNotations), once the program runs.
  let notations = [];

  // The import's menu: the notation guessed from the melody, or one of the
  // table's that are typed.
  function showNotations() {
    const select = byId('import-notation');
    const chosen = select.value;
    const table = readJson(program._PageNotations());
    notations = table.filter((row) => row.reads);
    showDownloads(table);
    const guessed = document.createElement('option');
    guessed.value = '';
    guessed.textContent = _('Guessed from the melody');
    select.replaceChildren(guessed, ...notations.filter((row) => !row.binary).map((row) => {
      const option = document.createElement('option');
      option.value = row.name;
      option.textContent = tableTitle(row.title);
      return option;
    }));
    select.value = chosen;
    if (select.selectedIndex < 0) select.value = '';
  }

  // The notations written to a file that have no button of their own (the
  // RTTTL line, iMelody, OTT): a button each, after those, named by the
  // table's title.
  function showDownloads(table) {
    const own = ['rtttl', 'imelody', 'ott'];
    const buttons = table.filter((row) => row.writes && !own.includes(row.name) &&
                                          row.extensions.length > 0 && row.extensions[0] !== '.txt')
                        .map((row) => {
                          const button = document.createElement('button');
                          button.type = 'button';
                          button.id = 'download-' + row.name;
                          button.textContent = tableTitle(row.title);
                          button.className = 'from-table';
                          button.disabled = bpm() === null;
                          button.addEventListener('click', () => {
                            withString(row.name, (name) => program._PageChooseNotation(name));
                            download(NOTATION, row.extensions[0],
                                     row.binary ? 'application/octet-stream' : 'text/plain');
                          });
                          return button;
                        });
    for (const old of document.querySelectorAll('button.from-table')) old.remove();
    byId('ott').after(...buttons);
  }

  // The notations that `text` (a string, or bytes) plainly is written in,
  // most likely first, among those of `rows`.
  function guessedNotations(text, rows) {
    const bytes = typeof text === 'string' ? new TextEncoder().encode(text) : text;
    const module = program;
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    try {
      const names = readJson(module._PageGuessNotations(pointer, bytes.length)) || [];
      return names.filter((name) => rows.some((row) => row.name === name));
    } finally {
      if (program === module) module._free(pointer);
    }
  }

  // The title of the notation called `name`, in the page's language.
  function notationTitle(name) {
    const row = notations.find((row) => row.name === name);
    return row ? tableTitle(row.title) : name;
  }

  // The JSON object of a PageFile of the program; null for none, or when
  // the program failed meanwhile.
  function readJson(file) {
    if (!file || program === null) return null;
    const data = program.HEAPU32[file >> 2];
    const size = program.HEAPU32[(file >> 2) + 1];
    return JSON.parse(new TextDecoder().decode(program.HEAPU8.subarray(data, data + size)));
  }

  // Reads the import box in its notation, puts the melody, in the keypad
  // notation, into the window's upper box, as a paste would, and presses
  // "Générer"; `takes` says whether the melody's own tempo and name go into
  // their fields (both unless the address gives them).
  function onImport(takes = {tempo: true, name: true}) {
    const status = byId('import-status');
    const text = byId('import-text').value;
    const notation = byId('import-notation').value ||
                     guessedNotations(text, notations.filter((row) => !row.binary))[0];
    if (!notation) {
      status.textContent =
          _('Quavix cannot tell which notation this melody is written in: choose it in the menu.');
      return;
    }
    // As quavix-convert --from, the final line break left out of the count.
    const chars = [...text.replace(/\r?\n$/, '')].length;
    if (chars > program._PageImportMaxChars()) {
      status.textContent = _('The text to import is %d characters long: Quavix imports %d at most.',
                             chars, program._PageImportMaxChars());
      return;
    }
    const result = readJson(withString(
        notation, (name) => withString(text, (pointer, size) =>
                                           program._PageImport(name, pointer, size))));
    showImported(result, notation, text, takes);
  }

  // Reads the MIDI file or the ringing tone picked, as onImport reads a
  // text: a ringing tone by its extension, as quavix-convert takes it.
  async function onImportFile() {
    const picked = byId('import-file').files[0];
    if (!picked || !program) return;
    byId('import-file-name').textContent = picked.name;
    const bytes = new Uint8Array(await picked.arrayBuffer());
    const module = program;
    if (!module) return;
    // Its notation, as quavix-convert takes a file's: by its extension, else
    // by what it plainly is, else the menu's.
    const dot = picked.name.lastIndexOf('.');
    const extension = dot > 0 ? picked.name.slice(dot).toLowerCase() : '';
    // ".txt" says nothing: it is the keypad's as much as any text's.
    const notation =
        (extension !== '.txt' && notations.find((row) => row.extensions.includes(extension)) ||
         {}).name ||
        guessedNotations(bytes, notations)[0] || byId('import-notation').value;
    if (!notation) {
      byId('import-status').textContent =
          _('Quavix cannot tell which notation this melody is written in: choose it in the menu.');
      return;
    }
    const row = notations.find((row) => row.name === notation);
    const text = row && !row.binary ? new TextDecoder().decode(bytes) : '';
    // A text goes into the import's box, where its problems are shown.
    if (text !== '') byId('import-text').value = text;
    importBytes(bytes, notation, text);
  }

  // The most bytes of an imported file that the address holds.
  const SHARED_IMPORT_MAX_BYTES = 3072;

  // Imports the file `bytes` in `notation` (`text` when it is a text), as
  // onImport imports a text.
  function importBytes(bytes, notation, text, takes = {tempo: true, name: true}) {
    const module = program;
    const pointer = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, pointer);
    let result;
    try {
      result = withString(notation, (name) => readJson(module._PageImport(name, pointer,
                                                                          bytes.length)));
    } finally {
      if (program === module) module._free(pointer);
    }
    showImported(result, notation, text, takes,
                 text === '' && bytes.length <= SHARED_IMPORT_MAX_BYTES ? bytes : null);
  }

  // Puts what PageImport made of a melody in `notation` into the window, as a
  // paste would, presses "Générer" and says what happened; the melody's own
  // tempo and name go into their fields as `takes` says.
  function showImported(result, notation, text, takes = {tempo: true, name: true}, bytes = null) {
    const status = byId('import-status');
    if (result === null) return;
    // quavix-convert's messages are not sentences of their own.
    const said = result.outcomes.map((outcome) => outcomeWords(outcome, text))
                     .filter((words) => words !== '')
                     .map((words) => words + '.');
    if (!result.read) {
      status.textContent = said.join(' ');
      return;
    }
    const keys = result.keys;
    // What the fit changed is the keypad's rendering: the melody stays as read.
    said.unshift(ngettext('Melody imported: %d note or rest, shown on the keypad as the ' +
                              'Alcatel phones play it.',
                          'Melody imported: %d notes and rests, shown on the keypad as the ' +
                              'Alcatel phones play it.',
                          keys.split(' ').filter((k) => k).length));
    if (result.ownTempo !== 0 && takes.tempo) {
      tempo.value = String(result.tempo);
      if (result.tempo === result.ownTempo) said.push(_('Tempo %d.', result.tempo));
    }
    // The notations that name their melodies, and a melody that has a name.
    if (takes.name && (result.name !== '' || ['rtttl', 'imelody', 'ott'].includes(notation))) {
      nameField.value = result.name;
      if (nameField.value !== '') said.push(_('Name %s.', melodyName()));
    }
    setMelody(keys);
    // The address keeps a text, a file's bytes, or the keys of a long file.
    source = text !== '' ? {notation, text} : bytes !== null ? {notation, bytes} : null;
    importedFile = text === '';
    pressGenerate();
    update();
    status.textContent = said.join(' ');
  }

  // ---- The program's run -------------------------------------------------

  // Says that the program ended: with `exitCode`, or on an error when
  // `failure`, a function that gives what to say, is given.
  function showEnded(exitCode, failure) {
    program = null;
    stopPlaying();
    for (const panel of panels) panel.disabled = true;
    rtttl.value = '';
    endedWith = exitCode;
    failureWords = failure || null;
    showEndedWords();
    byId('exited').hidden = failureWords !== null;
    byId('failure').hidden = failureWords === null;
    byId('ended').hidden = false;
  }

  // What the page says of the program's end, in the page's language.
  function showEndedWords() {
    byId('exited').textContent = _('Quavix has ended (exit code %d).', endedWith);
    byId('failure').textContent = failureWords ? failureWords() : '';
  }

  function onProgramEnded(exitCode) { showEnded(exitCode); }

  // The module aborted (out of memory, say) or trapped: nothing of it can
  // be trusted any more, so its windows go, and the page says so in words.
  function onProgramFailed(what) {
    if (!byId('ended').hidden) return;
    const text = String((what && what.message) || what || '');
    const outOfMemory = /\bOOM\b/.test(text);
    const detail = text.replace(/^Aborted\((.*?)\).*$/s, '$1').replace(/^(.+)$/s, ' ($1)');
    desktop.replaceChildren();
    showEnded(
        1,
        () =>
            _('Quavix stopped on an internal error%s. What was under way is lost: start ' +
                  'Quavix again to go on from the last melody kept.',
              outOfMemory ? _(' (out of memory)') : detail));
  }

  // An error of the module, whichever handler it reached.
  const isProgramError = (error) => error instanceof WebAssembly.RuntimeError;
  window.addEventListener('error', (event) => {
    if (!isProgramError(event.error)) return;
    event.preventDefault();
    onProgramFailed(event.error);
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (!isProgramError(event.reason)) return;
    event.preventDefault();
    onProgramFailed(event.reason);
  });

  async function start() {
    byId('ended').hidden = true;
    let module;
    try {
      module = await Quavix({desktop, onProgramEnded, onAbort : onProgramFailed, inLanguage});
    } catch (error) {
      onProgramFailed(error);
      return;
    }
    // The program may have ended already while it started.
    if (byId('ended').hidden === false) return;
    program = module;
    showNotations();
    showPhones();
    transposeField.max = String(program._PageMaxTranspose());
    transposeField.min = String(-program._PageMaxTranspose());
    tempo.min = String(program._PageTempo(1));
    tempo.max = String(program._PageTempo(2));
    tempo.defaultValue = String(program._PageTempo(0));
    if (tempo.value === '') tempo.value = tempo.defaultValue;
    inputBox().inputMode = 'tel';
    for (const panel of panels) panel.disabled = false;
    // The melody of the address, else the last one kept: on a visit, and
    // when the program starts again after it ended.
    if (!restoreMelody(location.hash.slice(1))) restoreMelody(storedMelody());
    update();
    performance.mark('quavix-usable');
  }

  language = storedLanguage() || browserLanguage();
  showWords();
  byId('language').addEventListener('click', onLanguage);

  // Opened from a file, the browser does not fetch the program's
  // WebAssembly: say how to serve the page instead.
  if (location.protocol === 'file:') {
    byId('unserved').hidden = false;
    return;
  }

  scaleWindow();
  new ResizeObserver(scaleWindow).observe(byId('screen-box'));
  desktop.addEventListener('input', (event) => {
    // What the reader types replaces an imported melody.
    if (event.isTrusted) forgetImport();
    update();
  });
  tempo.addEventListener('input', update);
  phone.addEventListener('change', update);
  transposeField.addEventListener('input', update);
  for (const button of document.querySelectorAll('[data-transpose]'))
    button.addEventListener('click', () => onTranspose(Number(button.dataset.transpose)));
  byId('fit').addEventListener('click', onFit);
  nameField.addEventListener('input', update);
  listen.addEventListener('click', onListen);
  copy.addEventListener('click', () => copyText(rtttl.value, rtttl, copyStatus));
  byId('copy-sendo').addEventListener('click', onCopySendo);
  byId('wav').addEventListener('click', downloadWav);
  byId('midi').addEventListener('click', () => download(MIDI, '.mid', 'audio/midi'));
  byId('imelody').addEventListener('click', () => download(IMELODY, '.imy', 'text/x-imelody'));
  byId('ott').addEventListener(
      'click', () => download(OTT, '.ott', 'application/vnd.nokia.ringing-tone'));
  byId('share').addEventListener('click', onShare);
  byId('restart').addEventListener('click', start);
  byId('import-button').addEventListener('click', () => onImport());
  byId('import-file').addEventListener('change', onImportFile);
  byId('import-file-button').addEventListener('click', () => byId('import-file').click());
  byId('import-offer-button').addEventListener('click', onImportOffer);
  for (const key of document.querySelectorAll('[data-key]'))
    key.addEventListener('click', () => onKey(key.dataset.key));
  for (const example of document.querySelectorAll('[data-melody]'))
    example.addEventListener('click', () => {
      forgetImport();
      setMelody(example.dataset.melody);
      pressGenerate();
      byId('screen').scrollIntoView({block: 'nearest'});
    });
  window.addEventListener('hashchange', () => restoreMelody(location.hash.slice(1)));

  // For checks: the melody as Écouter plays it, rendered offline, in units
  // of the 16-bit samples (whole numbers when nothing was lost).
  window.quavixPage = {
    // The running module, to make it fail as a bug would.
    program: () => program,

    // Sets the longest slice of the making of a WAV file, in ms: 0 lets
    // the page answer after each piece.
    setSliceMs(ms) { sliceMs = ms; },

    async renderMelody() {
      const pcm = await melodySamples('render', null);
      if (pcm === null || pcm === STOPPED) return [];
      const context = new OfflineAudioContext(1, pcm.samples.length, pcm.rate);
      startSamples(context, pcm);
      const rendered = await context.startRendering();
      return Array.from(rendered.getChannelData(0), (x) => x * 32768);
    },
  };

  start();
  // Cached for the next visits, and for visits without a network.
  if ('serviceWorker' in navigator)
    window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));
})();
