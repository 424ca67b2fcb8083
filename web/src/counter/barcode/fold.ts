// Search text: lower case without accents, so "cafe" finds "Café" and "ÑANDÚ"
// finds "ñandu" (the tilde of ñ is a combining mark too).
const COMBINING_ACCENTS = /[\u0300-\u036f]/g;

export function fold(text: string): string {
  return text.toLowerCase().normalize('NFD').replace(COMBINING_ACCENTS, '');
}
