'use strict';
// The page around the window program: starts it on the page's desktop and,
// beside the window, plays the melody of its upper box, shows it as RTTTL
// and offers it as WAV and MIDI files, made by the same code as
// quavix-convert's. When the program ends the page says so and can start it
// again.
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
  const buttons = [listen, copy, byId('wav'), byId('midi')];

  // The formats of PageMelodyFile and the notations of PageImport
  // (web/page.cc).
  const RTTTL = 0, WAV = 1, MIDI = 2, SENDO = 3;

  let program = null;  // the running module; null once WinMain returned
  let playing = null;  // {context, source} while Écouter plays

  // The tempo field's value, or null when it is not a whole number in range.
  function bpm() {
    if (!/^[0-9]{1,3}$/.test(tempo.value)) return null;
    const value = Number(tempo.value);
    return value >= Number(tempo.min) && value <= Number(tempo.max) ? value : null;
  }

  // The melody of the window's upper box in `format`, as bytes; null when
  // the program has ended or the tempo is wrong.
  function melodyFile(format) {
    const beats = bpm();
    if (program === null || beats === null) return null;
    const file = program._PageMelodyFile(format, beats);
    if (!file) return null;
    const data = program.HEAPU32[file >> 2];
    const size = program.HEAPU32[(file >> 2) + 1];
    return program.HEAPU8.slice(data, data + size);
  }

  // The samples and rate of a WAV file of 16-bit mono PCM.
  function wavSamples(wav) {
    const view = new DataView(wav.buffer, wav.byteOffset, wav.byteLength);
    let rate = 0;
    for (let at = 12; at + 8 <= view.byteLength;) {
      const id = String.fromCharCode(...wav.subarray(at, at + 4));
      const size = view.getUint32(at + 4, true);
      if (id === 'fmt ') rate = view.getUint32(at + 12, true);
      if (id === 'data') {
        const samples = new Float32Array(size >> 1);
        for (let i = 0; i < samples.length; ++i)
          samples[i] = view.getInt16(at + 8 + 2 * i, true) / 32768;
        return {rate, samples};
      }
      at += 8 + size + (size & 1);
    }
    return null;
  }

  // Starts the melody, the very samples of the WAV file, in the audio
  // context; null when there is nothing to play.
  function startMelody(context) {
    const wav = melodyFile(WAV);
    const pcm = wav && wavSamples(wav);
    if (!pcm || pcm.samples.length === 0) return null;
    const buffer = context.createBuffer(1, pcm.samples.length, pcm.rate);
    buffer.copyToChannel(pcm.samples, 0);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.start();
    return source;
  }

  function stopPlaying() {
    if (playing === null) return;
    const {context, source} = playing;
    playing = null;
    source.onended = null;
    source.stop();
    context.close();
    listen.textContent = 'Écouter';
    listenStatus.textContent = '';
  }

  function onListen() {
    if (playing !== null) {
      stopPlaying();
      return;
    }
    const context = new AudioContext();
    const source = startMelody(context);
    if (source === null) {
      context.close();
      listenStatus.textContent = 'Rien à écouter : la mélodie ne contient aucune note.';
      return;
    }
    playing = {context, source};
    source.onended = stopPlaying;
    listen.textContent = 'Arrêter';
    listenStatus.textContent = 'Lecture…';
  }

  function download(format, name, type) {
    const bytes = melodyFile(format);
    if (bytes === null) return;
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async function onCopy() {
    try {
      await navigator.clipboard.writeText(rtttl.value);
    } catch {
      rtttl.select();
      if (!document.execCommand('copy')) {
        copyStatus.textContent = 'Copie impossible : sélectionnez la ligne et copiez-la.';
        return;
      }
    }
    copyStatus.textContent = 'Copié.';
  }

  // Follows the upper box and the tempo.
  function update() {
    const good = bpm() !== null;
    const error = byId('tempo-error');
    error.textContent =
        good ? '' : `Le tempo est un nombre entier de ${tempo.min} à ${tempo.max}.`;
    error.hidden = good;
    tempo.setAttribute('aria-invalid', String(!good));
    for (const button of buttons) button.disabled = !good;
    const line = good ? melodyFile(RTTTL) : null;
    rtttl.value = line === null ? '' : new TextDecoder().decode(line);
    copyStatus.textContent = '';
  }

  // The changes that the phones' three lengths and two octaves asked for,
  // as French words, or '' when none.
  function fitting(counts) {
    const parts = [];
    const add = (n, one, many) => {
      if (n > 0) parts.push(`${n} ${n === 1 ? one : many}`);
    };
    add(counts.wholes, 'ronde jouée en blanche', 'rondes jouées en blanches');
    add(counts.shorts, 'double ou triple croche jouée en croche',
        'doubles ou triples croches jouées en croches');
    add(counts.dotted, 'note pointée raccourcie', 'notes pointées raccourcies');
    add(counts.raised, 'note montée d\'une octave ou plus', 'notes montées d\'une octave ou plus');
    add(counts.lowered, 'note descendue d\'une octave ou plus',
        'notes descendues d\'une octave ou plus');
    return parts.join(', ');
  }

  // Where a bad token starts, in characters of its line.
  function column(text, line, byteColumn) {
    const bytes = new TextEncoder().encode(text.split('\n')[line - 1] || '');
    return [...new TextDecoder().decode(bytes.subarray(0, byteColumn - 1))].length + 1;
  }

  // Reads the import box in its notation and puts the melody, in the keypad
  // notation, into the window's upper box, as a paste would.
  function onImport() {
    const status = byId('import-status');
    const text = byId('import-text').value;
    const notation = Number(byId('import-notation').value);
    const bytes = new TextEncoder().encode(text);
    const pointer = program._malloc(bytes.length + 1);
    program.HEAPU8.set(bytes, pointer);
    const result = program._PageImport(notation, pointer, bytes.length);
    program._free(pointer);
    const field = (i) => program.HEAP32[(result >> 2) + i];
    const string = (at, size) => new TextDecoder().decode(
        program.HEAPU8.slice(field(at), field(at) + field(size)));
    const error = field(2);
    if (error !== 0) {
      const where = `ligne ${field(3)}, colonne ${column(text, field(3), field(4))}`;
      const token = string(5, 6);
      status.textContent = [
        '',
        `« ${token} » n'est pas une note ni un silence Sendo (${where}).`,
        'Ce n\'est pas une mélodie RTTTL : NOM:RÉGLAGES:NOTES est attendu.',
        `Réglage RTTTL invalide « ${token} » (${where}) : d=, o= ou b= est attendu.`,
        `Note RTTTL invalide « ${token} » (${where}).`,
      ][error];
      return;
    }
    const keys = string(0, 1);
    const box = program.elementOfWindow(program._PageInputBox());
    box.value = keys;
    box.dispatchEvent(new Event('input', {bubbles: true}));
    const said = [`Mélodie mise au clavier : ${keys.split(' ').filter((k) => k).length} notes ` +
                  'et silences ; appuyez sur « Générer ».'];
    const changes = fitting({wholes: field(9), shorts: field(10), dotted: field(11),
                             raised: field(12), lowered: field(13)});
    if (changes) said.push(`Pour le téléphone : ${changes}.`);
    if (keys.length > Number(program._PageMelodyMaxChars()))
      said.push(`Au clavier elle fait ${keys.length} caractères : la fenêtre n'en convertit ` +
                `que les ${program._PageMelodyMaxChars()} premiers.`);
    if (notation === RTTTL) {
      const beats = Math.min(Math.max(field(7), Number(tempo.min)), Number(tempo.max));
      tempo.value = String(beats);
      update();
      said.push(field(7) === beats ? `Tempo ${beats}.` :
                `Le tempo ${field(7)} est hors des limites : ${beats} retenu.`);
    }
    status.textContent = said.join(' ');
  }

  function onProgramEnded(exitCode) {
    program = null;
    stopPlaying();
    tools.disabled = true;
    byId('import').disabled = true;
    rtttl.value = '';
    byId('exit-code').textContent = String(exitCode);
    byId('ended').hidden = false;
  }

  async function start() {
    byId('ended').hidden = true;
    const module = await Quavix({desktop, onProgramEnded});
    // The program may have ended already while it started.
    if (byId('ended').hidden === false) return;
    program = module;
    tempo.min = String(program._PageTempo(1));
    tempo.max = String(program._PageTempo(2));
    if (tempo.value === '') tempo.value = String(program._PageTempo(0));
    tools.disabled = false;
    byId('import').disabled = false;
    update();
    performance.mark('quavix-usable');
  }

  desktop.addEventListener('input', update);
  tempo.addEventListener('input', update);
  listen.addEventListener('click', onListen);
  copy.addEventListener('click', onCopy);
  byId('wav').addEventListener('click', () => download(WAV, 'quavix.wav', 'audio/wav'));
  byId('midi').addEventListener('click', () => download(MIDI, 'quavix.mid', 'audio/midi'));
  byId('restart').addEventListener('click', start);
  byId('import-button').addEventListener('click', onImport);

  // For checks: the melody as Écouter plays it, rendered offline, in units
  // of the 16-bit samples (whole numbers when nothing was lost).
  window.quavixPage = {
    async renderMelody() {
      const wav = melodyFile(WAV);
      const pcm = wav && wavSamples(wav);
      if (!pcm || pcm.samples.length === 0) return [];
      const context = new OfflineAudioContext(1, pcm.samples.length, pcm.rate);
      startMelody(context);
      const rendered = await context.startRendering();
      return Array.from(rendered.getChannelData(0), (x) => x * 32768);
    },
  };

  start();
})();
