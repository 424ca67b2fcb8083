// The fixed value lists of the records and the labels shown for them.

/** Sale payment methods, in the order the counter offers them. */
export const SALE_METHODS = ['efectivo', 'transferencia', 'qr', 'debito', 'cuenta'] as const;
export type SaleMethod = (typeof SALE_METHODS)[number];

const METHOD_LABELS: Record<string, string> = {
  efectivo: 'Efectivo',
  transferencia: 'Transferencia',
  debito: 'Débito',
  credito: 'Crédito',
  qr: 'QR',
  cuenta: 'Fiado (a cuenta)',
  otro: 'Otro',
};

/** The label of a payment method; unknown texts show as themselves, an empty one as cash. */
export function methodLabel(method: string | null | undefined): string {
  if (!method) return METHOD_LABELS.efectivo as string;
  return Object.hasOwn(METHOD_LABELS, method) ? (METHOD_LABELS[method] as string) : method;
}

/** Expense payment methods, in order, with their option texts. */
export const EXPENSE_METHODS = [
  { value: 'efectivo', label: 'Efectivo (sale de la caja)' },
  { value: 'transferencia', label: 'Transferencia' },
  { value: 'debito', label: 'Débito / tarjeta' },
  { value: 'otro', label: 'Otro (no sale de la caja)' },
] as const;

/** Methods of a customer's payment: the first three expense methods. */
export const CUSTOMER_PAYMENT_METHODS = EXPENSE_METHODS.slice(0, 3);

/** How goods received were paid; `ninguno` records no purchase and is never stored. */
export const PURCHASE_CHOICES = ['efectivo', 'transferencia', 'debito', 'cuenta_proveedor', 'ninguno'] as const;

export const EXPENSE_CATEGORIES = [
  'Luz',
  'Agua',
  'Gas',
  'Internet / teléfono',
  'Alquiler',
  'Sueldos',
  'Insumos de limpieza',
  'Bolsas y packaging',
  'Flete / transporte',
  'Impuestos',
  'Mantenimiento',
  'Publicidad',
  'Otros',
] as const;

/** Stored movement types; `venta` exists only as a derived row. */
export const MOVEMENT_TYPES = ['entrada', 'baja', 'autoconsumo'] as const;

export const WRITE_OFF_REASONS = ['Rotura', 'Merma', 'Vencido', 'Consumo interno', 'Otro'] as const;

export const WITHDRAWAL_KINDS = ['mercaderia', 'dinero'] as const;
export const ACCOUNT_MOVE_TYPES = ['venta', 'pago'] as const;
export const ORDER_STATUSES = ['pendiente', 'entregado'] as const;
export const LINE_KINDS = ['product', 'combo', 'manual'] as const;

/** The sale line of an order's delivery fee: money charged, not goods sold. */
export const DELIVERY_LINE = { refId: 'envio', name: 'Envío a domicilio' } as const;

/** Whether a sale line is a delivery fee (lines stored before it had its mark are known by name). */
export function isDeliveryLine(line: { kind?: string; refId?: string | null; name?: string }): boolean {
  return line.kind === 'manual' && (line.refId === DELIVERY_LINE.refId || (!line.refId && line.name === DELIVERY_LINE.name));
}
export const ROLES = ['admin', 'empleado'] as const;

/** The role as the start-shift screen and the team list name it. */
export function roleLabel(isAdmin: boolean): string {
  return isAdmin ? 'Administrador' : 'Empleado / Cajero';
}

/** The role as the side bar names it. */
export function shortRoleLabel(isAdmin: boolean): string {
  return isAdmin ? 'Administrador' : 'Cajero';
}
