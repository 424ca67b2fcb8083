// The day's sales by hour and its busiest hour.
import { money } from '../../session/format';
import { BarChartSvg } from './BarChartSvg';
import { hourlyChart } from './geometry';

export function HourlyCard({ byHour, bestHour }: { byHour: readonly number[]; bestHour: number | null }) {
  return (
    <>
      <BarChartSvg chart={hourlyChart(byHour)} label="Ventas por hora" />
      {bestHour !== null && (
        <p className="text-sm">{`La hora más fuerte fue entre las ${bestHour}:00 y las ${bestHour + 1}:00 (${money(byHour[bestHour] ?? 0)}).`}</p>
      )}
    </>
  );
}
