// The distribution ring: each slice an arc of its share, from the top and
// clockwise, the total in the centre and a legend beside it.
import { money } from '../../session/format';
import { RING, ringArcs, type Slice } from './geometry';

interface RingChartProps {
  slices: readonly Slice[];
  /** The word over the total in the centre. */
  centre: string;
  /** A line under the legend that is no slice (a loss). */
  extra?: { label: string; value: number; color: string };
}

export function RingChart({ slices, centre, extra }: RingChartProps) {
  const { total, arcs } = ringArcs(slices);
  const c = RING.size / 2;
  const circumference = 2 * Math.PI * RING.radius;
  return (
    <div className="flex flex-wrap items-center gap-4">
      <svg viewBox={`0 0 ${RING.size} ${RING.size}`} role="img" aria-label="Distribución" className="size-44 shrink-0">
        <circle cx={c} cy={c} r={RING.radius} fill="none" stroke={RING.background} strokeWidth={RING.width} />
        {total > 0 &&
          arcs.map((a) =>
            a.share > 0 ? (
              <circle
                key={a.label}
                cx={c}
                cy={c}
                r={RING.radius}
                fill="none"
                stroke={a.color}
                strokeWidth={RING.width}
                strokeDasharray={`${a.share * circumference} ${circumference}`}
                strokeDashoffset={-a.start * circumference}
                transform={`rotate(-90 ${c} ${c})`}
              >
                <title>{`${a.label}: ${money(a.value)}`}</title>
              </circle>
            ) : null,
          )}
        <text x={c} y={c - 6} textAnchor="middle" fontSize={12} fill="#64748b">
          {centre}
        </text>
        {/* The page's ink (#0f172a in the light theme), so the total stays readable in the dark one. */}
        <text x={c} y={c + 14} textAnchor="middle" fontSize={15} fontWeight={800} style={{ fill: 'var(--fg)' }}>
          {money(total)}
        </text>
      </svg>
      <ul className="flex min-w-0 flex-1 flex-col gap-1 text-sm" aria-label="Referencias">
        {arcs.map((a) => (
          <LegendRow key={a.label} color={a.color} label={a.label} value={a.value} note={`${a.percent}%`} />
        ))}
        {extra && <LegendRow color={extra.color} label={extra.label} value={extra.value} />}
      </ul>
    </div>
  );
}

function LegendRow({ color, label, value, note }: { color: string; label: string; value: number; note?: string }) {
  return (
    <li className="flex items-center gap-2">
      <span aria-hidden className="size-3 shrink-0 rounded-sm" style={{ background: color }} />
      <span className="min-w-0 flex-1">{label}</span>
      <strong className="tabular-nums">{money(value)}</strong>
      {note !== undefined && <span className="w-10 text-right text-fg-muted tabular-nums">{note}</span>}
    </li>
  );
}
