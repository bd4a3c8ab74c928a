// Für Elise from the Alcatel keys into RTTTL with the npm package quavix,
// and an RTTTL line that does not read: where, and why, in French.
import { readFile } from 'node:fs/promises';
import { convert } from 'quavix';

const keys = await readFile('docs/elise.txt');
const { output } = await convert(keys, { from: 'alcatel', to: 'rtttl', name: 'Elise' });
console.log(new TextDecoder().decode(output));

try {
  await convert('x:d=4,o=5,b=120:c,zz', { from: 'rtttl', to: 'rtttl', file: 'ode.rtttl', language: 'fr' });
} catch (error) {
  console.log(`line ${error.line}, column ${error.column}: '${error.token}'\n${error.message}`);
}
