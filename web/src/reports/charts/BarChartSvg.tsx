// A bar chart drawn from its geometry (geometry.ts) as a scalable picture that
// fills its card's width.
import { CHART_COLORS, type BarChart } from './geometry';

export function BarChartSvg({ chart, label, line = false }: { chart: BarChart; label: string; line?: boolean }) {
  return (
    <svg viewBox={`0 0 ${chart.width} ${chart.height}`} role="img" aria-label={label} className="block h-auto w-full">
      {chart.grid.map((y) => (
        <line key={y} x1={0} x2={chart.width} y1={y} y2={y} stroke={CHART_COLORS.grid} strokeDasharray="3 4" />
      ))}
      {chart.bars.map((b, i) =>
        b.height > 0 ? (
          <rect key={i} x={b.x} y={b.y} width={b.width} height={b.height} rx={chart.radius} fill={b.fill}>
            <title>{b.tooltip}</title>
          </rect>
        ) : null,
      )}
      {line && chart.points.length > 1 && (
        <polyline
          points={chart.points.map((p) => `${p.x},${p.y}`).join(' ')}
          fill="none"
          stroke={CHART_COLORS.line}
          strokeWidth={2}
          strokeLinejoin="round"
        />
      )}
      {chart.peak && (
        <text x={chart.peak.x} y={chart.peak.y} textAnchor="middle" fontSize={11} fontWeight={700} fill={CHART_COLORS.line}>
          {chart.peak.text}
        </text>
      )}
      {chart.labels.map((l) => (
        <text key={l.x} x={l.x} y={chart.labelY} textAnchor="middle" fontSize={11} fill={CHART_COLORS.axis}>
          {l.text}
        </text>
      ))}
    </svg>
  );
}
