// The example catalog a new shop can load to try the system.
import { checkDigitFor } from '../records/checkDigit';
import { addDays, localDay } from '../records/clock';

interface Example {
  id: string;
  digits: string;
  name: string;
  category: string;
  stock: number;
  minStock: number;
  expiresIn: number;
  cost: number;
  price: number;
}

const EXAMPLES: readonly Example[] = [
  { id: 'ej1', digits: '779000100001', name: 'Gaseosa Cola 1.5L', category: 'Bebidas', stock: 24, minStock: 8, expiresIn: 120, cost: 1200, price: 1800 },
  { id: 'ej2', digits: '779000100002', name: 'Alfajor Triple Chocolate', category: 'Golosinas', stock: 30, minStock: 10, expiresIn: 5, cost: 450, price: 700 },
  { id: 'ej3', digits: '779000100003', name: 'Alfajor Dulce de Leche', category: 'Golosinas', stock: 22, minStock: 10, expiresIn: 12, cost: 380, price: 600 },
  { id: 'ej4', digits: '779000100004', name: 'Galletitas Surtidas 400g', category: 'Almacén', stock: 14, minStock: 6, expiresIn: 25, cost: 900, price: 1400 },
  { id: 'ej5', digits: '779000100005', name: 'Yogur Bebible 1L', category: 'Lácteos', stock: 10, minStock: 6, expiresIn: 3, cost: 800, price: 1250 },
  { id: 'ej6', digits: '779000100006', name: 'Leche Entera 1L', category: 'Lácteos', stock: 18, minStock: 8, expiresIn: 9, cost: 900, price: 1300 },
  { id: 'ej7', digits: '779000100007', name: 'Agua Mineral 500ml', category: 'Bebidas', stock: 40, minStock: 12, expiresIn: 300, cost: 400, price: 650 },
  { id: 'ej8', digits: '779000100008', name: 'Papas Fritas 150g', category: 'Snacks', stock: 15, minStock: 6, expiresIn: 45, cost: 1100, price: 1700 },
  { id: 'ej9', digits: '779000100009', name: 'Chocolate Tableta 100g', category: 'Golosinas', stock: 20, minStock: 8, expiresIn: 90, cost: 1000, price: 1600 },
  { id: 'ej10', digits: '779000100010', name: 'Pan Lactal Grande', category: 'Panificados', stock: 6, minStock: 4, expiresIn: -1, cost: 1300, price: 1900 },
  { id: 'ej11', digits: '779000100011', name: 'Café Molido 250g', category: 'Almacén', stock: 3, minStock: 5, expiresIn: 200, cost: 3500, price: 5200 },
  { id: 'ej12', digits: '779000100012', name: 'Energizante 473ml', category: 'Bebidas', stock: 12, minStock: 6, expiresIn: 60, cost: 1500, price: 2300 },
];

/** The example products as stored, with expiry days counted from `today`. */
export function exampleProducts(today: Date): { id: string; record: Record<string, unknown> }[] {
  const day = localDay(today);
  return EXAMPLES.map((e) => ({
    id: e.id,
    record: {
      barcode: e.digits + checkDigitFor(e.digits),
      name: e.name,
      category: e.category,
      stock: e.stock,
      minStock: e.minStock,
      expiry: addDays(day, e.expiresIn),
      cost: e.cost,
      price: e.price,
    },
  }));
}

/** The barcode of the first example product, as stored (its check digit recomputed). */
export function exampleBarcode(): string {
  const first = EXAMPLES[0] as Example;
  return first.digits + checkDigitFor(first.digits);
}
