// Test support: a small catalog for the counter's rules.
import type { ProductLookup } from './cart';
import type { CounterProduct } from './counterProduct';

export function product(fields: Partial<CounterProduct> & { id: string }): CounterProduct {
  return { name: fields.id, barcode: '', category: '', stock: 10, price: 100, cost: 60, expiry: '', ...fields };
}

export const catalog: CounterProduct[] = [
  product({ id: 'cola', name: 'Gaseosa Cola 1.5L', barcode: '7790001000019', category: 'Bebidas', stock: 2, price: 1800, cost: 1200 }),
  product({ id: 'triple', name: 'Alfajor Triple Chocolate', barcode: '7790001000026', category: 'Golosinas', stock: 30, price: 700 }),
  product({ id: 'ddl', name: 'Alfajor Dulce de Leche', barcode: '7790001000033', category: 'Golosinas', stock: 22, price: 600 }),
  product({ id: 'cafe', name: 'Café Molido 250g', barcode: '7790001000118', category: 'Almacén', stock: 3, price: 5200 }),
  product({ id: 'upc', name: 'Sopa Crema', barcode: '0012345678905', category: 'Almacén', stock: 5, price: 900 }),
  product({ id: 'pan', name: 'Pan Lactal Grande', barcode: '7790001000101', category: 'Panificados', stock: 6, price: 1900 }),
  product({ id: 'suelto', name: 'Caramelos sueltos', internalCode: 'K0001', category: 'Golosinas', stock: 100, price: 50 }),
  product({ id: 'coca', name: 'Coca Cola 500ml', barcode: '7790895000997', category: 'Bebidas', stock: 12, price: 1200 }),
  product({ id: 'coca2', name: 'Coca Cola Zero 500ml', barcode: '7790895067556', category: 'Bebidas', stock: 12, price: 1250 }),
];

export const lookup: ProductLookup = (id) => catalog.find((p) => p.id === id);
