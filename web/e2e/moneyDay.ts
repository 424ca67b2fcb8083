// One day of every kind of money move, as a PC script would write it, for the
// browser tests that check the day's figures: revenue 6500 (a voided sale of
// 5000 counts in nothing), cost 3900, expenses 1900 (700 in cash), own use 600,
// so a result of 100; cash: 3000 of sales + 800 paid by Ana − 700 − 1000
// withdrawn − 2500 of goods bought = −400.

/** The operations of that day (a day of the shop, as 2025-03-05): the sales at 10:00, the other moves around them. */
export function moneyDayOps(day: string): unknown[] {
  const at = (hh: string) => new Date(Date.parse(`${day}T${hh}:00:00.000-03:00`)).toISOString();
  const sale = (id: string, total: number, cost: number, method: string, extra = {}) => ({
    op: 'set',
    path: `sales/${id}`,
    data: { at: at('10'), items: [{ name: 'Yerba', qty: 1, price: total, cost, kind: 'product', refId: 'y', components: [] }], total, cost, method, payments: [{ method, amount: total }], userName: 'Marta', ...extra },
  });
  return [
    sale('V-1', 3000, 1800, 'efectivo'),
    sale('V-2', 2000, 1200, 'cuenta', { customerId: 'ana', customerName: 'Ana' }),
    sale('V-3', 1500, 900, 'transferencia'),
    sale('V-4', 5000, 3000, 'efectivo', { voided: true }),
    { op: 'set', path: 'customers/ana', data: { name: 'Ana', phone: '', limit: 0, note: '' } },
    { op: 'set', path: 'accountMoves/m1', data: { customerId: 'ana', customerName: 'Ana', type: 'venta', amount: 2000, saleId: 'V-2', date: day, time: '10:00', at: at('10') } },
    { op: 'set', path: 'accountMoves/m2', data: { customerId: 'ana', customerName: 'Ana', type: 'pago', amount: 800, method: 'efectivo', date: day, time: '11:00', at: at('11') } },
    { op: 'set', path: 'expenses/g1', data: { date: day, time: '09:00', category: 'Luz', description: '', amount: 700, method: 'efectivo', at: at('09') } },
    { op: 'set', path: 'expenses/g2', data: { date: day, time: '09:30', category: 'Internet / teléfono', description: '', amount: 1200, method: 'transferencia', at: at('09') } },
    { op: 'set', path: 'withdrawals/w1', data: { kind: 'mercaderia', date: day, time: '12:00', productId: 'y', productName: 'Yerba', qty: 1, unitCost: 600, amount: 600, note: '', at: at('12') } },
    { op: 'set', path: 'withdrawals/w2', data: { kind: 'dinero', date: day, time: '12:30', amount: 1000, note: '', at: at('12') } },
    { op: 'set', path: 'purchases/p1', data: { productId: 'y', productName: 'Yerba', qty: 5, unitCost: 500, amount: 2500, supplier: '', paid: true, paidMethod: 'efectivo', paidDate: day, date: day, time: '08:00', at: at('08') } },
  ];
}
