// The npm package quavix as installed: for melodies of every notation, the
// bytes that quavix-convert writes (its final line break aside) and what
// it says; a ReadError that says where; the tables; the types declared for
// every export.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import * as quavix from 'quavix';

const source = process.env.QUAVIX_SOURCE_DIR;
const example = (name) => new Uint8Array(readFileSync(`${source}/${name}`));
const env = { ...process.env, LC_ALL: 'C', LANGUAGE: '' };

function quavixConvert(input, args) {
  return spawnSync(process.env.QUAVIX_CONVERT, args, { input, env });
}

const cases = [
  ['keys', example('docs/elise.txt'), {}, []],
  ['keys to RTTTL', example('docs/elise.txt'), { to: 'rtttl', tempo: 140 }, ['-f', 'rtttl', '--tempo=140']],
  ['RTTTL for a phone', example('docs/examples/nokia.rtttl'),
    { from: 'rtttl', phone: 'nokia-3310', name: 'a name too long for it' },
    ['--from=rtttl', '--phone=nokia-3310', '--name=a name too long for it']],
  ['RTTTL to iMelody', example('docs/examples/nokia.rtttl'), { from: 'rtttl', to: 'imelody', transpose: -5 },
    ['--from=rtttl', '-f', 'imelody', '--transpose=-5']],
  ['RTTTL to a ringing tone', example('docs/examples/nokia.rtttl'), { from: 'rtttl', to: 'ott' },
    ['--from=rtttl', '-f', 'ott']],
  ['MIDI', example('docs/examples/ode.mid'), { from: 'midi', to: 'rtttl' }, ['--from=midi', '-f', 'rtttl']],
  ['shifted', 'tief:d=4,o=4,b=90:c,d,e,f,g,a,b,c5\n', { from: 'rtttl', fit: 'shift' }, ['--from=rtttl', '--fit=shift']],
  ['fitted', 'x:d=16,o=5,b=1000:c,d,1e,c7\n', { from: 'rtttl' }, ['--from=rtttl']],
  ['renamed', '1 2 3\n', { to: 'rtttl', name: 'F\u00fcr Elise' }, ['-f', 'rtttl', '--name=F\u00fcr Elise']],
  ['keys past the window', '1 2#8 3*88 0\n'.repeat(30), {}, []],
];

for (const [name, input, options, args] of cases) {
  const run = quavixConvert(typeof input === 'string' ? input : Buffer.from(input), args);
  assert.equal(run.status, 0, name);
  const result = await quavix.convert(input, options);
  let expected = new Uint8Array(run.stdout);
  const crlf = expected.length >= 2 && expected[expected.length - 2] === 13;
  if (options.to !== 'ott' && !crlf) expected = expected.slice(0, -1);
  assert.deepEqual(result.output, expected, name);
  const said = result.outcomes.filter((o) => o.message)
    .flatMap((o) => o.message.split('\n')).map((line) => `quavix-convert: ${line}\n`).join('');
  assert.equal(said, run.stderr.toString(), name);
  // Every kind has its name.
  for (const outcome of result.outcomes) assert.match(outcome.kind, /^[a-z-]+$/, name);
  console.log(`${name}: ${result.output.length} bytes, ${result.outcomes.length} outcomes, as quavix-convert`);
}

// Unreadable input: where, and the same words.
await assert.rejects(quavix.convert('\u00e9t\u00e9:d=4,o=5,b=120:c,d,zz', { from: 'rtttl', to: 'rtttl', language: 'fr' }),
  (error) => {
    assert.ok(error instanceof Error && error instanceof quavix.ReadError);
    assert.deepEqual([error.line, error.column, error.token], [1, 23, 'zz']);
    assert.equal(error.message,
      "entrée standard, ligne 1, colonne 23 : « zz » n'est pas une note RTTTL (comme 8c#6, 4.p ou 2h)");
    return true;
  });
const bad = new Uint8Array([0x02, 0x4a, 0x3a, 0x51]);
await assert.rejects(quavix.convert(bad, { from: 'ott', to: 'rtttl' }), (error) => {
  assert.equal(`quavix-convert: ${error.message}\n`, quavixConvert(Buffer.from(bad), ['--from=ott', '-f', 'rtttl']).stderr.toString());
  return error.token === '0x51';
});
for (const options of [{ from: 'nonesuch' }, { to: 'midi' }, { phone: 'nonesuch' }, { tempo: 24 }, { fit: 'squeeze' }])
  await assert.rejects(quavix.convert('1', options), TypeError);

// The window's keypad conversion, the tables.
assert.deepEqual(await quavix.keypad('1 2#8 3*88 0'), new Uint8Array(execFileSync(process.env.QUAVIX_CONVERT, [], { input: '1 2#8 3*88 0', env })).slice(0, -1));
const notations = await quavix.notations();
assert.equal(notations[0].name, 'alcatel');
const names = new Set(notations.map((n) => n.name));
for (const phone of await quavix.phones()) assert.ok(names.has(phone.notation), phone.name);
const nokia = (await quavix.phones()).find((p) => p.name === 'nokia-3310');
assert.equal(nokia.tempoSteps.length, 32);
assert.equal(nokia.tempoSteps[31], 900);

// Every export is declared in index.d.ts, and every declared function and
// class is exported.
const types = readFileSync('node_modules/quavix/index.d.ts', 'utf8');
const declared = [...types.matchAll(/^export (?:function|class) (\w+)/gm)].map((m) => m[1]).sort();
assert.deepEqual(declared, Object.keys(quavix).sort());
const manifest = JSON.parse(readFileSync('node_modules/quavix/package.json', 'utf8'));
assert.equal(manifest.exports['.'].types, './index.d.ts');
console.log(`npm package quavix ${manifest.version}: every case as quavix-convert`);
