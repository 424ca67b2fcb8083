// The business records as the store keeps them (one JSON document each) and
// as the session hands them to screens (with the document's id added).

export type WithId<T> = T & { id: string };

/** Who wrote a record, and in which shift. */
export interface Stamp {
  userId: string;
  userName: string;
  shiftId: string | null;
}

export type Role = 'admin' | 'empleado';

export interface Product {
  name: string;
  barcode: string;
  internalCode: string;
  brand: string;
  category: string;
  stock: number;
  minStock: number;
  cost: number;
  price: number;
  expiry: string;
  image: string;
  imageTried: boolean;
  regularPrice: number;
  promoQty: number;
  /**
   * The promotion units ran out and the price should be reviewed. Stored true
   * by older builds; now read as true while a promotion is on (`promoOn`) and
   * its units are gone, since sales take units as amounts on the server and
   * no device knows when the last one goes.
   */
  promoEnded: boolean;
  /** A promotion of a number of units is on: set by an intake with promotion units, cleared when it is acknowledged. */
  promoOn: boolean;
}

export interface Component {
  productId: string;
  qty: number;
}

export interface Promo {
  name: string;
  list: number;
  price: number;
  cost: number;
  validUntil: string;
  components: Component[];
  active: boolean;
  createdAt: string;
}

export type LineKind = 'product' | 'combo' | 'manual';

export interface SaleLine {
  name: string;
  qty: number;
  price: number;
  cost: number;
  kind: LineKind;
  refId: string | null;
  components: Component[];
}

export interface PayPart {
  method: string;
  amount: number;
}

export interface Sale extends Stamp {
  at: string;
  items: SaleLine[];
  total: number;
  cost: number;
  payments: PayPart[];
  method: string;
  split: boolean;
  received: number;
  change: number;
  customerId: string | null;
  customerName: string;
  voided?: boolean;
  voidedAt?: string;
  voidedBy?: string;
  voidReason?: string;
  stockNotRestored?: number;
}

export type StoredMovementType = 'entrada' | 'baja' | 'autoconsumo';

export interface Movement extends Stamp {
  at: string;
  type: StoredMovementType;
  productId: string;
  productName: string;
  qty: number;
  unitCost: number;
  supplier: string;
  reason: string;
  prevCost?: number | null;
  promoQty?: number;
  editedAt?: string;
}

/** A line of a sale shown among the movements; never stored. */
export interface SaleMovementRow {
  id: string;
  at: string;
  type: 'venta';
  productName: string;
  qty: number;
  supplier: string;
  reason: string;
  userName: string;
}

export type MovementRow = WithId<Movement> | SaleMovementRow;

export type PurchaseMethod = 'efectivo' | 'transferencia' | 'debito' | 'cuenta_proveedor';

export interface Purchase extends Stamp {
  movementId: string;
  productId: string;
  productName: string;
  qty: number;
  unitCost: number;
  amount: number;
  supplier: string;
  method: string;
  paid: boolean;
  paidDate: string;
  paidMethod: string;
  paidAt?: string;
  date: string;
  time: string;
  at: string;
  editedAt?: string;
}

export interface Expense extends Stamp {
  date: string;
  time: string;
  category: string;
  description: string;
  amount: number;
  method?: string;
  at: string;
  editedAt?: string;
}

export interface Withdrawal extends Stamp {
  kind: 'mercaderia' | 'dinero';
  note: string;
  date: string;
  time: string;
  at: string;
  amount: number;
  productId?: string;
  productName?: string;
  qty?: number;
  unitCost?: number;
  movementId?: string;
}

export interface Customer {
  name: string;
  phone: string;
  limit: number;
  note: string;
  active?: boolean;
  createdAt?: string;
  userId?: string;
  userName?: string;
  shiftId?: string | null;
}

/** A customer with what the session derives: shown state, limit and debt. */
export interface CustomerRecord extends WithId<Customer> {
  active: boolean;
  limit: number;
  debt: number;
}

export interface AccountMove extends Stamp {
  customerId: string;
  customerName: string;
  type: 'venta' | 'pago';
  amount: number;
  saleId?: string;
  method?: string;
  note?: string;
  date: string;
  time: string;
  at: string;
}

export interface OrderItem {
  productId: string | null;
  name: string;
  qty: number;
  price: number;
  cost: number;
}

export interface Order extends Stamp {
  customerName: string;
  phone: string;
  address: string;
  note: string;
  delivery: boolean;
  fee: number;
  items: OrderItem[];
  total: number;
  status: 'pendiente' | 'entregado';
  statusAt?: string;
  date: string;
  at: string;
}

export interface CashClosing extends Stamp {
  sales: number;
  tickets: number;
  byMethod: Record<string, number>;
  cogs: number;
  gross: number;
  expTotal: number;
  cashExpenses: number;
  ownCost: number;
  drawn: number;
  net: number;
  cashSales: number;
  cashNet: number;
  fiado: number;
  cashPaid: number;
  opening: number;
  cashFinal: number;
  counted: number | null;
  diff: number | null;
  blind: boolean;
  date: string;
  closedAt: string;
}

export interface Closing extends Stamp {
  revenue: number;
  cogs: number;
  gross: number;
  expTotal: number;
  ownCost: number;
  net: number;
  count: number;
  ym: string;
  closedAt: string;
}

export interface Shift {
  userId: string;
  userName: string;
  start: string;
  end: string | null;
}

export interface Staff {
  name: string;
  role: Role;
  lastSeen: string;
}

/** A staff record as the session lists it. */
export interface UserRecord extends WithId<Staff> {
  active: true;
}

export interface AuditEntry extends Stamp {
  at: string;
  action: string;
  detail: string;
}

export interface Settings {
  shopName: string;
  minComboMargin: number;
  dailyGoal: number;
  deliveryFee: number;
  deliveryZone: string;
  shopPhone: string;
  blindCount: boolean;
  logo: string;
  /** What the value of a scale's label (an EAN-13 starting with 2) is: the amount or the weight. */
  scaleLabel: string;
}

export interface Admins {
  ids: string[];
}
