import { describe, expect, it } from 'vitest';
import { productIcon } from './productIcon';

describe('productIcon', () => {
  it.each([
    ['Bebidas', 'Coca Cola 1.5L', 'GlassWater'],
    ['Lácteos', 'Leche entera', 'Milk'],
    ['', 'Alfajor triple', 'Candy'],
    ['Snacks', 'Papas fritas', 'Cookie'],
    ['Panadería', 'Medialuna', 'Croissant'],
    ['Almacén', 'Yerba 1kg', 'Coffee'],
    ['', 'Chocolate con leche', 'Milk'], // the dairy rule comes first
    ['', 'Agua tónica', 'GlassWater'], // "te" never wins over an earlier rule
    ['Limpieza', 'Lavandina', 'SprayCan'],
    ['', 'Cigarrillos', 'Cigarette'],
    ['Fiambrería', 'Jamón', 'Beef'],
    ['Frutas', 'Banana', 'Apple'],
    ['', 'Helado 1kg', 'IceCreamCone'],
    ['Varios', 'Pilas AA', 'Package'],
  ])('%s %s → %s', (category, name, icon) => {
    expect(productIcon({ category, name }).name).toBe(icon);
  });
});
