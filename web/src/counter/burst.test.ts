import { describe, expect, it } from 'vitest';
import { BURST_IDLE, burstStep } from './burst';

/** Types the text one key at a time, `gap` ms apart, and tells after which texts a submit was armed. */
function typeOut(text: string, gaps: number | number[], start = 1000): string[] {
  let state = BURST_IDLE;
  let now = start;
  const armed: string[] = [];
  for (let i = 1; i <= text.length; i++) {
    now += Array.isArray(gaps) ? (gaps[i - 1] ?? 0) : gaps;
    const typed = text.slice(0, i);
    const step = burstStep(state, typed, now);
    state = step.state;
    if (step.autoSubmit) armed.push(typed);
  }
  return armed;
}

describe('burstStep', () => {
  it.each<[string, string, number | number[], string[]]>([
    [
      'a reader types a code fast',
      '7790001000019',
      20,
      ['779000', '7790001', '77900010', '779000100', '7790001000', '77900010000', '779000100001', '7790001000019'],
    ],
    ['a person types the same digits slowly', '7790001000019', 180, []],
    ['70 ms a key is still fast', '12345678', 70, ['123456', '1234567', '12345678']],
    ['71 ms a key is not', '12345678', 71, []],
    ['one slow key ends the burst for good', '12345678', [0, 20, 20, 200, 20, 20, 20, 20], []],
    ['a slow first key does not matter', '12345678', [5000, 20, 20, 20, 20, 20, 20, 20], ['123456', '1234567', '12345678']],
    ['fewer than six digits never submit', '12345', 10, []],
    ['letters never submit', 'coca cola', 10, []],
    ['an internal code never submits', 'K000123', 10, []],
  ])('%s', (_name, text, gaps, armed) => {
    expect(typeOut(text, gaps)).toEqual(armed);
  });

  it('a pasted code is not a burst', () => {
    expect(burstStep(BURST_IDLE, '7790001000019', 1000).autoSubmit).toBe(false);
  });

  it('a cleared box starts a new burst', () => {
    let step = burstStep(BURST_IDLE, '1', 0);
    step = burstStep(step.state, '12', 500); // slow: the burst is over
    expect(step.state.fast).toBe(false);
    step = burstStep(step.state, '', 600); // the box was submitted and cleared
    expect(step.state.fast).toBe(true);
  });
});
