// Operation ids: made on the device, so the PC can tell a resent operation
// from a new one. 128 random bits in base64url (22 characters), which fits the
// accepted form of 8 to 64 characters of [A-Za-z0-9_-].
const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

/** `fill` stands in for the browser's random source in tests. */
export function makeOpId(fill: (bytes: Uint8Array) => void = (b) => void crypto.getRandomValues(b)): string {
  const bytes = new Uint8Array(16);
  fill(bytes);
  let out = '';
  let bits = 0;
  let acc = 0;
  for (const byte of bytes) {
    acc = (acc << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += ALPHABET[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += ALPHABET[(acc << (6 - bits)) & 63];
  return out;
}

export const OP_ID_FORM = /^[A-Za-z0-9_-]{8,64}$/;
