// setSettings: the stored settings document always holds every key after the
// first change: the current settings over their defaults, with the changes.
import { normSettings } from '../records/normalize';
import type { Settings } from '../records/types';
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

export function setSettings(env: ActionEnv, edits: Partial<Settings> & Record<string, unknown>): void {
  const stamp = stampOf(env);
  env.enqueue(() => {
    const current = normSettings(env.copy.get('shop/settings'));
    return changes(env)
      .set('shop/settings', { ...current, ...edits })
      .log(stamp, 'config_editada', JSON.stringify(edits))
      .commit();
  });
}
