import { describe, expect, it } from 'vitest';
import { noticeAdvice, promoNotice, type EndedPromoProduct } from './promoNotice';

const p = (id: string, promoEnded: boolean, regularPrice = 0): EndedPromoProduct => ({ id, name: id, price: 900, regularPrice, promoEnded });
const products = [p('a', false), p('b', true, 1200), p('c', true), p('d', true)];

describe('the promotion-units notice', () => {
  it.each([
    [[], 'b', 3],
    [['b'], 'c', 2],
    [['b', 'c'], 'd', 1],
    [['b', 'c', 'd'], null, 0],
  ])('with %j set aside it speaks of %s (%s notices)', (dismissed, id, count) => {
    const notice = promoNotice(products, new Set(dismissed));
    expect(notice ? [notice.product.id, notice.count] : [null, 0]).toEqual([id, count]);
  });

  it('is silent while no promotion ended', () => {
    expect(promoNotice([p('a', false)], new Set())).toBeNull();
  });

  it('advises the regular price only when there was one', () => {
    expect(noticeAdvice(p('b', true, 1200)).replace(/\s/g, ' ')).toBe(
      'Seguís vendiendo a $ 900; el precio normal era $ 1.200. Si queda stock viejo, conviene volver al precio normal para no perder ganancia.',
    );
    expect(noticeAdvice(p('c', true))).toBe('Revisá el precio de venta antes de seguir vendiendo el stock que queda, para no perder margen.');
  });
});
