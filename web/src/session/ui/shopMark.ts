// What the shop's mark says: its accessible name and the letter drawn without
// a logo, shared by the React mark and the public price list's own.
export function shopLogoLabel(name: string): string {
  return name.trim() ? `Logo de ${name.trim()}` : 'Logo del comercio';
}

export function monogram(name: string): string {
  return (name.trim()[0] ?? '').toUpperCase();
}

/** The application's four-pointed star, drawn when the shop has no name (a 24-unit square). */
export const STAR_PATH = 'M12 1.5l2.6 7.9 7.9 2.6-7.9 2.6-2.6 7.9-2.6-7.9L1.5 12l7.9-2.6z';
