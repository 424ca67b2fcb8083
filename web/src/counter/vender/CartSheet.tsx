// The phone's cart: a floating button with the units and the total that opens
// the cart full screen, under the title "Carrito".
import { useEffect, type ReactNode } from 'react';
import { X } from 'lucide';
import { countText, money } from '../../session/format';
import { IconButton } from '../../session/ui/Button';
import { Icon } from '../../session/ui/Icon';
import { ShoppingCart } from 'lucide';

export function CartButton({ units, total, onOpen }: { units: number; total: number; onOpen: () => void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      data-testid="cart-button"
      className="sticky bottom-[calc(var(--phone-bar)+0.5rem)] z-20 mt-3 flex min-h-(--touch-lg) w-full items-center gap-3 rounded-xl bg-accent px-4 text-on-color shadow-lg"
    >
      <Icon icon={ShoppingCart} size={22} />
      <span className="flex-1 text-left font-semibold">{countText(units, 'ítem', 'ítems')}</span>
      <strong className="text-lg">{money(total)}</strong>
    </button>
  );
}

export function CartSheet({ onClose, children }: { onClose: () => void; children: ReactNode }) {
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      // A dialog above it (the payment) closes first.
      if (e.key === 'Escape' && document.querySelectorAll('[aria-modal="true"]').length === 1) onClose();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div role="dialog" aria-modal="true" aria-labelledby="carrito" className="fixed inset-0 z-40 flex flex-col bg-bg">
      <div className="flex items-center gap-3 border-b border-border bg-surface px-4 py-2">
        <h2 id="carrito" className="flex-1 text-lg font-bold">
          Carrito
        </h2>
        <IconButton icon={X} label="Cerrar el carrito" onClick={onClose} />
      </div>
      <div className="flex min-h-0 flex-1 flex-col p-3 pb-[calc(0.75rem+env(safe-area-inset-bottom))]">{children}</div>
    </div>
  );
}
