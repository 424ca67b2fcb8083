// "Meta del día": today's sales against the shop's goal.
import { cn } from '../../session/ui/cn';
import { dayGoal } from '../dayGoal';

export function DayGoalBar({ sold, goal }: { sold: number; goal: number }) {
  const view = dayGoal(sold, goal);
  if (!view) return null;
  return (
    <section aria-label="Meta del día" className="flex flex-col gap-2 rounded-xl border border-border bg-surface p-4">
      <div className="flex items-baseline justify-between gap-2">
        <h2 className="font-bold">Meta del día</h2>
        <span className="text-sm">{view.figures}</span>
      </div>
      <div
        role="progressbar"
        aria-label="Meta del día"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={view.percent}
        className="h-3 overflow-hidden rounded-full bg-surface-2"
      >
        <div className={cn('h-full', view.reached ? 'bg-ok' : 'bg-accent')} style={{ width: `${view.percent}%` }} />
      </div>
      <p className="text-sm text-fg-muted">{view.text}</p>
    </section>
  );
}
