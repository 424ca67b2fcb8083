// What the shop's mark says: its accessible name and the letter drawn without
// a logo, shared by the React mark and the public price list's own.
export function shopLogoLabel(name: string): string {
  return name.trim() ? `Logo de ${name.trim()}` : 'Logo del comercio';
}

export function monogram(name: string): string {
  return (name.trim()[0] ?? '').toUpperCase();
}
