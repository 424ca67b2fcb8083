// The page "Promos" ("Smart Promos"): combos that move what is about to expire
// without selling below the minimum margin, and the combos already made.
import { useMemo, useState } from 'react';
import { useSession } from '../../session/SessionContext';
import type { ScreenProps } from '../../session/shell/screens';
import { PageHeader } from '../../session/ui/PageHeader';
import { useLocalDay } from '../../session/useLocalDay';
import { comboHold, readCombo } from './combo';
import { comboPairs } from './comboPairs';
import { CreatedCombos } from './CreatedCombos';
import { MinMarginField } from './MinMarginField';
import { SuggestionCard, type NewCombo } from './SuggestionCard';

const START_DISCOUNT = 25;

export function PromosScreen(_props: ScreenProps) {
  const { data, act } = useSession();
  const { products, settings } = data;
  const today = useLocalDay();
  const now = useMemo(() => new Date(), [today]);
  const [discounts, setDiscounts] = useState<Record<string, number>>({});

  const byId = useMemo(() => new Map(products.map((p) => [p.id, p])), [products]);
  const pairs = useMemo(() => comboPairs(products, now), [products, now]);
  const combos = useMemo(
    () => data.promos.map((record) => {
      const combo = readCombo(record);
      return { combo, hold: comboHold(combo, (id) => byId.get(id), now) };
    }),
    [data.promos, byId, now],
  );
  // Expiring products an active combo still clears (one past its last day clears nothing).
  const taken = useMemo(() => {
    const ids = new Set<string>();
    for (const { combo, hold } of combos) {
      if (hold?.kind === 'paused' || hold?.kind === 'ended') continue;
      for (const c of combo.components) ids.add(c.productId);
    }
    return ids;
  }, [combos]);

  const create = (combo: NewCombo) => act.savePromo({ ...combo });

  return (
    <section className="flex flex-col gap-6">
      <PageHeader title="Smart Promos" subtitle="Combos para liquidar lo que vence sin vender a pérdida" actions={<MinMarginField />} />
      <section aria-labelledby="sugerencias" className="flex flex-col gap-3">
        <h2 id="sugerencias" className="text-lg font-bold">
          Sugerencias automáticas
        </h2>
        {pairs.length === 0 ? (
          <p className="text-fg-muted">No hay productos próximos a vencer (≤ 30 días). ¡Todo en orden!</p>
        ) : (
          <div className="grid gap-4 xl:grid-cols-2">
            {pairs.map((pair, i) => {
              const key = `${pair.expiring.id}:${pair.partner.id}`;
              return (
                <SuggestionCard
                  key={key}
                  pair={pair}
                  discount={discounts[key] ?? START_DISCOUNT}
                  minMargin={settings.minComboMargin}
                  taken={taken.has(pair.expiring.id)}
                  now={now}
                  tourMark={i === 0 ? 'promos' : undefined}
                  onDiscount={(d) => setDiscounts((all) => ({ ...all, [key]: d }))}
                  onCreate={create}
                />
              );
            })}
          </div>
        )}
      </section>
      <section aria-labelledby="creadas" className="flex flex-col gap-3">
        <h2 id="creadas" className="text-lg font-bold">
          Promos creadas
        </h2>
        <CreatedCombos combos={combos} onToggle={(id) => act.togglePromo(id)} onDelete={(id) => act.deletePromo(id)} />
      </section>
    </section>
  );
}
