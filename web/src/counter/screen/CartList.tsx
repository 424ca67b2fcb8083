// The lines of the sale, with plus, minus and remove.
import { Minus, Plus, ScanBarcode, Trash2 } from 'lucide';
import { money } from '../../session/format';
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
            <li key={line.key} aria-label={line.name} className="flex flex-wrap items-center gap-2 px-4 py-2">
              <div className="min-w-0 flex-1">
                <p className="truncate font-semibold">{line.name}</p>
                <p className="text-sm text-fg-muted">{money(line.price)} c/u</p>
              </div>
              <IconButton icon={Minus} label="Quitar uno" onClick={() => onMinus(line.key)} />
              <span className="w-8 text-center font-bold" aria-label="Cantidad">
                {line.qty}
              </span>
              <IconButton icon={Plus} label="Agregar uno" onClick={() => onPlus(line.key)} />
              <span className="w-24 text-right font-bold">{money(line.price * line.qty)}</span>
              <IconButton icon={Trash2} label="Eliminar" className="text-danger-text" onClick={() => onRemove(line.key)} />
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
