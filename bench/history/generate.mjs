// Writes a data folder holding a realistic shop history: a busy kiosk's year
// of sales (about 300 a day, 1-5 lines each) with its change log, stock
// movements, purchases, expenses, customers and account moves.
//
//   node bench/history/generate.mjs OUT_DIR [days=365] [salesPerDay=300] [firstDay=2025-01-01]
//
// A history that ends today: firstDay = today minus days - 1 (the browser tests
// and the session bench use it, so the current month holds recent records).
//
// OUT_DIR/datos.json gets the snapshot; deterministic for the same arguments.
//
// With --plain the snapshot is in the form an earlier version wrote: a plain
// object of path -> document, in the order the documents were made, fields
// unsorted. It is written document by document as they are made, so years of
// history (hundreds of MB) never sit in memory at once.
import { closeSync, mkdirSync, openSync, writeFileSync, writeSync } from 'node:fs';
import { join } from 'node:path';

const args = process.argv.slice(2);
const plain = args.includes('--plain');
const [out, daysArg = '365', perDayArg = '300', firstDayArg = '2025-01-01'] = args.filter((a) => a !== '--plain');
if (!out) {
  console.error('uso: node generate.mjs CARPETA [días] [ventas por día]');
  process.exit(2);
}
const days = Number(daysArg);
const salesPerDay = Number(perDayArg);

// mulberry32: small, fast and good enough for test data.
let seed = 20250101;
const rnd = () => {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
};
const pick = (list) => list[Math.floor(rnd() * list.length)];
const int = (lo, hi) => lo + Math.floor(rnd() * (hi - lo + 1));
const b36 = (n, len) => n.toString(36).padStart(len, '0').slice(-len);
const randomId = () => b36(Math.floor(rnd() * 36 ** 7), 7) + b36(int(0, 36 ** 4 - 1), 4);

// The documents: kept in one object for the store's own form, or written out
// at once in the plain form.
const docs = plain ? null : {};
let plainFd = -1;
let plainPending = '';
let plainCount = 0;
let plainBytes = 0;
const put = (path, doc) => {
  if (!plain) {
    docs[path] = doc;
    return;
  }
  plainPending += `${plainCount++ ? ',' : '{'}${JSON.stringify(path)}:${JSON.stringify(doc)}`;
  if (plainPending.length > 1 << 20) flushPlain();
};
const flushPlain = () => {
  plainBytes += writeSync(plainFd, plainPending);
  plainPending = '';
};
if (plain) {
  mkdirSync(out, { recursive: true });
  plainFd = openSync(join(out, 'datos.json'), 'w');
}
const staff = [
  { id: 'owner', name: 'Marta' },
  { id: 'u-emp1', name: 'Lucas' },
  { id: 'u-emp2', name: 'Sofía' },
];
const words = ['Yerba', 'Galletitas', 'Alfajor', 'Gaseosa', 'Agua', 'Cerveza', 'Chicles', 'Caramelos',
  'Fideos', 'Arroz', 'Leche', 'Pan', 'Cigarrillos', 'Jabón', 'Shampoo', 'Papas', 'Chocolate', 'Jugo'];
const brands = ['La Serenísima', 'Arcor', 'Bagley', 'Coca-Cola', 'Quilmes', 'Playadito', 'Terrabusi', ''];
const categories = ['Almacén', 'Bebidas', 'Golosinas', 'Limpieza', 'Kiosco', 'Lácteos'];
const methods = ['efectivo', 'efectivo', 'efectivo', 'transferencia', 'qr', 'debito', 'cuenta'];

const products = [];
for (let i = 0; i < 1500; i++) {
  const id = 'p' + randomId();
  const cost = int(200, 8000);
  const product = {
    name: `${pick(words)} ${pick(brands)} ${int(100, 2000)}g`.replace('  ', ' '),
    barcode: String(7790000000000 + i * 7),
    internalCode: '',
    brand: pick(brands),
    category: pick(categories),
    stock: int(0, 80),
    minStock: 5,
    cost,
    price: Math.round(cost * 1.4 / 10) * 10,
    expiry: rnd() < 0.3 ? `2026-0${int(1, 9)}-1${int(0, 9)}` : '',
    image: '',
    imageTried: rnd() < 0.5,
  };
  products.push({ id, ...product });
  put(`products/${id}`, product);
}
const customers = [];
for (let i = 0; i < 80; i++) {
  const id = 'c' + randomId();
  customers.push({ id, name: `Cliente ${i + 1}` });
  put(`customers/${id}`, { name: `Cliente ${i + 1}`, phone: `11${int(10000000, 99999999)}`, limit: 0,
    note: '', active: true, createdAt: '2025-01-01T12:00:00.000Z', userId: 'owner', userName: 'Marta', shiftId: null });
}
put('shop/settings', { name: 'Kiosco El Centro', phone: '1145678901', address: 'Av. Siempre Viva 742' });
put('config/admins', { ids: ['u-emp1'] });

const [firstY, firstM, firstD] = firstDayArg.split('-').map(Number);
const start = Date.UTC(firstY, firstM - 1, firstD, 11, 0, 0);
const iso = (ms) => new Date(ms).toISOString();
const dayOf = (ms) => iso(ms - 3 * 3600e3).slice(0, 10);
const timeOf = (ms) => iso(ms - 3 * 3600e3).slice(11, 16);
const stamp = (who, shiftId) => ({ userId: who.id, userName: who.name, shiftId });
const audit = (at, who, shiftId, action, detail) => {
  put(`audit/${randomId()}`, { at: iso(at), action, detail, ...stamp(who, shiftId) });
};

for (let d = 0; d < days; d++) {
  const dayStart = start + d * 86400e3;
  const day = dayOf(dayStart);
  const shifts = staff.slice(0, 2).map((who, k) => {
    const id = randomId();
    put(`shifts/${id}`, { userId: who.id, userName: who.name, start: iso(dayStart + k * 6 * 3600e3),
      end: iso(dayStart + (k + 1) * 6 * 3600e3), device: 'pc' });
    return { id, who };
  });
  for (let s = 0; s < salesPerDay; s++) {
    const at = dayStart + Math.floor((s / salesPerDay) * 12 * 3600e3) + int(0, 59000);
    const { id: shiftId, who } = shifts[at < dayStart + 6 * 3600e3 ? 0 : 1];
    const items = [];
    for (let l = int(1, 5); l > 0; l--) {
      const p = pick(products);
      items.push({ name: p.name, qty: int(1, 3), price: p.price, cost: p.cost, kind: 'product', refId: p.id,
        components: [{ productId: p.id, qty: 1 }] });
    }
    const total = items.reduce((t, i) => t + i.price * i.qty, 0);
    const method = pick(methods);
    const customer = method === 'cuenta' ? pick(customers) : null;
    const ticket = `V-${day.slice(2).replaceAll('-', '')}-${b36(int(0, 36 ** 3 - 1), 3).toUpperCase()}${s}`;
    put(`sales/${ticket}`, {
      at: iso(at), items, total, cost: items.reduce((t, i) => t + i.cost * i.qty, 0),
      payments: [{ method, amount: total }], method, split: false,
      received: method === 'efectivo' ? Math.ceil(total / 1000) * 1000 : total,
      change: method === 'efectivo' ? Math.ceil(total / 1000) * 1000 - total : 0,
      customerId: customer ? customer.id : null, customerName: customer ? customer.name : '',
      ...stamp(who, shiftId),
    });
    audit(at, who, shiftId, 'venta', `Venta ${ticket} por $ ${total} (${items.length} productos)`);
    if (customer) {
      put(`accountMoves/${ticket}`, { customerId: customer.id, customerName: customer.name, type: 'venta',
        amount: total, saleId: ticket, at: iso(at), date: day, time: timeOf(at), ...stamp(who, shiftId) });
    }
  }
  const { id: shiftId, who } = shifts[0];
  for (let m = 0; m < 20; m++) {
    const at = dayStart + int(0, 43200e3);
    const p = pick(products);
    const id = randomId();
    const qty = int(1, 24);
    const entrada = m < 12;
    put(`movements/${id}`, { at: iso(at), type: entrada ? 'entrada' : 'baja', productId: p.id,
      productName: p.name, qty, unitCost: p.cost, supplier: entrada ? pick(brands) : '',
      reason: entrada ? 'Ingreso de mercadería' : 'Vencido', prevCost: entrada ? p.cost : null, promoQty: 0,
      ...stamp(who, shiftId) });
    audit(at, who, shiftId, entrada ? 'ingreso' : 'baja', `${p.name}: ${qty} u.`);
    if (entrada && m < 8) {
      put(`purchases/${id}`, { movementId: id, productId: p.id, productName: p.name, qty, unitCost: p.cost,
        amount: qty * p.cost, supplier: pick(brands), method: 'efectivo', paid: true, paidDate: day,
        paidMethod: 'efectivo', date: day, time: timeOf(at), at: iso(at), ...stamp(who, shiftId) });
    }
  }
  for (let e = 0; e < 3; e++) {
    const at = dayStart + int(0, 43200e3);
    put(`expenses/g${randomId()}`, { date: day, time: timeOf(at), category: pick(['Servicios', 'Alquiler', 'Limpieza']),
      description: 'Gasto del día', amount: int(500, 30000), method: 'efectivo', at: iso(at), ...stamp(who, shiftId) });
  }
  for (let p = 0; p < 5; p++) {
    const c = pick(customers);
    const at = dayStart + int(0, 43200e3);
    put(`accountMoves/p${randomId()}`, { customerId: c.id, customerName: c.name, type: 'pago',
      amount: int(1000, 20000), method: 'efectivo', note: '', at: iso(at), date: day, time: timeOf(at), ...stamp(who, shiftId) });
  }
  put(`cashClosings/${day}`, { date: day, counted: int(10000, 500000), expected: int(10000, 500000),
    closedAt: iso(dayStart + 12 * 3600e3), ...stamp(who, shiftId) });
}

if (plain) {
  plainPending += plainCount ? '}' : '{}';
  flushPlain();
  closeSync(plainFd);
  console.log(`${plainCount} documentos, ${(plainBytes / 1e6).toFixed(1)} MB en ${join(out, 'datos.json')} (forma simple)`);
} else {
  mkdirSync(out, { recursive: true });
  const text = JSON.stringify({ _seq: 0, docs });
  writeFileSync(join(out, 'datos.json'), text);
  console.log(`${Object.keys(docs).length} documentos, ${(text.length / 1e6).toFixed(1)} MB en ${join(out, 'datos.json')}`);
}
