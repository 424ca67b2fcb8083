import { describe, expect, it } from 'vitest';
import { lookupPhoto, shrunkSize } from './photo';

function reply(status: number, body: unknown): typeof fetch {
  return async () => new Response(JSON.stringify(body), { status });
}

describe('lookupPhoto', () => {
  it.each([
    ['a 1-digit code', '1', reply(200, {}), ''],
    ['letters', 'K0001', reply(200, {}), ''],
    ['not found', '7790001000011', reply(404, {}), ''],
    ['status 0', '7790001000011', reply(200, { status: 0 }), ''],
    ['front image', '7790001000011', reply(200, { status: 1, product: { image_front_url: 'a', image_url: 'c' } }), 'a'],
    ['small image', '77900010', reply(200, { status: 1, product: { image_front_url: '', image_front_small_url: 'b' } }), 'b'],
    ['any image', '77900010', reply(200, { status: 1, product: { image_url: 'c' } }), 'c'],
    ['no image', '77900010', reply(200, { status: 1, product: {} }), ''],
  ])('%s', async (_name, code, fetchFn, want) => {
    expect(await lookupPhoto(code, fetchFn, 'http://127.0.0.1:9')).toBe(want);
  });

  it('fails on a server error and asks the versioned path with the fields', async () => {
    let asked = '';
    const fetchFn: typeof fetch = async (input) => {
      asked = String(input);
      return new Response('x', { status: 500 });
    };
    await expect(lookupPhoto('7790001000011', fetchFn, 'http://h')).rejects.toThrow();
    expect(asked).toBe(
      'http://h/api/v2/product/7790001000011.json?fields=image_front_url%2Cimage_front_small_url%2Cimage_url',
    );
  });
});

describe('shrunkSize', () => {
  it.each([
    [640, 480, 320, 320, 240],
    [100, 50, 320, 100, 50],
    [1000, 1, 320, 320, 1],
    [333, 1000, 192, 64, 192],
  ])('%i×%i at %i → %i×%i', (w, h, largest, ow, oh) => {
    expect(shrunkSize(w, h, largest)).toEqual({ width: ow, height: oh });
  });
});
