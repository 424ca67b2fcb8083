// The receipt of a sale, in a dialog, with printing. Printing shows only the
// receipt, sized for an 80 mm ticket printer.
import { useEffect } from 'react';
import { methodLabel } from '../../session/records/lists';
import { Button } from '../../session/ui/Button';
import { Dialog } from '../../session/ui/Dialog';
import { ticketOf, type TicketSale } from '../ticket';

const PRINT_CSS = `@media print {
  body * { visibility: hidden !important; }
  .counter-receipt, .counter-receipt * { visibility: visible !important; }
  .counter-receipt { position: fixed; left: 0; top: 0; width: 80mm; padding: 4mm; margin: 0;
    font-size: 12px; color: #000 !important; background: #fff !important; }
}`;

function inOwnWindow(): boolean {
  try {
    return window.self === window.top;
  } catch {
    return false;
  }
}

function Row({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between gap-2">
      <span>{label}</span>
      <span>{value}</span>
    </div>
  );
}

export function TicketDialog({ sale, shopName, onClose }: { sale: TicketSale; shopName: string; onClose: () => void }) {
  const ticket = ticketOf(sale, shopName, methodLabel);
  // After the dialog's own first focus: "Nueva venta" is the one Enter should press.
  useEffect(() => document.querySelector<HTMLButtonElement>('[data-new-sale]')?.focus(), []);
  return (
    <Dialog
      title="Venta registrada"
      onClose={onClose}
      footer={
        <>
          {inOwnWindow() && (
            <Button variant="ghost" onClick={() => window.print()}>
              Imprimir ticket
            </Button>
          )}
          <Button data-new-sale onClick={onClose}>
            Nueva venta
          </Button>
        </>
      }
    >
      <style>{PRINT_CSS}</style>
      <div className="counter-receipt flex flex-col gap-1 font-mono text-sm" data-testid="receipt">
        <p className="text-center font-bold">{ticket.shopName}</p>
        <p className="text-center">{ticket.notice}</p>
        <p className="text-center">{ticket.heading}</p>
        <p>{ticket.seller}</p>
        <hr className="border-dashed border-fg" />
        {ticket.lines.map((row, i) => (
          <Row key={i} {...row} />
        ))}
        <hr className="border-dashed border-fg" />
        <div className="font-bold">
          <Row {...ticket.total} />
        </div>
        {ticket.settlement.map((row, i) => (
          <Row key={i} {...row} />
        ))}
        <p className="mt-2 text-center">{ticket.thanks}</p>
      </div>
    </Dialog>
  );
}
