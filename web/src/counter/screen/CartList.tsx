// The lines of the sale, with plus, minus and remove. On a phone each line's
// name has a line of its own, so it is never cut to a letter by the buttons.
import { Minus, Plus, ScanBarcode, Trash2 } from 'lucide';
import { money, qtyText } from '../../session/format';
import { IconButton } from '../../session/ui/Button';
import { EmptyState } from '../../session/ui/EmptyState';
import type { Cart } from '../cart';

interface CartListProps {
  cart: Cart;
  onPlus: (key: string) => void;
  onMinus: (key: string) => void;
  onRemove: (key: string) => void;
}

export function CartList({ cart, onPlus, onMinus, onRemove }: CartListProps) {
  return (
    <section aria-label="Venta" className="rounded-xl border border-border bg-surface">
      {cart.length === 0 ? (
        <EmptyState icon={ScanBarcode}>Escaneá un producto para empezar la venta</EmptyState>
      ) : (
        <ul className="divide-y divide-border">
          {cart.map((line) => (
            <li key={line.key} aria-label={line.name} className="flex flex-wrap items-center gap-x-2 gap-y-1 px-3 py-2 lg:flex-nowrap lg:px-4">
              {/* A phone gives the name a line of its own; a wide screen keeps name and unit price in one block. */}
              <div className="min-w-0 basis-full lg:flex-1 lg:basis-auto">
                <p className="line-clamp-2 font-semibold [overflow-wrap:anywhere] lg:line-clamp-1" data-testid="line-name">
                  {line.name}
                </p>
                <p className="text-sm text-fg-muted max-lg:hidden">{money(line.price)} c/u</p>
              </div>
              <IconButton icon={Minus} label="Quitar uno" onClick={() => onMinus(line.key)} />
              <span className="min-w-8 text-center font-bold" aria-label="Cantidad">
                {qtyText(line.qty)}
              </span>
              <IconButton icon={Plus} label="Agregar uno" onClick={() => onPlus(line.key)} />
              <div className="min-w-20 flex-1 text-right whitespace-nowrap lg:flex-none">
                <p className="font-bold">{money(line.price * line.qty)}</p>
                <p className="text-xs text-fg-muted lg:hidden">{money(line.price)} c/u</p>
              </div>
              <IconButton icon={Trash2} label="Eliminar" className="text-danger-text" onClick={() => onRemove(line.key)} />
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
