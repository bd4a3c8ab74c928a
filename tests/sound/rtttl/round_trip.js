// RTTTL inside the phones' range, taken into keypad text by quavix-convert
// and back into RTTTL: rtttl-parse, a parser written by others, must find
// the same notes, frequencies and lengths in both.
//
// node round_trip.js NODE_MODULES_DIR QUAVIX_CONVERT
'use strict';

const { execFileSync } = require('node:child_process');
const { loadRtttlParse, report } = require('./common.js');

const [modules, convert] = process.argv.slice(2);
const rtttl = loadRtttlParse(modules);

// A small generator with a fixed seed, so that a failure comes back.
let seed = 1302;
function random(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
}
function pick(list) {
  return list[random(list.length)];
}

// Melodies of every length the phones play (2, 4, 8), every letter and
// sharp, h for b, octaves 5 and 6, pauses, with the settings left out or
// not; one list for each tempo, as a keypad text has no tempo.
function melody(k, bpm) {
  const settings = [];
  const d = pick(['2', '4', '8']);
  const o = pick(['5', '6']);
  if (random(3)) settings.push('d=' + d);
  if (random(3)) settings.push('o=' + o);
  settings.push('b=' + bpm);
  const notes = [];
  const count = 1 + random(40);
  for (let i = 0; i < count; i++) {
    let note = random(2) ? pick(['2', '4', '8']) : '';
    const letter = pick(['c', 'c#', 'd', 'd#', 'e', 'f', 'f#', 'g', 'g#', 'a', 'a#', 'b', 'h', 'p']);
    note += letter;
    if (letter !== 'p' && random(2)) note += pick(['5', '6']);
    notes.push(note);
  }
  return `air${k}:${settings.join(',')}:${notes.join(',')}`;
}

let checked = 0;
const fail = (message) => report.fail(message);
const complaints = report.complaints;

for (const bpm of ['25', '63', '125', '900']) {
  const originals = [];
  for (let k = 0; k < 50; k++) originals.push(melody(k, bpm));
  const run = (args, input) =>
      execFileSync(convert, args, { input, encoding: 'latin1', env: { ...process.env, LC_ALL: 'C' } });
  const keypad = run(['--from=rtttl', '--format=alcatel', '--lines'], originals.join('\n') + '\n');
  const back = run(['--format=rtttl', '--lines', '--tempo=' + bpm], keypad).split('\n');
  originals.forEach((original, k) => {
    complaints.length = 0;
    let theirs;
    let ours;
    try {
      theirs = rtttl.parse(original);
      ours = rtttl.parse(back[k]);
    } catch (e) {
      fail(`${original} -> ${back[k]}: ${e.message}`);
      return;
    }
    if (complaints.length) fail(`${back[k]}: ${complaints.join('; ')}`);
    if (ours.defaults.bpm !== bpm) fail(`${back[k]}: tempo ${ours.defaults.bpm}`);
    if (ours.melody.length !== theirs.melody.length) {
      fail(`${original} -> ${back[k]}: ${ours.melody.length} notes au lieu de ${theirs.melody.length}`);
      return;
    }
    theirs.melody.forEach((note, i) => {
      const got = ours.melody[i];
      if (got.note !== note.note || got.frequency !== note.frequency ||
          Math.abs(got.duration - note.duration) > 1e-6) {
        fail(`${original} -> ${back[k]}, note ${i + 1}: ${JSON.stringify(got)} au lieu de ` +
             JSON.stringify(note));
      }
      checked++;
    });
  });
}

console.log(`${checked} notes relues par rtttl-parse apr\u00e8s l'aller-retour, ${report.failures} \u00e9cart(s)`);
process.exit(report.failures ? 1 : 0);
