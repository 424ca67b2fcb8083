// Times the browser session in Chromium against the real server: joining
// (connection → first copy → session ready, bytes received, heap) and
// checkouts until the screen shows them, on an empty store and on a busy
// kiosk's year, on the PC and on a phone (CPU slowed 4×, network throttled to
// 20 Mbit/s); with a second history folder (two years) that one too (see
// README.md).
//
//   node bench/browser/session.mjs [HISTORY_DIR] [checkouts=30] [HISTORY2_DIR]
import { rmSync } from 'node:fs';
import { benchSetup, bundle, here, launchBrowser, measureOnCopy } from './harness.mjs';

const { rounds, scratch, history, emptyDir } = benchSetup('session', 30);
const twoYears = process.argv[4];
const script = await bundle(here('session.tsx'));
const browser = await launchBrowser();

const PHONE = {
  cpu: 4,
  network: { offline: false, latency: 10, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 },
};

// BENCH_PROFILE=FILE saves a CPU profile of the year's join on the PC (.cpuprofile).
const measure = async (label, dataDir, phone = false) => {
  let received = 0;
  let atReady = 0;
  let cdpSession;
  const profiling = process.env.BENCH_PROFILE && label === 'year';
  const result = await measureOnCopy(browser, {
    dataDir, scratch, label, script,
    prepare: async (page) => {
      const cdp = await page.context().newCDPSession(page);
      cdpSession = cdp;
      if (profiling) {
        await cdp.send('Profiler.enable');
        await cdp.send('Profiler.start');
      }
      await cdp.send('Network.enable');
      cdp.on('Network.dataReceived', (e) => (received += e.encodedDataLength));
      if (phone) {
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: PHONE.cpu });
        await cdp.send('Network.emulateNetworkConditions', PHONE.network);
      }
      await page.exposeFunction('benchReady', async () => {
        atReady = received;
        if (profiling) {
          const { profile } = await cdpSession.send('Profiler.stop');
          const { writeFileSync } = await import('node:fs');
          writeFileSync(process.env.BENCH_PROFILE, JSON.stringify(profile));
        }
      });
    },
    // A slowed phone sells fewer times: the join is what it is here for.
    run: (page) => page.evaluate((n) => window.runSessionBench(n), phone ? Math.min(rounds, 5) : rounds),
  });
  return { ...result, bytesReady: atReady };
};

const runs = [['vacío', await measure('empty', emptyDir)]];
runs.push(['un año, PC', await measure('year', history)]);
runs.push(['un año, teléfono', await measure('year-phone', history, true)]);
if (twoYears) {
  runs.push(['dos años, PC', await measure('two', twoYears)]);
  runs.push(['dos años, teléfono', await measure('two-phone', twoYears, true)]);
}
await browser.close();
rmSync(scratch, { recursive: true, force: true });

const ms = (x) => x.toFixed(1).padStart(7);
const row = (name, f) => console.log(`  ${name.padEnd(40)} ${ms(f.median)} ${ms(f.p95)} ${ms(f.max)}`);
console.log(`\nChromium ${browser.version()}, ventas de 3 productos (ms: mediana / p95 / máximo)\n`);
console.log('Unirse, con el servidor ya listo: caso | conexión → copia | copia → sesión lista | total | recibido hasta lista | heap lista / al final');
for (const [label, r] of runs) {
  const total = r.snapshotMs + r.readyAfterSnapshotMs;
  console.log(`  ${label.padEnd(20)} ${ms(r.snapshotMs)} ms ${ms(r.readyAfterSnapshotMs)} ms ${ms(total)} ms ` +
    `${(r.bytesReady / 1e6).toFixed(2).padStart(7)} MB ${r.heapReadyMB.toFixed(0).padStart(4)} / ${r.heapMB.toFixed(0)} MB`);
}
for (const [label, r] of runs) {
  console.log(`\n${label}: ${r.docs} documentos en la copia, ${r.sales} ventas en la ventana, heap ${r.heapMB.toFixed(0)} MB`);
  console.log(`  servidor listo (su primera escritura)    ${ms(r.serverReadyMs)}`);
  console.log(`  conexión hasta la copia inicial          ${ms(r.snapshotMs)}`);
  console.log(`  copia inicial → sesión lista             ${ms(r.readyAfterSnapshotMs)}`);
  console.log(`  copia inicial → pantalla dibujada        ${ms(r.drawnAfterSnapshotMs)}`);
  row('checkout → la pantalla muestra la venta', r.checkoutShown);
  row('checkout → todo guardado y dibujado', r.checkoutDone);
  row(`cambio → sesión derivada (${r.changes} cambios)`, r.deriveMs);
  row('sesión derivada → React dibujó', r.renderMs);
  row('cambio → pantalla', r.replyToScreenMs);
  for (const w of r.slowWrites) console.log(`  escritura lenta del servidor: ${w}`);
}
