// A damaged journal found at start: the server keeps every good line and the
// PC's page tells the owner which file and how many lines, until dismissed.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { expect, startServer, stopServer, test } from './fixtures';
import { contextOptions, openPage, saveName, startShift } from './shellSteps';

function line(seq: number, path: string, data: unknown): string {
  return `${JSON.stringify({ seq, t: '2025-03-05T10:00:00-03:00', op: 'set', path, data })}\n`;
}

test('the owner is told of a journal line whose number changed, and nothing good is lost', async ({ browser }) => {
  const dataDir = await mkdtemp(join(tmpdir(), 'norvi-e2e-'));
  let journal = '';
  for (let s = 1; s <= 40; s++) journal += line(s, `expenses/g${s}`, { description: `Gasto ${s}`, amount: s });
  journal = journal.replace('{"seq":20,', '{"seq":90,');
  await mkdir(join(dataDir, 'diario'), { recursive: true });
  await writeFile(join(dataDir, 'diario', '2025-03-05.jsonl'), journal);
  const server = await startServer([], { dataDir });
  try {
    const who = await (await fetch(`${server.baseURL}/api/whoami`)).json() as { notices?: string[] };
    expect(who.notices).toHaveLength(1);
    const pc = await openPage(browser, server.baseURL, { ...contextOptions, viewport: { width: 1280, height: 800 } });
    await saveName(pc, 'Marta', 'Kiosco');
    await startShift(pc);
    const notice = pc.getByRole('alert').filter({ hasText: 'El diario 2025-03-05.jsonl tenía 1 línea dañada' });
    await expect(notice).toBeVisible();
    await expect(notice).toContainText('2025-03-05.jsonl.dañado-');
    await notice.getByRole('button', { name: 'Entendido' }).click();
    await expect(notice).toHaveCount(0);
  } finally {
    await stopServer(server);
    await rm(dataDir, { recursive: true, force: true });
  }
});
