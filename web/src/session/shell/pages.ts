// The pages of the application, who may open them, and which of them the
// phone's bottom bar shows.

export type PageId = 'inicio' | 'caja' | 'vender' | 'inventario' | 'gastos' | 'fiado' | 'pedidos' | 'promos' | 'informes' | 'equipo';

export interface PageDef {
  id: PageId;
  label: string;
  adminOnly: boolean;
}

/** In menu order. */
export const PAGES: readonly PageDef[] = [
  { id: 'inicio', label: 'Inicio', adminOnly: false },
  { id: 'caja', label: 'Caja', adminOnly: false },
  { id: 'vender', label: 'Catálogo', adminOnly: false },
  { id: 'inventario', label: 'Inventario', adminOnly: false },
  { id: 'gastos', label: 'Gastos', adminOnly: false },
  { id: 'fiado', label: 'Fiado', adminOnly: false },
  { id: 'pedidos', label: 'Pedidos', adminOnly: false },
  { id: 'promos', label: 'Promos', adminOnly: true },
  { id: 'informes', label: 'Informes', adminOnly: true },
  { id: 'equipo', label: 'Equipo', adminOnly: true },
];

export const HOME_PAGE: PageId = 'caja';
const PRIMARY: readonly PageId[] = ['inicio', 'caja', 'vender', 'inventario'];

export function pageLabel(id: PageId): string {
  return PAGES.find((p) => p.id === id)?.label ?? id;
}

export function allowedPages(isAdmin: boolean): PageId[] {
  return PAGES.filter((p) => isAdmin || !p.adminOnly).map((p) => p.id);
}

/** The address's fragment of a page, so that Back and Forward move between pages. */
export function pageHash(page: PageId): string {
  return `#${page}`;
}

/** The page an address names: its fragment, else the counter. */
export function pageFromHash(hash: string): string {
  const id = hash.replace(/^#/, '');
  return id === '' ? HOME_PAGE : id;
}

/** The page shown: the current one when this person may open it, else the counter. */
export function pageShown(current: string, isAdmin: boolean): PageId {
  const allowed = allowedPages(isAdmin);
  return (allowed as string[]).includes(current) ? (current as PageId) : HOME_PAGE;
}

export interface PhoneBar {
  bar: PageId[];
  more: PageId[];
  /** The current page is one of those under "Más". */
  moreActive: boolean;
}

/**
 * The bottom bar: the allowed primary pages; a current page that is not one of
 * them takes the fourth place. Every other allowed page goes under "Más".
 */
export function phoneBar(allowed: readonly PageId[], current: PageId): PhoneBar {
  const primary = PRIMARY.filter((id) => allowed.includes(id));
  const bar = allowed.includes(current) && !primary.includes(current) ? [...primary.slice(0, 3), current] : primary.slice(0, 4);
  const more = allowed.filter((id) => !bar.includes(id));
  return { bar, more, moreActive: more.includes(current) };
}
