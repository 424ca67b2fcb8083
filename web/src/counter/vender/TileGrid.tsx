// The product tiles: as many columns as fit, and only the rows in view (plus a
// few) drawn, so 1,500 products scroll on a phone as smoothly as 15.
import { memo, useEffect, useRef, useState, type RefObject } from 'react';
import { ExpiryChip } from '../../catalog/ExpiryChip';
import { expiryInfo, isExpired } from '../../catalog/expiry';
import { useRowWindow } from '../../catalog/windowing';
import type { Product, WithId } from '../../session/records/types';
import { money, qtyText } from '../../session/format';
import { cn } from '../../session/ui/cn';

const TILE_HEIGHT = 112;
const GAP = 8;
const MIN_TILE_WIDTH = 150;
/** Rows drawn beyond the screen, above and below. */
const OVERSCAN_ROWS = 3;

/** The grid's last width: a page opened again starts with the right columns. */
let lastWidth = 0;

const columnsFor = (width: number) => Math.max(2, Math.floor((width + GAP) / (MIN_TILE_WIDTH + GAP)));

/**
 * Columns that fit the box's width, at least two; follows the width. The width
 * comes from the resize observer, after the browser's own layout, never by
 * asking for one in the middle of drawing.
 */
function useColumns(box: RefObject<HTMLElement | null>): number {
  const [columns, setColumns] = useState(() => columnsFor(lastWidth));
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const observer = new ResizeObserver((entries) => {
      const width = entries[0]?.contentRect.width ?? 0;
      if (width <= 0) return;
      lastWidth = width;
      setColumns(columnsFor(width));
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [box]);
  return columns;
}

interface TileProps {
  product: WithId<Product>;
  now: Date;
  onAdd: (product: WithId<Product>) => void;
}

function Tile({ product, now, onAdd }: TileProps) {
  const info = expiryInfo(product, now);
  const low = product.stock <= product.minStock;
  return (
    <button
      type="button"
      disabled={product.stock <= 0 || isExpired(product, now)}
      onClick={() => onAdd(product)}
      style={{ height: TILE_HEIGHT }}
      className="flex w-full flex-col gap-1 rounded-lg border border-border bg-surface p-2 text-left hover:border-accent disabled:opacity-50"
    >
      <span className="line-clamp-2 text-sm leading-tight font-semibold [overflow-wrap:anywhere]">{product.name}</span>
      <span className="mt-auto text-lg font-bold whitespace-nowrap">{money(product.price)}</span>
      <span className="flex items-center justify-between gap-1 text-xs">
        <span className={cn('whitespace-nowrap', low ? 'font-bold text-danger-text' : 'text-fg-muted')}>Stock {qtyText(product.stock)}</span>
        {info.level !== 'none' && info.level !== 'green' && <ExpiryChip product={product} compact today={now} />}
      </span>
    </button>
  );
}

interface TileGridProps {
  products: readonly WithId<Product>[];
  /** Today, for the expiry chips. */
  now: Date;
  onAdd: (product: WithId<Product>) => void;
}

export const TileGrid = memo(function TileGrid({ products, now, onAdd }: TileGridProps) {
  const box = useRef<HTMLDivElement>(null);
  const columns = useColumns(box);
  const rows = Math.ceil(products.length / columns);
  // The tiles scroll with the page: one scroll, on a phone and on the PC.
  const win = useRowWindow(box, TILE_HEIGHT + GAP, rows, false, OVERSCAN_ROWS);
  const shown = products.slice(win.start * columns, win.end * columns);
  return (
    <div ref={box} data-testid="tile-grid">
      <div style={{ height: win.before }} />
      <ul aria-label="Productos" className="grid" style={{ gap: GAP, gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
        {shown.map((p) => (
          <li key={p.id}>
            <Tile product={p} now={now} onAdd={onAdd} />
          </li>
        ))}
      </ul>
      <div style={{ height: win.after }} />
    </div>
  );
});
