// How close a product is to its expiry day, and the counts the home page and
// the reports show. Plain functions of a product and today's local date.
import { daysBetween, localDay } from '../session/records/clock';

export type ExpiryLevel = 'none' | 'red' | 'yellow' | 'green';

export interface ExpiryInfo {
  level: ExpiryLevel;
  label: string;
  /** Short form for tight spaces: "—", "Vencido" or "<days> d". */
  compact: string;
}

interface WithExpiry {
  expiry?: string;
}
interface WithStock extends WithExpiry {
  stock: number;
  minStock: number;
}

/** Products whose expiry is this many days away or less are "por vencer". */
export const EXPIRING_WINDOW_DAYS = 15;

const DAY = /^\d{4}-\d{2}-\d{2}$/;

/**
 * Whole days from today (the shop's day) to the expiry day; negative once
 * expired, null without an expiry day. Calendar days: no clock change moves them.
 */
export function daysToExpiry(product: WithExpiry, today: Date = new Date()): number | null {
  if (!product.expiry || !DAY.test(product.expiry)) return null;
  return daysBetween(localDay(today), product.expiry);
}

/** The expiry day lies before today: the product must not be sold. */
export function isExpired(product: WithExpiry, today: Date = new Date()): boolean {
  const days = daysToExpiry(product, today);
  return days !== null && days < 0;
}

export function expiryInfo(product: WithExpiry, today: Date = new Date()): ExpiryInfo {
  const days = daysToExpiry(product, today);
  if (days === null) return { level: 'none', label: 'Sin vencimiento', compact: '—' };
  if (days < 0) return { level: 'red', label: `Vencido hace ${-days} d`, compact: 'Vencido' };
  const compact = `${days} d`;
  if (days === 0) return { level: 'red', label: 'Vence hoy', compact };
  const level: ExpiryLevel = days <= 7 ? 'red' : days <= 30 ? 'yellow' : 'green';
  return { level, label: `En ${days} d`, compact };
}

/** In stock and expiring within the window (expired ones included), soonest first. */
export function expiringList<T extends WithStock>(products: readonly T[], today: Date = new Date()): T[] {
  const withDays: { product: T; days: number }[] = [];
  for (const product of products) {
    const days = daysToExpiry(product, today);
    if (product.stock > 0 && days !== null && days <= EXPIRING_WINDOW_DAYS) withDays.push({ product, days });
  }
  return withDays.sort((a, b) => a.days - b.days).map((e) => e.product);
}

export interface StockAlerts {
  low: number;
  expiring: number;
  expired: number;
}

export function stockAlerts(products: readonly WithStock[], today: Date = new Date()): StockAlerts {
  const alerts: StockAlerts = { low: 0, expiring: 0, expired: 0 };
  for (const product of products) {
    if (product.stock <= product.minStock) alerts.low++;
    const days = daysToExpiry(product, today);
    if (days === null) continue;
    if (days < 0) alerts.expired++;
    else if (days <= EXPIRING_WINDOW_DAYS) alerts.expiring++;
  }
  return alerts;
}
