import { describe, expect, it } from 'vitest';
import { whatsappLink, whatsappNumber } from './whatsapp';

describe('phone numbers to the WhatsApp form', () => {
  it.each([
    ['3757 123456', '5493757123456'],
    ['03757 123456', '5493757123456'],
    ['03757 15 123456', '5493757123456'],
    ['3757-15-123456', '5493757123456'],
    ['375715123456', '5493757123456'],
    ['11 1234-5678', '5491112345678'],
    ['011 15 1234-5678', '5491112345678'],
    ['1115 1234 5678', '5491112345678'],
    ['(0351) 15-555-1234', '5493515551234'],
    ['+54 9 3757 123456', '5493757123456'],
    ['+54 3757 15 123456', '5493757123456'],
    ['+5493757123456', '5493757123456'],
    ['5493757123456', '5493757123456'],
    ['543757123456', '5493757123456'],
    ['0054 9 11 1234 5678', '5491112345678'],
    ['+598 99 123 456', '59899123456'],
    ['+1 (555) 010-9999', '15550109999'],
  ])('%s → %s', (typed, digits) => {
    expect(whatsappNumber(typed)).toEqual({ ok: true, digits });
  });

  it.each([['123456'], ['15 123456'], ['tres siete'], ['3757 12345a'], [''], ['+54 123'], ['+12']])('refuses %j', (typed) => {
    const r = whatsappNumber(typed);
    expect(r.ok).toBe(false);
    if (!r.ok) expect(r.message).toMatch(/no es un teléfono/);
  });

  it('puts the text of a message into the link encoded', () => {
    expect(whatsappLink('5493757123456')).toBe('https://wa.me/5493757123456');
    expect(whatsappLink('5493757123456', 'Hola Ana & Co: $ 1.500? #1')).toBe(
      'https://wa.me/5493757123456?text=Hola%20Ana%20%26%20Co%3A%20%24%201.500%3F%20%231',
    );
  });
});
