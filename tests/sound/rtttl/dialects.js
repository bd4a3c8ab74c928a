// The RTTTL dialects of notation/testing/corpus/rtttl as rtttl-parse, a
// parser written by others, reads them: where it reads each note whole (its
// pattern takes the whole token), it must find the notes, frequencies and
// lengths that Quavix's reader finds. Prints how many fixtures it reads so.
//
// node dialects.js NODE_MODULES_DIR SOUND_DUMP CORPUS_DIR
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { loadRtttlParse, report } = require('./common.js');

const [modules, dump, corpus] = process.argv.slice(2);
const rtttl = loadRtttlParse(modules);

// rtttl-parse's pattern of a note, anchored: a token it reads whole.
const WHOLE_NOTE = /^(1|2|4|8|16|32|64)?((?:[a-g]|h|p)#?)(\.?)(4|5|6|7)?$/;

// Whether rtttl-parse reads `text` whole: the notes it finds for each token,
// or a reason why not.
function readWhole(text) {
  let parsed;
  try {
    parsed = rtttl.parse(text);
  } catch (e) {
    return `refused (${e.message})`;
  }
  const tokens = text.split(':')[2].split(',').map((t) => t.trim()).filter((t) => t !== '');
  const partial = tokens.find((t) => !WHOLE_NOTE.test(t));
  if (partial !== undefined) return `read in part (${partial})`;
  return parsed;
}

// Whether rtttl-parse's notes are those of the dump `ours` at `tempo`.
function same(parsed, ours, tempo) {
  if (parseInt(parsed.defaults.bpm) !== tempo || parsed.melody.length !== ours.length) return false;
  return parsed.melody.every((theirs, k) => {
    const [midi, hz, seconds] = ours[k].split(' ');
    const ms = Number(midi === 'p' ? hz : seconds) * 1000;
    if (Math.abs(theirs.duration - ms) > 1e-6) return false;
    return midi === 'p' ? theirs.frequency === 0 : Math.abs(theirs.frequency - Number(hz)) <= 0.15;
  });
}

const counts = { dialect: 0, standard: 0 };
const files = fs.readdirSync(corpus).filter((f) => f.endsWith('.rtttl')).sort();
for (const file of files) {
  const ours = execFileSync(dump, ['--rtttl', path.join(corpus, file)], { encoding: 'latin1' })
                   .trim().split('\n');
  const tempo = Number(ours.shift());
  for (const form of ['dialect', 'standard']) {
    const where = form === 'dialect' ? path.join(corpus, file) : path.join(corpus, 'standard', file);
    const parsed = readWhole(fs.readFileSync(where, 'latin1').trim());
    if (typeof parsed === 'string') {
      console.log(`${file}, ${form}: rtttl-parse ${parsed}`);
    } else if (same(parsed, ours, tempo)) {
      ++counts[form];
      console.log(`${file}, ${form}: rtttl-parse reads the notes Quavix reads in the dialect`);
    } else {
      report.fail(`${file}, ${form}: rtttl-parse reads other notes than Quavix in the dialect`);
    }
  }
}
console.log(`rtttl-parse reads ${counts.dialect} of ${files.length} dialect fixtures and ` +
            `${counts.standard} of their standard forms whole, as Quavix reads the dialects`);
process.exit(report.failures ? 1 : 0);
