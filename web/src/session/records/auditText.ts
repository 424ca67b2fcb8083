// A change-log entry as people read it: a settings change names what changed
// ("Nombre del negocio: Kiosco Sol"), not the JSON it is stored as, and an entry
// written before its author had saved a name shows that person's name now.
import { money, shortText } from '../format';
import { isJsonObject } from '../../data/json';

type Shown = (value: unknown) => string;

const asText: Shown = (v) => `“${shortText(String(v ?? ''), 60)}”`;
const asMoney: Shown = (v) => money(Number(v));
const asYesNo: Shown = (v) => (v === true ? 'sí' : 'no');

const SETTINGS: Record<string, [label: string, shown: Shown]> = {
  shopName: ['Nombre del negocio', asText],
  minComboMargin: ['Margen mínimo de los combos', (v) => `${Number(v)}%`],
  dailyGoal: ['Meta del día', asMoney],
  deliveryFee: ['Costo de envío', asMoney],
  deliveryZone: ['Zona de entrega', asText],
  shopPhone: ['WhatsApp del negocio', asText],
  blindCount: ['Conteo de caja a ciegas', asYesNo],
  logo: ['Logo', (v) => (v ? 'nuevo' : 'quitado')],
};

/** The detail of an entry, readable; stored details other than settings changes are already text. */
export function auditDetail(action: string, detail: string): string {
  if (action !== 'config_editada') return shortText(detail, 200);
  let changes: unknown;
  try {
    changes = JSON.parse(detail);
  } catch {
    return shortText(detail, 200);
  }
  if (!isJsonObject(changes)) return shortText(detail, 200);
  return Object.entries(changes)
    .map(([key, value]) => {
      const [label, shown] = SETTINGS[key] ?? [key, asText];
      return `${label}: ${shown(value)}`;
    })
    .join(' · ');
}

/** Who wrote an entry: its stamp's name, or else the name the person has saved since. */
export function auditPerson(entry: { userId?: string; userName?: string }, names: ReadonlyMap<string, string>): string {
  const stamped = (entry.userName ?? '').trim();
  if (stamped !== '' && stamped !== '—') return stamped;
  return names.get(entry.userId ?? '') || 'Sin nombre';
}
