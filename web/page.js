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

  // The formats of PageMelodyFile (web/page.cc).
  const RTTTL = 0, WAV = 1, MIDI = 2;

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

  function onProgramEnded(exitCode) {
    program = null;
    stopPlaying();
    tools.disabled = true;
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
