// "Combos activos": the combos on offer, each a button that adds one to the
// sale, with its price and, struck through, what its products cost apart.
import { memo } from 'react';
import type { Combo } from '../../catalog/promos/combo';
import { money } from '../../session/format';
import { cn } from '../../session/ui/cn';

interface ComboCardsProps {
  combos: readonly Combo[];
  onAdd: (combo: Combo) => void;
  /** A single row that scrolls sideways (the fast counter), instead of a grid. */
  row?: boolean;
}

export const ComboCards = memo(function ComboCards({ combos, onAdd, row = false }: ComboCardsProps) {
  if (combos.length === 0) return null;
  return (
    <section aria-labelledby="combos-activos" className="flex flex-col gap-2">
      <h2 id="combos-activos" className="font-bold">
        Combos activos
      </h2>
      <ul className={cn('gap-2', row ? 'flex overflow-x-auto pb-1' : 'grid grid-cols-[repeat(auto-fill,minmax(11rem,1fr))]')}>
        {combos.map((combo) => (
          <li key={combo.id} className={cn(row && 'w-56 shrink-0')}>
            <button
              type="button"
              onClick={() => onAdd(combo)}
              className="flex h-full min-h-(--touch-lg) w-full flex-col gap-1 rounded-lg border border-accent-line bg-accent-soft p-3 text-left hover:border-accent"
            >
              <span className="line-clamp-2 text-sm font-semibold [overflow-wrap:anywhere]">🎁 {combo.name}</span>
              <span className="mt-auto flex items-baseline gap-2">
                <strong className="text-lg">{money(combo.price)}</strong>
                <s className="text-sm text-fg-muted">{money(combo.list)}</s>
              </span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
});
