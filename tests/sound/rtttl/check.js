// Reads the RTTTL lines that Quavix writes with rtttl-parse, a parser written
// by others, and checks that it takes them without complaint and finds the
// same notes, frequencies and lengths as Quavix's own note model.
//
// node check.js NODE_MODULES_DIR SOUND_DUMP [QUAVIX_CONVERT]
'use strict';

const { execFileSync } = require('node:child_process');
const { loadRtttlParse, report } = require('./common.js');

const [modules, dump, convert] = process.argv.slice(2);
const rtttl = loadRtttlParse(modules);

// Every note form: seven notes, plain, sharp, high and sharp high, at each
// of the three durations; rests of each duration; e# and b# in both octaves.
const forms = ['', '#', '*', '#*'];
const melodies = ['', '8', '88'].map(
    (duration) => forms.map((f) => '1234567'.split('').map((d) => d + f + duration).join(' ')).join(' ') +
        ' 0' + duration);
melodies.push('3# 7# 3#* 7#* 38 0 7#*88 088 3#*8');
melodies.push('1 2#8 3*88 0 5#*88 6#*8 7*8');
const tempos = ['125', '25', '63', '900'];

let checked = 0;
const fail = (message) => report.fail(message);
const complaints = report.complaints;

for (const bpm of tempos) {
  for (const melody of melodies) {
    const lines = execFileSync(dump, [bpm, melody], { encoding: 'latin1' }).trim().split('\n');
    const line = lines[0];
    const ours = lines.slice(1).map((l) => l.split(' '));
    if (convert) {
      const written = execFileSync(convert, ['--format=rtttl', '--tempo=' + bpm], {
                        input: melody,
                        encoding: 'latin1',
                      }).trim();
      if (written !== line) fail(`quavix-convert a \u00e9crit ${written}, attendu ${line}`);
    }
    complaints.length = 0;
    let parsed;
    try {
      parsed = rtttl.parse(line);
    } catch (e) {
      fail(`${line}: ${e.message}`);
      continue;
    }
    if (complaints.length) fail(`${line}: ${complaints.join('; ')}`);
    if (parsed.defaults.bpm !== bpm) fail(`${line}: tempo ${parsed.defaults.bpm}`);
    if (parsed.melody.length !== ours.length) {
      fail(`${line}: ${parsed.melody.length} notes au lieu de ${ours.length}`);
      continue;
    }
    parsed.melody.forEach((theirs, k) => {
      const [midi, hz, seconds] = ours[k][0] === 'p' ? ['p', '0', ours[k][1]] : ours[k];
      const where = `${line}, note ${k + 1}`;
      const ms = Number(seconds) * 1000;
      if (Math.abs(theirs.duration - ms) > 1e-6) fail(`${where}: ${theirs.duration} ms au lieu de ${ms}`);
      if (midi === 'p') {
        if (theirs.note !== 'p' || theirs.frequency !== 0) fail(`${where}: ${theirs.note} au lieu d'un silence`);
        return;
      }
      const name = ['c', 'c#', 'd', 'd#', 'e', 'f', 'f#', 'g', 'g#', 'a', 'a#', 'b'][Number(midi) % 12];
      if (theirs.note !== name) fail(`${where}: ${theirs.note} au lieu de ${name}`);
      // rtttl-parse rounds to 0.1 Hz from a middle c of 261.63 Hz.
      if (Math.abs(theirs.frequency - Number(hz)) > 0.1) {
        fail(`${where}: ${theirs.frequency} Hz au lieu de ${hz}`);
      }
      checked++;
    });
  }
}

console.log(`${checked} notes lues par rtttl-parse, ${report.failures} \u00e9cart(s)`);
process.exit(report.failures ? 1 : 0);
