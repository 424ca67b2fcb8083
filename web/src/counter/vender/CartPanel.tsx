// "Venta actual": the lines of the sale with Menos, Más and Quitar, the total
// and "Cobrar". A column at the right on wide screens; the full-screen cart on
// phones holds the same panel.
import type { ReactNode } from 'react';
import { Minus, Plus, ShoppingCart, Trash2 } from 'lucide';
import { money, qtyText } from '../../session/format';
import { Button, IconButton } from '../../session/ui/Button';
import { EmptyState } from '../../session/ui/EmptyState';
import { cartTotal, type Cart } from '../cart';

interface CartPanelProps {
  cart: Cart;
  onPlus: (key: string) => void;
  onMinus: (key: string) => void;
  onRemove: (key: string) => void;
  onEmpty: () => void;
  onCharge: () => void;
  /** Shown above the lines: the sale just charged. */
  done?: ReactNode;
}

export function CartPanel({ cart, onPlus, onMinus, onRemove, onEmpty, onCharge, done }: CartPanelProps) {
  return (
    <section aria-label="Venta actual" data-tour="cart" className="flex min-h-0 flex-1 flex-col rounded-xl border border-border bg-surface">
      <div className="flex items-center justify-between gap-2 border-b border-border px-4 py-2">
        <h2 className="font-bold">Venta actual</h2>
        {cart.length > 0 && (
          <Button variant="ghost" size="small" onClick={onEmpty}>
            Vaciar
          </Button>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {done && <div className="p-3">{done}</div>}
        {cart.length === 0 ? (
          <EmptyState icon={ShoppingCart}>Escaneá un producto para empezar</EmptyState>
        ) : (
          <ul className="divide-y divide-border">
            {cart.map((line) => (
              <li key={line.key} aria-label={line.name} className="flex flex-col gap-1 px-4 py-2">
                <div className="flex items-start gap-2">
                  <p className="line-clamp-2 min-w-0 flex-1 font-semibold [overflow-wrap:anywhere]">{line.name}</p>
                  <p className="text-sm whitespace-nowrap text-fg-muted">{money(line.price)} c/u</p>
                </div>
                <div className="flex items-center gap-2">
                  <IconButton icon={Minus} label="Menos" onClick={() => onMinus(line.key)} />
                  <span className="min-w-8 text-center font-bold" aria-label="Cantidad">
                    {qtyText(line.qty)}
                  </span>
                  <IconButton icon={Plus} label="Más" onClick={() => onPlus(line.key)} />
                  <p className="min-w-0 flex-1 text-right font-bold whitespace-nowrap">{money(line.price * line.qty)}</p>
                  <IconButton icon={Trash2} label="Quitar" className="text-danger-text" onClick={() => onRemove(line.key)} />
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="flex flex-col gap-2 border-t border-border p-4">
        <div className="flex items-baseline justify-between gap-2">
          <span className="font-semibold text-fg-muted">Total</span>
          <strong className="text-3xl [overflow-wrap:anywhere]" data-testid="catalog-total">
            {money(cartTotal(cart))}
          </strong>
        </div>
        <Button variant="success" size="large" disabled={cart.length === 0} onClick={onCharge}>
          Cobrar
        </Button>
      </div>
    </section>
  );
}
