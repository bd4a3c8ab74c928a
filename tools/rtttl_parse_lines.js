// Parses every line of an RTTTL collection with rtttl-parse, the parser of
// others that the tests use, for tools/bench_batch.sh to time it beside
// quavix-convert --lines: reads the file whole, as the package takes a
// string, and prints how many lines it read and how many it refused.
//
// node tools/rtttl_parse_lines.js NODE_MODULES_DIR FILE
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const [modules, file] = process.argv.slice(2);
const rtttl = require(path.resolve(modules, 'rtttl-parse'));
// Its complaints are not counted: only what it refuses.
console.warn = () => {};

let read = 0;
let refused = 0;
for (const line of fs.readFileSync(file, 'latin1').split(/\r\n|\r|\n/)) {
  if (line === '') continue;
  try {
    rtttl.parse(line);
    ++read;
  } catch (e) {
    ++refused;
  }
}
console.log(`${read} read, ${refused} refused`);
