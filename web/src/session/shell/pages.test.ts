import { describe, expect, it } from 'vitest';
import { allowedPages, pageFromHash, pageHash, pageLabel, pageShown, PAGES, phoneBar, type PageId } from './pages';
import { windowTitle } from './appText';

const labels = (ids: readonly PageId[]) => ids.map(pageLabel);

describe('pages', () => {
  it('employees open the seven everyday pages; administrators all ten', () => {
    expect(labels(allowedPages(false))).toEqual(['Inicio', 'Caja', 'Catálogo', 'Inventario', 'Gastos', 'Fiado', 'Pedidos']);
    expect(labels(allowedPages(true)).slice(7)).toEqual(['Promos', 'Informes', 'Equipo']);
  });

  it.each([
    ['', false, 'caja'],
    ['#informes', false, 'caja'],
    ['#informes', true, 'informes'],
    ['#fiado', false, 'fiado'],
    ['#nada', true, 'caja'],
    ['#vender', false, 'vender'],
  ])('address %j for an administrator=%s shows %s', (hash, isAdmin, page) => {
    expect(pageShown(pageFromHash(hash), isAdmin)).toBe(page);
  });

  it('every page has an address of its own that names it back', () => {
    expect(pageHash('inventario')).toBe('#inventario');
    for (const { id } of PAGES) expect(pageFromHash(pageHash(id))).toBe(id);
  });

  it.each([
    [false, 'caja', ['Inicio', 'Caja', 'Catálogo', 'Inventario'], ['Gastos', 'Fiado', 'Pedidos'], false],
    [false, 'fiado', ['Inicio', 'Caja', 'Catálogo', 'Fiado'], ['Inventario', 'Gastos', 'Pedidos'], false],
    [true, 'equipo', ['Inicio', 'Caja', 'Catálogo', 'Equipo'], ['Inventario', 'Gastos', 'Fiado', 'Pedidos', 'Promos', 'Informes'], false],
    [true, 'inventario', ['Inicio', 'Caja', 'Catálogo', 'Inventario'], ['Gastos', 'Fiado', 'Pedidos', 'Promos', 'Informes', 'Equipo'], false],
  ] as const)('phone bar of administrator=%s on %s', (isAdmin, current, bar, more, moreActive) => {
    const b = phoneBar(allowedPages(isAdmin), current);
    expect([labels(b.bar), labels(b.more), b.moreActive]).toEqual([bar, more, moreActive]);
  });

  it('a current page outside the primary ones takes the fourth place, so "Más" never hides it', () => {
    expect(phoneBar(['caja', 'vender', 'inventario', 'gastos', 'fiado'], 'gastos')).toEqual({
      bar: ['caja', 'vender', 'inventario', 'gastos'],
      more: ['fiado'],
      moreActive: false,
    });
    expect(phoneBar(['inicio', 'caja'], 'caja').more).toEqual([]);
  });

  it.each([
    ['Kiosco Sol', 'Kiosco Sol · Norvi Administración'],
    ['  ', 'Norvi Administración'],
    ['', 'Norvi Administración'],
  ])('window title with shop name %j', (name, title) => {
    expect(windowTitle(name)).toBe(title);
  });
});
