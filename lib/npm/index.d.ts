// The types of the package quavix (index.js).

/** One thing that happened during a conversion, in the order it happened. */
export interface Outcome {
  /** Its kind: 'read-failed', 'fit-changed', 'phone-cut'... */
  kind: string;
  /** Whether it kept the melody from being converted. */
  error: boolean;
  /** The kind's counts ('fit-changed': changed, wholes, shorts, dotted,
   * raised, lowered, triplets). */
  numbers: number[];
  /** What quavix-convert says of it, in the language asked for. */
  message: string;
  /** More of the kind: 'rtttl-note', a phone's name... ('' when none). */
  reason: string;
  /** Where: line and column in characters from 1, offset in bytes from 0. */
  line: number;
  column: number;
  offset: number;
  /** What could not be read ('' when none). */
  token: string;
}

/** What convert() is asked for beside the melody. */
export interface ConvertOptions {
  /** The input's notation (notations()'s names); 'alcatel' by default. */
  from?: string;
  /** The output's notation; 'sendo', or the phone's own, by default. */
  to?: string;
  /** The phone the melody is made for (phones()'s names). */
  phone?: string;
  /** Quarters a minute, 25 to 900; the melody's own by default. */
  tempo?: number;
  /** The melody's name; its own, or the file's, by default. */
  name?: string;
  /** Semitones to move the whole melody by. */
  transpose?: number;
  /** 'fold' (each note into the octaves played) or 'shift' (the whole
   * melody by octaves first). */
  fit?: 'fold' | 'shift';
  /** The language of the messages ('fr'); English by default. */
  language?: string;
  /** The input's file name, which messages and the default name take. */
  file?: string;
}

/** A melody converted. */
export interface Converted {
  /** The bytes quavix-convert writes for it, its final line break aside. */
  output: Uint8Array;
  outcomes: Outcome[];
  /** The name and tempo it was written with. */
  name: string;
  tempo: number;
}

/** The input could not be read in its notation. */
export class ReadError extends Error {
  line: number;
  column: number;
  offset: number;
  token: string;
  outcomes: Outcome[];
}

/** The output notation cannot hold the melody. */
export class WriteError extends Error {
  outcomes: Outcome[];
}

/** A notation. */
export interface Notation {
  name: string;
  title: string;
  summary: string;
  extensions: string[];
  profile: string;
  reads: boolean;
  writes: boolean;
  binary: boolean;
  hasTempo: boolean;
  maxInput: number;
  maxOutput: number;
}

/** A phone or player and its limits (0 where nothing is known). */
export interface Phone {
  name: string;
  title: string;
  notation: string;
  maxNotes: number;
  maxChars: number;
  maxBytes: number;
  sizeSource: string;
  lengths: number;
  maxDots: number;
  triplets: boolean;
  lengthSource: string;
  minOctave: number;
  maxOctave: number;
  octaveSource: string;
  tempoSteps: number[];
  minTempo: number;
  maxTempo: number;
  tempoSource: string;
  maxName: number;
  nameSource: string;
}

/** Converts one melody as quavix-convert converts it. */
export function convert(input: string | Uint8Array, options?: ConvertOptions): Promise<Converted>;
/** The window's own conversion of Alcatel 302/304 keys, byte for byte. */
export function keypad(keys: string | Uint8Array): Promise<Uint8Array>;
/** Every notation, the keypad first. */
export function notations(): Promise<Notation[]>;
/** Every phone and player. */
export function phones(): Promise<Phone[]>;
