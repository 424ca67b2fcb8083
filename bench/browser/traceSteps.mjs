// Where each timed step of a screen bench went, from its Chromium trace
// (BENCH_TRACE=FILE): per step, the median wall time and the page's main
// thread time by kind (script, style, layout, paint...), each event counted
// without the events inside it.
//
//   node bench/browser/traceSteps.mjs TRACE.json [rows=12]
import { readFileSync } from 'node:fs';

const [file, rowsArg = '12'] = process.argv.slice(2);
const events = JSON.parse(readFileSync(file, 'utf8')).traceEvents ?? [];

// The steps: the page's user timings (a measure is an async begin and end pair).
const steps = new Map();
const open = new Map();
for (const e of events) {
  if (!String(e.cat).includes('blink.user_timing') || (e.ph !== 'b' && e.ph !== 'e')) continue;
  const key = `${e.name}/${e.id ?? e.id2?.local}`;
  if (e.ph === 'b') open.set(key, e.ts);
  else if (open.has(key)) {
    if (!steps.has(e.name)) steps.set(e.name, []);
    steps.get(e.name).push([open.get(key), e.ts]);
    open.delete(key);
  }
}

// The renderer's main thread: the one named CrRendererMain with the most events.
const mains = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
const perThread = new Map();
for (const e of events) if (e.ph === 'X' && mains.has(`${e.pid}:${e.tid}`)) perThread.set(`${e.pid}:${e.tid}`, (perThread.get(`${e.pid}:${e.tid}`) ?? 0) + 1);
const main = [...perThread].sort((a, b) => b[1] - a[1])[0]?.[0];
const slices = events.filter((e) => e.ph === 'X' && `${e.pid}:${e.tid}` === main && e.dur > 0).sort((a, b) => a.ts - b.ts || b.dur - a.dur);

// Self time of each slice: its duration less that of the slices directly inside it.
const selfOf = slices.map((e) => e.dur);
const stack = [];
slices.forEach((e, i) => {
  while (stack.length && slices[stack.at(-1)].ts + slices[stack.at(-1)].dur <= e.ts) stack.pop();
  if (stack.length) selfOf[stack.at(-1)] -= e.dur;
  stack.push(i);
});

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? 0;
for (const [name, windows] of steps) {
  const byKind = new Map();
  let i = 0;
  for (const [from, to] of windows) {
    for (; i < slices.length && slices[i].ts < from; i++);
    for (let j = i; j < slices.length && slices[j].ts < to; j++) {
      const kind = slices[j].name;
      byKind.set(kind, (byKind.get(kind) ?? 0) + Math.max(0, selfOf[j]));
    }
    i = 0;
  }
  const wall = median(windows.map(([a, b]) => b - a)) / 1000;
  console.log(`\n${name}: ${windows.length} vueltas, mediana ${wall.toFixed(1)} ms; hilo principal por vuelta (ms):`);
  const rows = [...byKind].sort((a, b) => b[1] - a[1]).slice(0, Number(rowsArg));
  for (const [kind, us] of rows) console.log(`  ${(us / 1000 / windows.length).toFixed(1).padStart(8)}  ${kind}`);
}
