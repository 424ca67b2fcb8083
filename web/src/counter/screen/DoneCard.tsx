// The card after a sale: what was charged, the change to hand over, the ticket.
import { money } from '../../session/format';
import { methodLabel } from '../../session/records/lists';
import type { Sale, WithId } from '../../session/records/types';
import { Button } from '../../session/ui/Button';
import { paymentSummary } from '../paymentTexts';

export function DoneCard({ sale, onTicket }: { sale: WithId<Sale>; onTicket: () => void }) {
  return (
    <section aria-label="Venta registrada" className="flex flex-col gap-2 rounded-xl border border-ok-line bg-ok-soft p-4">
      <p className="font-bold text-ok-text">Venta registrada · {money(sale.total)}</p>
      {sale.change > 0 && (
        <div>
          <p className="text-sm font-semibold">Entregá de vuelto</p>
          <p className="text-5xl font-extrabold [overflow-wrap:anywhere]">{money(sale.change)}</p>
        </div>
      )}
      <p className="text-sm">{paymentSummary(sale.payments, methodLabel)}</p>
      {sale.customerName && <p className="text-sm">Fiado a {sale.customerName}</p>}
      <Button variant="ghost" onClick={onTicket}>
        Ver / imprimir ticket
      </Button>
    </section>
  );
}
