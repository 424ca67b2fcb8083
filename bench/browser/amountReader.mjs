// The shop's one reader of typed amounts, per keystroke: every text a person
// passes through while typing "$ 1.234.567,50" (and a quantity, a percentage),
// read and echoed as the field does on each change, against Number() of the
// same text, which is what a number input's own parsing costs at least.
//   node bench/browser/amountReader.mjs [rounds]
import { rolldown } from '../../web/node_modules/rolldown/dist/index.mjs';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const rounds = Number(process.argv[2] ?? 200000);
const web = new URL('../../web/src/', import.meta.url).pathname;
const out = mkdtempSync(join(tmpdir(), 'amount-bench-'));
try {
  const bundle = await rolldown({ input: join(web, 'session/amountEcho.ts'), platform: 'node' });
  await bundle.write({ dir: out, format: 'esm', entryFileNames: 'echo.mjs' });
  const { amountEcho } = await import(pathToFileURL(join(out, 'echo.mjs')).href);

  const typed = ['$ 1.234.567,50', '1,125', '+12,5 %'].flatMap((t) => Array.from(t, (_, i) => t.slice(0, i + 1)));
  const kinds = typed.map((t) => (t.includes('%') ? 'percent' : t.startsWith('1,') ? 'qty' : 'money'));
  const time = (fn) => {
    let sink = 0;
    for (let w = 0; w < 2000; w++) sink += fn(w % typed.length) ? 1 : 0; // warm-up
    const start = process.hrtime.bigint();
    for (let r = 0; r < rounds; r++) sink += fn(r % typed.length) ? 1 : 0;
    const ns = Number(process.hrtime.bigint() - start) / rounds;
    return { ns, sink };
  };
  const reader = time((i) => amountEcho(typed[i], kinds[i]));
  const plain = time((i) => Number.isFinite(Number(typed[i])));
  console.log(`keystroke texts: ${typed.length}, rounds: ${rounds}`);
  console.log(`read + echo per keystroke: ${(reader.ns / 1000).toFixed(2)} µs`);
  console.log(`Number() per keystroke:    ${(plain.ns / 1000).toFixed(2)} µs`);
  console.log(`share of a 16,7 ms frame:  ${((reader.ns / 16.7e6) * 100).toFixed(4)} %`);
} finally {
  rmSync(out, { recursive: true, force: true });
}
