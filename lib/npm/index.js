// quavix: ringtone melodies converted between the notations of phones, as
// quavix-convert converts them, in Node and in browsers. The conversion is
// libquavix's, built to WebAssembly and held inside quavix-core.mjs:
// nothing is fetched at run time.
import Core from './quavix-core.mjs';

let core = null;

// The module, started once.
function started() {
  if (core === null) core = Core();
  return core;
}

// The kinds of outcomes, in the order of quavix.h's quavix_outcome_kind.
const KINDS = [null, 'read-failed', 'input-too-long', 'remark', 'fit-changed', 'tempo-brought',
  'output-too-long', 'no-notes', 'octaves-shifted', 'phone-cut', 'phone-tempo', 'phone-name',
  'midi-taken', 'midi-no-melody', 'write-failed', 'tempo-written', 'name-changed', 'input-cut'];
const FITS = { fold: 0, shift: 1 };
const OK = 0, ERROR_READ = -1, ERROR_ARGUMENT = -3;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** The input could not be read in its notation: `line`, `column` (in
 * characters, from 1; 0 when not said), `offset` (in bytes) and `token` say
 * where; `outcomes` all that happened. */
export class ReadError extends Error {
  constructor(message, outcomes, first) {
    super(message);
    this.name = 'ReadError';
    this.outcomes = outcomes;
    this.line = first.line;
    this.column = first.column;
    this.offset = first.offset;
    this.token = first.token;
  }
}

/** The melody was read, but the output notation cannot hold it. */
export class WriteError extends Error {
  constructor(message, outcomes) {
    super(message);
    this.name = 'WriteError';
    this.outcomes = outcomes;
  }
}

// Memory of the module taken for one call, given back at its end.
class Frame {
  constructor(m) {
    this.m = m;
    this.pointers = [];
  }
  bytes(bytes) {
    const p = this.m._malloc(bytes.length + 1);
    this.pointers.push(p);
    this.m.HEAPU8.set(bytes, p);
    this.m.HEAPU8[p + bytes.length] = 0;
    return p;
  }
  string(text) {
    return text === undefined || text === null ? 0 : this.bytes(encoder.encode(String(text)));
  }
  zeros(size) {
    return this.bytes(new Uint8Array(size));
  }
  free() {
    for (const p of this.pointers) this.m._free(p);
  }
}

function text(m, p) {
  return p ? m.UTF8ToString(p) : '';
}

// The outcomes of the result at `result`: quavix_outcome's fields on a
// 32-bit WebAssembly memory, four bytes each.
function outcomesOf(m, result) {
  const outcomes = [];
  const count = m._quavix_result_outcome_count(result);
  for (let i = 0; i < count; ++i) {
    const at = m._quavix_result_outcome(result, i) >> 2;
    const u32 = m.HEAPU32, i32 = m.HEAP32;
    const numbers = [];
    for (let n = 0; n < u32[at + 9]; ++n) {
      const word = (u32[at + 8] >> 2) + 2 * n;
      numbers.push(i32[word + 1] * 4294967296 + u32[word]);
    }
    const token = m.HEAPU8.slice(u32[at + 5], u32[at + 5] + u32[at + 6]);
    outcomes.push({
      kind: KINDS[i32[at]] ?? String(i32[at]),
      error: i32[at + 1] !== 0,
      numbers,
      message: text(m, u32[at + 10]),
      reason: text(m, u32[at + 7]),
      line: u32[at + 2],
      column: u32[at + 3],
      offset: u32[at + 4],
      token: decoder.decode(token),
    });
  }
  return outcomes;
}

function inputBytes(input) {
  if (typeof input === 'string') return encoder.encode(input);
  if (input instanceof Uint8Array) return input;
  if (input instanceof ArrayBuffer) return new Uint8Array(input);
  throw new TypeError('the input is a string or a Uint8Array');
}

/**
 * Converts one melody as quavix-convert converts it: `input` (a string, as
 * UTF-8, or bytes) read in `from` ('alcatel' by default), written in `to`
 * ('sendo', or the phone's own notation), for `phone`, at `tempo`, under
 * `name`, moved by `transpose` semitones, `fit` 'fold' or 'shift'; messages
 * in `language` ('fr'; English by default), naming the input `file`.
 * Resolves to { output, outcomes, name, tempo }: `output` the bytes that
 * quavix-convert writes, its final line break aside. Rejects with a
 * ReadError when the input cannot be read, a WriteError when the output
 * notation cannot hold the melody, a TypeError for an option that does not
 * exist.
 */
export async function convert(input, options = {}) {
  const m = await started();
  const bytes = inputBytes(input);
  const fit = FITS[options.fit ?? 'fold'];
  if (fit === undefined) throw new TypeError(`fit is 'fold' or 'shift', not ${options.fit}`);
  const frame = new Frame(m);
  try {
    const data = frame.bytes(bytes);
    const o = frame.zeros(48) >> 2;
    const fields = [options.from, options.to, options.phone];
    fields.forEach((value, i) => { m.HEAPU32[o + i] = frame.string(value); });
    m.HEAP32[o + 3] = options.tempo ?? 0;
    m.HEAPU32[o + 4] = frame.string(options.name);
    m.HEAPU32[o + 5] = frame.string(options.file);
    m.HEAP32[o + 6] = options.transpose ?? 0;
    m.HEAP32[o + 7] = fit;
    const language = frame.string(options.language);
    m.HEAPU32[o + 11] = language;
    const pointer = frame.zeros(4);
    const status = m._quavix_convert(data, bytes.length, o << 2, pointer);
    if (status === ERROR_ARGUMENT || status < ERROR_ARGUMENT)
      throw new TypeError(text(m, m._quavix_strerror(status, language)));
    const result = m.HEAPU32[pointer >> 2];
    let converted;
    try {
      const size = frame.zeros(4);
      const output = m._quavix_result_output(result, size);
      converted = {
        output: m.HEAPU8.slice(output, output + m.HEAPU32[size >> 2]),
        outcomes: outcomesOf(m, result),
        name: text(m, m._quavix_result_name(result)),
        tempo: m._quavix_result_tempo(result),
      };
    } finally {
      m._quavix_result_free(result);
    }
    if (status !== OK) {
      const errors = converted.outcomes.filter((outcome) => outcome.error);
      const message = errors.map((outcome) => outcome.message).join('\n');
      if (status === ERROR_READ)
        throw new ReadError(message, converted.outcomes, errors[0] ?? { line: 0, column: 0, offset: 0, token: '' });
      throw new WriteError(message, converted.outcomes);
    }
    return converted;
  } finally {
    frame.free();
  }
}

/** The window's own conversion of Alcatel 302/304 keys: what its lower box
 * shows for them, byte for byte. */
export async function keypad(keys) {
  const m = await started();
  const bytes = inputBytes(keys);
  const frame = new Frame(m);
  try {
    const pointer = frame.zeros(4);
    m._quavix_convert_keypad(frame.bytes(bytes), bytes.length, pointer);
    const result = m.HEAPU32[pointer >> 2];
    const size = frame.zeros(4);
    const output = m._quavix_result_output(result, size);
    const converted = m.HEAPU8.slice(output, output + m.HEAPU32[size >> 2]);
    m._quavix_result_free(result);
    return converted;
  } finally {
    frame.free();
  }
}

/** Every notation, the default input notation (the keypad) first: its name
 * (for `from` and `to`), title, summary, extensions, the phone whose limits
 * are its own, whether it is read and written, bytes rather than text, with
 * a tempo, and its limits. */
export async function notations() {
  const m = await started();
  const rows = [];
  for (let i = 0; i < m._quavix_notation_count(); ++i) {
    const at = m._quavix_notation_at(i) >> 2;
    const u32 = m.HEAPU32;
    rows.push({
      name: text(m, u32[at]),
      title: text(m, u32[at + 1]),
      summary: text(m, u32[at + 2]),
      extensions: text(m, u32[at + 3]).split(' ').filter(Boolean),
      profile: text(m, u32[at + 4]),
      reads: u32[at + 5] !== 0,
      writes: u32[at + 6] !== 0,
      binary: u32[at + 7] !== 0,
      hasTempo: u32[at + 8] !== 0,
      maxInput: u32[at + 9],
      maxOutput: u32[at + 10],
    });
  }
  return rows;
}

/** Every phone and player (for `phone`), in the order quavix-convert
 * --help lists them, with its limits (0 where nothing is known) and the
 * sources of each group of them. */
export async function phones() {
  const m = await started();
  const rows = [];
  for (let i = 0; i < m._quavix_phone_count(); ++i) {
    const at = m._quavix_phone_at(i) >> 2;
    const u32 = m.HEAPU32, i32 = m.HEAP32;
    const steps = [];
    for (let s = 0; s < u32[at + 15]; ++s) steps.push(i32[(u32[at + 14] >> 2) + s]);
    rows.push({
      name: text(m, u32[at]),
      title: text(m, u32[at + 1]),
      notation: text(m, u32[at + 2]),
      maxNotes: i32[at + 3],
      maxChars: i32[at + 4],
      maxBytes: i32[at + 5],
      sizeSource: text(m, u32[at + 6]),
      lengths: u32[at + 7],
      maxDots: i32[at + 8],
      triplets: i32[at + 9] !== 0,
      lengthSource: text(m, u32[at + 10]),
      minOctave: i32[at + 11],
      maxOctave: i32[at + 12],
      octaveSource: text(m, u32[at + 13]),
      tempoSteps: steps,
      minTempo: i32[at + 16],
      maxTempo: i32[at + 17],
      tempoSource: text(m, u32[at + 18]),
      maxName: i32[at + 19],
      nameSource: text(m, u32[at + 20]),
    });
  }
  return rows;
}
