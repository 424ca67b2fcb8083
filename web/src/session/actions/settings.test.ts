import { describe, expect, it } from 'vitest';
import { changedSettings } from './setSettings';
import { testShop } from './testShop';

process.env.TZ = 'America/Argentina/Buenos_Aires';

const STORED = { shopName: 'Kiosco Sol', dailyGoal: 50000, blindCount: true, logo: '' };

describe('settings change only what changed', () => {
  it.each([
    ['a new name', { shopName: 'Kiosco Luna' }, { shopName: 'Kiosco Luna' }],
    ['the same name and goal', { shopName: 'Kiosco Sol', dailyGoal: 50000 }, {}],
    ['one of two keys', { shopName: 'Kiosco Sol', dailyGoal: 60000 }, { dailyGoal: 60000 }],
    ['a default value the document lacks', { minComboMargin: 10, scaleLabel: 'precio' }, {}],
    ['another value than the default', { minComboMargin: 15 }, { minComboMargin: 15 }],
    ['a key left undefined', { shopName: undefined, blindCount: false }, { blindCount: false }],
  ])('%s', (_, edits, changed) => {
    expect(changedSettings(STORED, edits)).toEqual(changed);
  });

  it('writes an update of the changed keys only, nothing at all when nothing changed, and names a new logo in the log', async () => {
    const shop = await testShop({ 'shop/settings': STORED });
    shop.act.setSettings({ shopName: 'Kiosco Sol', dailyGoal: 50000 });
    await shop.done();
    expect(shop.server.messages).toEqual([]);
    shop.act.setSettings({ shopName: 'Kiosco Sol', dailyGoal: 70000 });
    shop.act.setSettings({ logo: 'data:image/jpeg;base64,AAAA' });
    await shop.done();
    expect(shop.writes()).toEqual(['update shop/settings', 'set audit/*', 'update shop/settings', 'set audit/*']);
    expect(shop.server.ops.filter((o) => o.path === 'shop/settings').map((o) => o.data)).toEqual([
      { dailyGoal: 70000 },
      { logo: 'data:image/jpeg;base64,AAAA' },
    ]);
    expect(shop.audit()).toEqual(['config_editada: {"dailyGoal":70000}', 'config_editada: {"logo":"nuevo"}']);
  });

  it('keeps another device’s change to another key made at the same moment', async () => {
    const shop = await testShop({ 'shop/settings': STORED });
    shop.act.setSettings({ shopName: 'Kiosco Luna' });
    // Another device's goal lands first; this device's copy has not heard of it yet.
    shop.server.docs.set('shop/settings', { ...STORED, dailyGoal: 90000 });
    await shop.done();
    expect(shop.doc('shop/settings')).toMatchObject({ shopName: 'Kiosco Luna', dailyGoal: 90000 });
  });

  it('a second call for a value an earlier queued call already set writes nothing more', async () => {
    const shop = await testShop({ 'shop/settings': STORED });
    shop.act.setSettings({ dailyGoal: 1 });
    shop.act.setSettings({ dailyGoal: 1 });
    await shop.done();
    expect(shop.writes()).toEqual(['update shop/settings', 'set audit/*']);
  });
});
