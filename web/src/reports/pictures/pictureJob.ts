// A report picture as plain data (which picture, and what it shows), so that
// the same drawing runs on the page or in the picture worker.
import { dayPictureHeight, drawDayPicture, DAY_PICTURE_FIGURES, type DayPictureInput } from './dayPicture';
import { drawMonthPicture, monthPictureHeight, MONTH_PICTURE_FIGURES, type MonthPictureInput } from './monthPicture';
import type { Ctx } from './canvasPieces';

export type PictureJob = { kind: 'day'; input: DayPictureInput } | { kind: 'month'; input: MonthPictureInput };

export function jobHeight(job: PictureJob): number {
  return job.kind === 'day' ? dayPictureHeight(job.input.showProfit) : monthPictureHeight(job.input.figures);
}

/** Draws the picture on a canvas of its size, already white. */
export function drawJob(ctx: Ctx, job: PictureJob): void {
  if (job.kind === 'day') drawDayPicture(ctx, job.input);
  else drawMonthPicture(ctx, job.input);
}

function pick<T extends object, K extends keyof T>(from: T, keys: readonly K[]): Pick<T, K> {
  const out = {} as Pick<T, K>;
  for (const k of keys) out[k] = from[k];
  return out;
}

/**
 * The job with only the figures its picture reads: a month's figures carry
 * every sale of the month, which the worker would otherwise be sent each time.
 */
export function slimJob(job: PictureJob): PictureJob {
  if (job.kind === 'day') return { kind: 'day', input: { ...job.input, figures: pick(job.input.figures, DAY_PICTURE_FIGURES) } };
  return {
    kind: 'month',
    input: { ...job.input, figures: pick(job.input.figures, MONTH_PICTURE_FIGURES), previous: { revenue: job.input.previous.revenue, net: job.input.previous.net } },
  };
}
