// The products list: a table on wide screens (with in-place corrections for an
// administrator), cards on phones. Only the rows in view are drawn.
import { useRef } from 'react';
import { ArrowDownToLine, ArrowUpFromLine, Pencil, Trash2 } from 'lucide';
import { money, qtyText } from '../session/format';
import type { Product, WithId } from '../session/records/types';
import { IconButton } from '../session/ui/Button';
import { cn } from '../session/ui/cn';
import { ExpiryChip } from './ExpiryChip';
import { InlineCell } from './InlineCell';
import { ProductPicture } from './ProductPicture';
import { useRowWindow } from './windowing';

export interface RowActions {
  intake: (p: WithId<Product>) => void;
  writeOff: (p: WithId<Product>) => void;
  edit: (p: WithId<Product>) => void;
  remove: (p: WithId<Product>) => void;
}

interface ProductRowsProps {
  products: WithId<Product>[];
  isAdmin: boolean;
  wide: boolean;
  actions: RowActions;
}

const TABLE_ROW = 72;
const CARD_ROW = 168;

function RowButtons({ p, isAdmin, actions }: { p: WithId<Product>; isAdmin: boolean; actions: RowActions }) {
  return (
    <div className="flex justify-end gap-1">
      <IconButton icon={ArrowDownToLine} title="Ingreso de mercadería" label={`Ingreso de mercadería de ${p.name}`} onClick={() => actions.intake(p)} />
      <IconButton icon={ArrowUpFromLine} title="Baja (rotura / merma)" label={`Baja por rotura o merma de ${p.name}`} onClick={() => actions.writeOff(p)} />
      {isAdmin && (
        <>
          <IconButton icon={Pencil} title="Editar" label={`Editar ${p.name}`} onClick={() => actions.edit(p)} />
          <IconButton icon={Trash2} title="Eliminar" label={`Eliminar ${p.name}`} onClick={() => actions.remove(p)} />
        </>
      )}
    </div>
  );
}

function Stock({ p, withMin }: { p: Product; withMin: boolean }) {
  const low = p.stock <= p.minStock;
  return (
    <span className={cn(low && 'font-bold text-danger-text')}>
      {qtyText(p.stock)}
      {low && withMin && <span className="ml-1 text-xs">(mín {qtyText(p.minStock)})</span>}
    </span>
  );
}

export function ProductRows({ products, isAdmin, wide, actions }: ProductRowsProps) {
  const box = useRef<HTMLDivElement>(null);
  // The table scrolls in its own box under its sticky header; the phone's cards scroll with the page.
  const win = useRowWindow(box, wide ? TABLE_ROW : CARD_ROW, products.length, wide);
  const shown = products.slice(win.start, win.end);

  if (!wide) {
    return (
      <div ref={box} data-testid="product-list">
        <div style={{ height: win.before }} />
        <ul className="flex flex-col gap-2">
          {shown.map((p) => (
            <li key={p.id} style={{ height: CARD_ROW - 8 }} className="flex flex-col gap-1 overflow-hidden rounded-lg border border-border bg-surface p-3">
              <div className="flex items-center gap-2">
                <ProductPicture product={p} size={40} />
                <p className="min-w-0 flex-1 truncate font-semibold">{p.name}</p>
                <strong className="whitespace-nowrap">{money(p.price)}</strong>
              </div>
              <p className="truncate text-sm text-fg-muted">{[p.category, p.barcode].filter((t) => t !== '').join(' · ')}</p>
              <div className="flex items-center gap-2 text-sm">
                <span>
                  Stock <Stock p={p} withMin={false} />
                </span>
                <ExpiryChip product={p} />
              </div>
              <RowButtons p={p} isAdmin={isAdmin} actions={actions} />
            </li>
          ))}
        </ul>
        <div style={{ height: win.after }} />
      </div>
    );
  }

  return (
    <div ref={box} className="max-h-[70dvh] overflow-y-auto rounded-lg border border-border" data-testid="product-list">
      <table className="w-full text-sm">
        <thead className="sticky top-0 z-10 bg-surface-2 text-left">
          <tr>
            <th className="p-2">Producto</th>
            <th className="p-2">Categoría</th>
            <th className="p-2">Stock</th>
            <th className="p-2">Vencimiento</th>
            {isAdmin && <th className="p-2">Costo</th>}
            <th className="p-2">Precio</th>
            <th className="p-2">
              <span className="sr-only">Acciones</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {win.before > 0 && <tr aria-hidden="true" style={{ height: win.before }} />}
          {shown.map((p) => (
            <tr key={p.id} style={{ height: TABLE_ROW }} className="border-t border-border">
              <td className="p-2">
                <div className="flex items-center gap-2">
                  <ProductPicture product={p} size={40} />
                  <div className="min-w-0">
                    {isAdmin ? (
                      <InlineCell productId={p.id} field="name" value={p.name} label={`Nombre de ${p.name}`} product={p} />
                    ) : (
                      <p className="line-clamp-2 font-semibold [overflow-wrap:anywhere]">{p.name}</p>
                    )}
                    <p className="truncate font-mono text-xs text-fg-muted">
                      {p.internalCode || p.barcode}
                      {p.brand && ` · ${p.brand}`}
                    </p>
                    {p.promoQty > 0 && <span className="rounded bg-accent-soft px-1 text-xs">Promo: quedan {qtyText(p.promoQty)} u.</span>}
                    {p.promoEnded && <span className="rounded bg-warn-soft px-1 text-xs text-warn-text">Promo agotada · revisar precio</span>}
                  </div>
                </div>
              </td>
              <td className="p-2">
                {isAdmin ? (
                  <InlineCell productId={p.id} field="category" value={p.category} label={`Categoría de ${p.name}`} product={p} />
                ) : (
                  <span className="line-clamp-2 [overflow-wrap:anywhere]">{p.category}</span>
                )}
              </td>
              <td className="p-2" data-testid="stock">
                <Stock p={p} withMin />
              </td>
              <td className="p-2">
                <ExpiryChip product={p} />
              </td>
              {isAdmin && (
                <td className="p-2">
                  <InlineCell productId={p.id} field="cost" value={p.cost} label={`Costo de ${p.name}`} product={p} />
                </td>
              )}
              <td className="p-2">
                {isAdmin ? <InlineCell productId={p.id} field="price" value={p.price} label={`Precio de ${p.name}`} product={p} /> : money(p.price)}
              </td>
              <td className="p-2">
                <RowButtons p={p} isAdmin={isAdmin} actions={actions} />
              </td>
            </tr>
          ))}
          {win.after > 0 && <tr aria-hidden="true" style={{ height: win.after }} />}
        </tbody>
      </table>
    </div>
  );
}
