// setSettings: the stored settings document always holds every key after the
// first change: the current settings over their defaults, with the changes.
import { normSettings } from '../records/normalize';
import type { Settings } from '../records/types';
import type { ActionEnv } from './env';
import { logEntry, setDoc, stampOf } from './writes';

export function setSettings(env: ActionEnv, changes: Partial<Settings> & Record<string, unknown>): void {
  const stamp = stampOf(env);
  env.enqueue(async () => {
    const current = normSettings(env.copy.get('shop/settings'));
    await setDoc(env, 'shop/settings', { ...current, ...changes });
    await logEntry(env, stamp, 'config_editada', JSON.stringify(changes));
  });
}
