// The day and month figures: what a period's records add up to. One shape for
// every screen that shows them (cash drawer, reports, report pictures, home).
import type { AccountMove, Expense, Purchase, Sale, WithId, Withdrawal } from '../../session/records/types';

/** The records the figures are made of, normalised as the session reads them. */
export interface FigureRecords {
  /** Sales (voided ones are in no figure). */
  sales: readonly WithId<Sale>[];
  expenses: readonly WithId<Expense>[];
  withdrawals: readonly WithId<Withdrawal>[];
  accountMoves: readonly WithId<AccountMove>[];
  /** Purchases; those not yet paid also make `owedSuppliers`, whatever their day. */
  purchases: readonly WithId<Purchase>[];
}

/** The kinds of records a range of days holds. */
export type RecordKind = 'sales' | 'expenses' | 'withdrawals' | 'accountMoves' | 'purchases';
export const RECORD_KINDS: readonly RecordKind[] = ['sales', 'expenses', 'withdrawals', 'accountMoves', 'purchases'];

/** The records of a range of days, as a screen lists them (the kinds not asked for left empty). */
export interface PeriodRecords {
  from: string;
  to: string;
  /** Every sale of the days, voided ones included, newest first. */
  sales: WithId<Sale>[];
  /** By their `date`, newest first. */
  expenses: WithId<Expense>[];
  withdrawals: WithId<Withdrawal>[];
  accountMoves: WithId<AccountMove>[];
  /** Bought in the days (`date`) or paid in them (`paidDate`, else `date`), newest first. */
  purchases: WithId<Purchase>[];
}

/** One seller's part of a period: what the home page shows an employee. */
export interface SellerFigures {
  count: number;
  revenue: number;
  cogs: number;
  /** Method → amount, methods in the order they first appear going through the sales newest first. */
  byMethod: Record<string, number>;
}

export interface TopProduct {
  name: string;
  qty: number;
  revenue: number;
}

/**
 * The figures of a day ("2025-03-05") or a month ("2025-03"). Amounts are
 * pesos, unrounded: screens round them for display. Lists are newest first
 * (newest day first, and by `at` within a day).
 */
export interface PeriodFigures {
  prefix: string;
  /** The period's sales that are not voided. */
  sales: WithId<Sale>[];
  /** "Tickets". */
  count: number;
  /** Sum of the sales' totals ("Ventas"). */
  revenue: number;
  /** Cost of goods sold. */
  cogs: number;
  gross: number;
  expenses: WithId<Expense>[];
  expTotal: number;
  /** Goods taken for own use (withdrawals of kind "mercaderia"). */
  own: WithId<Withdrawal>[];
  ownCost: number;
  /** Money taken out of the drawer (withdrawals of kind "dinero"). */
  cashOut: WithId<Withdrawal>[];
  drawn: number;
  /** gross − expTotal − ownCost. */
  net: number;
  /** Method → amount of every payment part; methods in the order first met. */
  byMethod: Record<string, number>;
  cashSales: number;
  /** Sold on customer credit. */
  fiado: number;
  /** Customers paying their debt ("pago" account moves). */
  payments: WithId<AccountMove>[];
  paidTotal: number;
  /** Of those, paid in cash. */
  cashPaid: number;
  /** Expenses paid in cash (no method counts as cash). */
  cashExpenses: number;
  /** Purchases bought in the period. */
  purchases: WithId<Purchase>[];
  buyTotal: number;
  /** Purchases paid in cash in the period (by their day of payment). */
  cashPurchases: number;
  /** Every purchase still owed, whatever its day. */
  owedSuppliers: number;
  /** cashSales + cashPaid − cashExpenses − drawn − cashPurchases: what the period added to the drawer. */
  cashNet: number;
  /** revenue ÷ count; 0 without sales. */
  ticket: number;
  marginGross: number;
  marginNet: number;
  /** Day → sales total, newest day first. */
  byDay: Record<string, number>;
  /** Sales total by the shop's hour, 0 to 23. */
  byHour: number[];
  /** Seller's name → sales total. */
  byUser: Record<string, number>;
  /** Seller's user id → their own figures. */
  bySeller: Record<string, SellerFigures>;
  /** Expense category → amount. */
  byCategory: Record<string, number>;
  /** Expense day → amount. */
  expByDay: Record<string, number>;
  /** Up to five best-selling products (lines by name), highest revenue first. */
  top: TopProduct[];
  /** The day with the highest sales total (the most recent of equals); null without sales. */
  bestDay: { day: string; total: number } | null;
  /** The first hour with the highest sales total; null when no hour sold anything. */
  bestHour: number | null;
}
