// setSettings: only what differs from the stored settings is written, as an
// update of those keys, so two devices changing two different settings at the
// same moment both keep their change; nothing is written (nor logged) when
// nothing changed. The first write of a shop without a settings document
// creates it whole: the defaults with the changes.
import type { JsonValue } from '../../data/json';
import { normSettings } from '../records/normalize';
import type { Settings } from '../records/types';
import type { ActionEnv } from './env';
import { changes, stampOf } from './writes';

type Edits = Partial<Settings> & Record<string, unknown>;

function same(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

/** The edits whose value differs from the settings as read (defaults included); undefined values are no edit. */
export function changedSettings(stored: JsonValue | undefined, edits: Edits): Edits {
  const current = normSettings(stored) as unknown as Record<string, unknown>;
  const out: Edits = {};
  for (const [key, value] of Object.entries(edits)) {
    if (value !== undefined && !same(current[key], value)) out[key] = value;
  }
  return out;
}

/** The change log's detail: a picture is named, not copied into every entry. */
function logDetail(edits: Edits): string {
  const shown = { ...edits };
  if (typeof shown.logo === 'string' && shown.logo !== '') shown.logo = 'nuevo';
  return JSON.stringify(shown);
}

export function setSettings(env: ActionEnv, edits: Edits): void {
  // Nothing to do as things stand now: no step at all (a field left unchanged).
  if (Object.keys(changedSettings(env.copy.get('shop/settings'), edits)).length === 0) return;
  const stamp = stampOf(env);
  env.enqueue(() => {
    // Compared again in the step: earlier writes of this tab may have landed since.
    const stored = env.copy.get('shop/settings');
    const changed = changedSettings(stored, edits);
    if (Object.keys(changed).length === 0) return;
    const write = changes(env);
    if (env.copy.has('shop/settings')) write.update('shop/settings', changed);
    else write.set('shop/settings', { ...normSettings(stored), ...changed });
    return write.log(stamp, 'config_editada', logDetail(changed)).commit();
  });
}
