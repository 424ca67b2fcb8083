import { describe, expect, it } from 'vitest';
import { confirmRule } from './confirmRule';

describe('confirmRule', () => {
  it.each<[string, (string | null)[], string[]]>([
    ['two equal candidates in a row', ['7790001000019', '7790001000019'], ['7790001000019']],
    // one from the native loop, one from the own loop: the rule does not care which
    ['a code seen once by each decoder', ['7790001000019', ' 7790001000019'], ['7790001000019']],
    ['a single sighting', ['7790001000019'], []],
    ['a code alternating with another', ['7790001000019', '7790001000026', '7790001000019', '7790001000026'], []],
    ['an invalid code never counts', ['7790001000011', '7790001000011'], []],
    ['invalid candidates in between reset nothing', ['96385074', '7790001000011', '96385074'], ['96385074']],
    ['empty results are ignored', ['96385074', null, '', '96385074'], ['96385074']],
    ['delivery happens once', ['96385074', '96385074', '96385074', '7790001000019', '7790001000019'], ['96385074']],
  ])('%s', (_name, candidates, delivered) => {
    const got: string[] = [];
    const offer = confirmRule((code) => got.push(code));
    for (const candidate of candidates) offer(candidate);
    expect(got).toEqual(delivered);
  });
});
