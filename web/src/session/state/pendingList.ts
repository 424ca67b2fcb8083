// The device's unsent operations as people read them: what each one is (a sale
// with its ticket and total, else the change-log entry it carries), whether it
// waits or was refused and why, and the sales among them by day.
import { isJsonObject } from '../../data/json';
import type { OutboxStatus } from '../../data/outbox';
import type { StoredOp } from '../../data/outboxStore';
import type { Op } from '../../data/types';
import { auditLabel } from '../records/auditCodes';
import { auditDetail } from '../records/auditText';
import { localDay } from '../records/clock';
import { money } from '../format';

export interface PendingItem {
  id: string;
  /** When it was made (ISO instant). */
  at: string;
  label: string;
  /** The day of the sale it records (2025-03-14); null when it records none. */
  saleDay: string | null;
  refused: boolean;
  /** The PC's reason, for a refused one. */
  reason: string;
}

export interface PendingView {
  items: readonly PendingItem[];
  /** Operations waiting to be sent, and the sales among them. */
  waiting: number;
  waitingSales: number;
  refused: number;
  /** False while the PC does not answer. */
  reachable: boolean;
}

export const NO_PENDING: PendingView = { items: [], waiting: 0, waitingSales: 0, refused: 0, reachable: true };

function membersOf(op: StoredOp): Op[] {
  return op.writes.op === 'batch' ? op.writes.ops : [op.writes];
}

export function pendingItem(op: StoredOp): PendingItem {
  const members = membersOf(op);
  const sale = members.find((m) => m.op === 'set' && m.path.startsWith('sales/'));
  const audit = members.find((m) => m.op === 'set' && m.path.startsWith('audit/'));
  let label: string;
  let saleDay: string | null = null;
  if (sale && isJsonObject(sale.data)) {
    const total = typeof sale.data.total === 'number' ? sale.data.total : 0;
    label = `Venta ${sale.path.slice('sales/'.length)} · ${money(total)}`;
    const at = typeof sale.data.at === 'string' ? new Date(sale.data.at) : new Date(op.at);
    saleDay = localDay(Number.isNaN(at.getTime()) ? new Date(op.at) : at);
  } else if (audit && isJsonObject(audit.data)) {
    const action = String(audit.data.action ?? '');
    const detail = auditDetail(action, String(audit.data.detail ?? ''));
    label = detail ? `${auditLabel(action)} · ${detail}` : auditLabel(action);
  } else {
    label = `Cambio en ${members[0]?.path ?? 'los datos'}`;
  }
  const refused = op.state === 'refused';
  return { id: op.id, at: op.at, label, saleDay, refused, reason: refused ? (op.error?.message ?? '') : '' };
}

export function pendingView(status: OutboxStatus, previous: PendingView = NO_PENDING): PendingView {
  // Items of operations that did not change keep their identity.
  const known = new Map(previous.items.map((i) => [i.id, i]));
  const items = status.ops.map((op) => {
    const before = known.get(op.id);
    return before && before.refused === (op.state === 'refused') && before.reason === (op.error?.message ?? '') ? before : pendingItem(op);
  });
  const waiting = items.filter((i) => !i.refused);
  return {
    items,
    waiting: waiting.length,
    waitingSales: waiting.filter((i) => i.saleDay !== null).length,
    refused: items.length - waiting.length,
    reachable: status.reachable,
  };
}

/** Unsent sales (waiting or refused) of a day (2025-03-14) or of a month (2025-03). */
export function unsentSalesOf(view: PendingView, period: string): number {
  return view.items.filter((i) => i.saleDay !== null && i.saleDay.startsWith(period)).length;
}

/** "3 ventas sin enviar a la PC", "1 venta y 2 cambios sin enviar a la PC"; empty when nothing waits. */
export function waitingText(view: PendingView): string {
  const sales = view.waitingSales;
  const others = view.waiting - sales;
  const parts: string[] = [];
  if (sales > 0) parts.push(sales === 1 ? '1 venta' : `${sales} ventas`);
  if (others > 0) parts.push(others === 1 ? '1 cambio' : `${others} cambios`);
  return parts.length === 0 ? '' : `${parts.join(' y ')} sin enviar a la PC`;
}

/** "La PC rechazó 1 venta", "La PC rechazó 2 cambios"; empty when none was refused. */
export function refusedText(view: PendingView): string {
  const refused = view.items.filter((i) => i.refused);
  if (refused.length === 0) return '';
  const sales = refused.filter((i) => i.saleDay !== null).length;
  const what = sales === refused.length ? (sales === 1 ? '1 venta' : `${sales} ventas`) : refused.length === 1 ? '1 cambio' : `${refused.length} cambios`;
  return `La PC rechazó ${what}`;
}
