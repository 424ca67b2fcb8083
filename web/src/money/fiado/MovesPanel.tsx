// A customer's newest account moves, from the index filed by customer; when
// the device holds fewer than the panel shows and the customer has older
// ones, those are read from the PC (useOlderMoves).
import { Trash2 } from 'lucide';
import { useState } from 'react';
import { useOlderMoves } from './useOlderMoves';
import { dayText, money } from '../../session/format';
import { methodLabel } from '../../session/records/lists';
import type { AccountMove, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';
import { IconButton } from '../../session/ui/Button';
import { Confirm } from '../../session/ui/Confirm';

export function MovesPanel({ customerId }: { customerId: string }) {
  const { accounts, isAdmin, act, data } = useSession();
  const held = accounts.moves(customerId, SHOWN);
  const debt = data.customers.find((c) => c.id === customerId)?.debt ?? 0;
  const older = useOlderMoves(customerId, held.length < SHOWN && accounts.hasOlderMoves(customerId), `${debt}/${held.length}`);
  const moves = older.moves.length === 0 ? held : newestFirst(held, older.moves).slice(0, SHOWN);
  const [removing, setRemoving] = useState<WithId<AccountMove> | null>(null);
  return (
    <div className="mt-2 rounded-md bg-surface-2 p-2" data-testid="moves-panel">
      {moves.length === 0 ? (
        <p className="p-2 text-sm text-fg-muted">Todavía no tiene movimientos.</p>
      ) : (
        <ul className="divide-y divide-border" aria-label="Movimientos">
          {moves.map((m) => {
            const payment = m.type === 'pago';
            const detail = [m.saleId, m.note, m.userName].filter((x) => x).join(' · ');
            return (
              <li key={m.id} className="flex items-center gap-3 py-2 text-sm">
                <div className="w-12 shrink-0 text-fg-muted tabular-nums">
                  <div>{dayText(String(m.date ?? ''))}</div>
                  <div className="text-xs">{m.time}</div>
                </div>
                <div className="min-w-0 flex-1">
                  <div className="font-semibold">{payment ? `Pago (${methodLabel(m.method)})` : 'Se llevó fiado'}</div>
                  {detail && <div className="text-xs text-fg-muted wrap-anywhere">{detail}</div>}
                </div>
                <div className={payment ? 'font-bold text-ok-text tabular-nums' : 'font-bold text-warn-text tabular-nums'}>
                  {`${payment ? '− ' : '+ '}${money(Number(m.amount) || 0)}`}
                </div>
                {isAdmin && payment && <IconButton icon={Trash2} label="Borrar pago" onClick={() => setRemoving(m)} />}
              </li>
            );
          })}
        </ul>
      )}
      {older.error && <p className="p-2 text-xs text-danger-text">{older.error}</p>}
      <p className="p-2 text-xs text-fg-muted">Las ventas fiadas se corrigen anulando la venta en Informes → Ventas.</p>
      {removing && (
        <Confirm
          title="Borrar este pago"
          confirmLabel="Borrar pago"
          danger
          text={`Se borra el pago de ${money(Number(removing.amount) || 0)} y la deuda vuelve a subir. También sale de la caja del día en que se cobró.`}
          onConfirm={() => act.deleteAccountMove(removing.id, removing)}
          onClose={() => setRemoving(null)}
        />
      )}
    </div>
  );
}

const SHOWN = 50;

/** The held moves and the older ones read from the PC, newest first (by `at`), each once. */
function newestFirst(held: WithId<AccountMove>[], older: WithId<AccountMove>[]): WithId<AccountMove>[] {
  const ids = new Set(held.map((m) => m.id));
  const at = (m: { at?: unknown }) => (typeof m.at === 'string' ? m.at : '');
  return [...held, ...older.filter((m) => !ids.has(m.id))].sort((a, b) => (at(a) < at(b) ? 1 : at(a) > at(b) ? -1 : 0));
}
