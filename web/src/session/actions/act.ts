// The `act` object of the session: every business action by name. Each call
// returns at once; its writes run later, in call order, on the tab's queue.
import type { AccountMove, Sale, Settings, WithId } from '../records/types';
import { ackPromo } from './ackPromo';
import { toggleAdmin } from './admins';
import { checkout, type CartLine, type CheckoutPayment } from './checkout';
import { closeCash, closeMonth, type CashClosingFigures, type MonthClosingFigures } from './closings';
import { deleteAccountMove, deleteCustomer, payAccount, saveCustomer, type CustomerInput, type PaymentInput } from './customers';
import { deleteProduct } from './deleteProduct';
import type { ActionEnv } from './env';
import { deleteExpense, saveExpense, updateExpense, type ExpenseInput } from './expenses';
import { importProducts, type ImportedProduct } from './importProducts';
import { massPrice, type PriceRow } from './massPrice';
import { deleteMovement, editMovementQty } from './movementEdits';
import { chargeOrder, deleteOrder, saveOrder, setOrderStatus, type OrderCharge, type OrderInput } from './orders';
import { deletePromo, savePromo, togglePromo } from './promos';
import { deletePurchase, payPurchase } from './purchases';
import { purgeRange, type PurgeArgs, type PurgeResult } from './purgeRange';
import { quickEdit } from './quickEdit';
import { saveProduct, type ProductInput } from './saveProduct';
import { seedExamples } from './seedExamples';
import { setProductImage } from './setProductImage';
import { setSettings } from './setSettings';
import { endShift, saveName, startShift } from './shifts';
import { stockIn, type StockInArgs } from './stockIn';
import { stockOut, type StockOutArgs } from './stockOut';
import { voidSale } from './voidSale';
import { deleteWithdrawal, saveWithdrawal, type WithdrawalInput } from './withdrawals';

export interface Actions {
  checkout(lines: readonly CartLine[], pay: CheckoutPayment): WithId<Sale>;
  voidSale(saleId: string, reason?: string): void;
  saveProduct(record: ProductInput): void;
  deleteProduct(productId: string): void;
  stockIn(args: StockInArgs): void;
  stockOut(args: StockOutArgs): void;
  deleteMovement(movementId: string): void;
  editMovementQty(movementId: string, value: unknown): void;
  quickEdit(productId: string, fields: Record<string, unknown>): void;
  massPrice(rows: readonly PriceRow[], label: string): void;
  importProducts(rows: readonly ImportedProduct[], label: string, updateExisting: boolean): void;
  setProductImage(productId: string, picture: string | null | undefined): void;
  ackPromo(productId: string, options?: { restorePrice?: boolean }): void;
  seedExamples(): void;
  savePromo(combo: Record<string, unknown> & { id?: string }): void;
  togglePromo(promoId: string): void;
  deletePromo(promoId: string): void;
  dismissError(): void;
  saveName(name: string): void;
  requestAccess(name: string): void;
  startShift(): void;
  endShift(): void;
  setSettings(changes: Partial<Settings> & Record<string, unknown>): void;
  // Money, customers, orders and upkeep.
  saveCustomer(input: CustomerInput): string;
  deleteCustomer(customerId: string): void;
  payAccount(input: PaymentInput): void;
  deleteAccountMove(moveId: string, older?: AccountMove): void;
  saveOrder(input: OrderInput): string;
  setOrderStatus(orderId: string, status: 'pendiente' | 'entregado'): void;
  /** Records the sale of a pending order and marks it delivered, together; returns the ticket number. */
  chargeOrder(orderId: string, pay: OrderCharge): string;
  deleteOrder(orderId: string): void;
  saveExpense(input: ExpenseInput): void;
  updateExpense(expenseId: string, input: ExpenseInput): void;
  deleteExpense(expenseId: string): void;
  saveWithdrawal(input: WithdrawalInput): void;
  deleteWithdrawal(withdrawalId: string): void;
  payPurchase(purchaseId: string, payment?: { method?: string; date?: string }): void;
  deletePurchase(purchaseId: string): void;
  closeCash(day: string, figures: CashClosingFigures): void;
  closeMonth(month: string, figures: MonthClosingFigures): void;
  toggleAdmin(userId: string): void;
  /** Resolves with what the PC removed, or null when it refused (the save status says why). */
  purgeRange(args: PurgeArgs): Promise<PurgeResult | null>;
}

export type ActionName = keyof Actions;

export function makeActions(env: ActionEnv): Actions {
  return {
    checkout: (lines, pay) => checkout(env, lines, pay),
    voidSale: (saleId, reason) => voidSale(env, saleId, reason),
    saveProduct: (record) => saveProduct(env, record),
    deleteProduct: (id) => deleteProduct(env, id),
    stockIn: (args) => stockIn(env, args),
    stockOut: (args) => stockOut(env, args),
    deleteMovement: (id) => deleteMovement(env, id),
    editMovementQty: (id, value) => editMovementQty(env, id, value),
    quickEdit: (id, fields) => quickEdit(env, id, fields),
    massPrice: (rows, label) => massPrice(env, rows, label),
    importProducts: (rows, label, updateExisting) => importProducts(env, rows, label, updateExisting),
    setProductImage: (id, picture) => setProductImage(env, id, picture),
    ackPromo: (id, options) => ackPromo(env, id, options),
    seedExamples: () => seedExamples(env),
    savePromo: (combo) => savePromo(env, combo),
    togglePromo: (id) => togglePromo(env, id),
    deletePromo: (id) => deletePromo(env, id),
    dismissError: () => env.dismissError(),
    saveName: (name) => saveName(env, name),
    requestAccess: (name) => env.requestAccess(name),
    startShift: () => startShift(env),
    endShift: () => endShift(env),
    setSettings: (changes) => setSettings(env, changes),
    saveCustomer: (input) => saveCustomer(env, input),
    deleteCustomer: (id) => deleteCustomer(env, id),
    payAccount: (input) => payAccount(env, input),
    deleteAccountMove: (id, older) => deleteAccountMove(env, id, older),
    saveOrder: (input) => saveOrder(env, input),
    setOrderStatus: (id, status) => setOrderStatus(env, id, status),
    chargeOrder: (id, pay) => chargeOrder(env, id, pay),
    deleteOrder: (id) => deleteOrder(env, id),
    saveExpense: (input) => saveExpense(env, input),
    updateExpense: (id, input) => updateExpense(env, id, input),
    deleteExpense: (id) => deleteExpense(env, id),
    saveWithdrawal: (input) => saveWithdrawal(env, input),
    deleteWithdrawal: (id) => deleteWithdrawal(env, id),
    payPurchase: (id, payment) => payPurchase(env, id, payment),
    deletePurchase: (id) => deletePurchase(env, id),
    closeCash: (day, figures) => closeCash(env, day, figures),
    closeMonth: (month, figures) => closeMonth(env, month, figures),
    toggleAdmin: (id) => toggleAdmin(env, id),
    purgeRange: (args) => purgeRange(env, args),
  };
}
