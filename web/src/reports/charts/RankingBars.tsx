// The best-selling products as bars, each as long as its share of the first.
// A sale of a product outside the ranking leaves it as it was: it is not drawn again.
import { memo } from 'react';
import { money, qtyText } from '../../session/format';
import type { TopProduct } from '../figures';
import { RANKING_COLORS, rankingWidths } from './geometry';

function Ranking({ top }: { top: readonly TopProduct[] }) {
  if (top.length === 0) return <p className="text-fg-muted">Sin ventas en este período</p>;
  const widths = rankingWidths(top);
  return (
    <ol className="flex flex-col gap-3" aria-label="Productos más vendidos">
      {top.map((p, i) => (
        <li key={p.name} className="flex flex-col gap-1">
          <div className="flex flex-wrap items-baseline justify-between gap-x-3 text-sm">
            <span className="min-w-0 wrap-anywhere">{`${i + 1}. ${p.name}`}</span>
            <span className="tabular-nums text-fg-muted">
              {`${qtyText(p.qty)} u. · `}
              <strong className="text-fg">{money(p.revenue)}</strong>
            </span>
          </div>
          <div className="h-2 rounded-full bg-surface-3">
            <div className="h-2 rounded-full" style={{ width: `${widths[i]}%`, background: RANKING_COLORS[i % RANKING_COLORS.length] }} />
          </div>
        </li>
      ))}
    </ol>
  );
}

const sameTop = (a: readonly TopProduct[], b: readonly TopProduct[]) =>
  a.length === b.length && a.every((p, i) => p.name === b[i]?.name && p.qty === b[i]?.qty && p.revenue === b[i]?.revenue);

export const RankingBars = memo(Ranking, (before, now) => sameTop(before.top, now.top));
