// The price list a customer's phone opens at "#catalogo": the shop's products
// in stock with their prices, a search, category chips, and a cart that
// becomes a WhatsApp message to the shop. It reads only the public catalog
// route: no name, shift or approval, and nothing else of the shop.
//
// Written as plain DOM rather than with the application's components: a
// customer's phone on a slow connection and CPU is usable as soon as this
// small script and the route's answer are in, with no framework to download
// and start first. Cards are kept per product and only what changed is
// touched: a tap redraws one card, a live price change one price.
import { Minus, Plus, ShoppingBag, X } from 'lucide';
import { money, qtyText } from '../../session/format';
import { APP_NAME, TAGLINE, windowTitle } from '../../session/shell/appText';
import { buttonClass } from '../../session/ui/buttonClass';
import { cn } from '../../session/ui/cn';
import { inputClass } from '../../session/ui/inputClass';
import { zoneText } from '../orders/shareTexts';
import { categoryChips, visibleProducts, type PublicCatalogData, type PublicProduct } from './catalogData';
import type { CatalogFeed } from './catalogFeed';
import { addOne, cartLines, orderLink, orderMessage, removeAll, removeOne, subtotalOf, unitsOf, type Cart, type CartLine } from './cartRules';
import { h, icon, iconButton, productPicture, shopMark } from './dom';
import { whenIdle } from './whenIdle';

// Cards are drawn a screenful first and then, while the end of the list is
// near, a few more each time the page is idle: a slow phone draws only what it
// shows before it can be used, and a tap never waits long behind more cards.
const PAGE = 8;
/** A card's row: the 56 px picture, the card's padding and border, and the gap to the next. */
const ROW_HEIGHT = 82;
/** The header and the space above the first card are at least this tall (name, search and chips). */
const ABOVE_CARDS = 150;

/** How many cards fill the window below the header: one column on a phone, two from 640 px (the grid's sm:grid-cols-2). */
export function firstScreenful(): number {
  const rows = Math.ceil((window.innerHeight - ABOVE_CARDS) / ROW_HEIGHT);
  return Math.max(8, rows * (window.innerWidth >= 640 ? 2 : 1));
}

/** One drawn card and what it shows, so a change touches only what differs. */
interface Card {
  li: HTMLLIElement;
  picture: HTMLElement;
  name: HTMLParagraphElement;
  price: HTMLParagraphElement;
  controls: HTMLElement;
  shown: { name: string; price: number; image: string; category: string; qty: number };
}

/** Draws the public catalog into `root`, following `feed` until the page closes. */
export function mountPublicCatalog(root: HTMLElement, feed: CatalogFeed): void {
  let view: CatalogView | null = null;
  const show = () => {
    const data = feed.getSnapshot();
    if (!data) return;
    document.title = windowTitle(data.shop.shopName);
    if (view) view.setData(data);
    else view = new CatalogView(root, data, () => feed.readAll());
  };
  feed.subscribe(show);
  feed.start();
  show();
  // Drawn only while the catalog is not here yet: when the page read it before this script ran, the first drawing has the cards.
  if (!view) root.replaceChildren(h('p', { class: 'p-8 text-center text-fg-muted' }, 'Cargando el catálogo…'));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') feed.refresh();
  });
}

class CatalogView {
  private data: PublicCatalogData;
  private byId = new Map<string, PublicProduct>();
  private chips: string[] = [];
  private query = '';
  private category: string | null = null;
  private cart: Cart = new Map();
  private sheet: CartSheet | null = null;
  private readonly first = firstScreenful();
  /** How far the list is drawn, for the search and category it was drawn for. */
  private drawn = { filter: '', limit: 0 };
  private readonly cards = new Map<string, Card>();

  private readonly logoBox = h('div', { class: 'contents' });
  private readonly title = h('h1', { class: 'truncate text-lg font-bold' });
  private readonly count = h('p', { class: 'text-sm text-fg-muted' });
  private readonly search = h('input', {
    type: 'search',
    'aria-label': 'Buscar un producto',
    placeholder: 'Buscar un producto',
    class: cn(inputClass, 'min-h-(--touch)'),
  });
  private readonly chipGroup = h('div', { role: 'group', 'aria-label': 'Rubros', class: '-mx-1 flex gap-1 overflow-x-auto px-1 pb-1' });
  private readonly delivery = h('p', { class: 'rounded-md bg-surface-3 px-3 py-2 text-sm font-semibold' });
  private readonly list = h('ul', { 'aria-label': 'Productos', class: 'grid gap-2 sm:grid-cols-2' });
  private readonly empty = h('p', { class: 'py-8 text-center text-fg-muted' }, 'No encontramos productos con esa búsqueda.');
  private readonly more = h('div', { class: 'h-8', 'aria-hidden': 'true' });
  private readonly slot = h('div', { class: 'contents' });
  private readonly barCount = h('span', { class: 'inline-flex items-center gap-2' });
  private readonly barTotal = h('span', { class: 'tabular-nums' });
  private readonly barButton = h('button', { type: 'button', class: buttonClass('success', 'large', 'mx-auto flex w-full max-w-3xl justify-between') }, this.barCount, this.barTotal);
  private readonly bar = h('div', { class: 'fixed inset-x-0 bottom-0 z-10 border-t border-border bg-surface p-3' }, this.barButton);
  private readonly seen: IntersectionObserver;
  private morePending = false;

  /**
   * `readAll` brings every product when the first data holds only the first
   * ones (a search or a category needs them all); it comes back through setData.
   */
  constructor(
    root: HTMLElement,
    data: PublicCatalogData,
    private readonly readAll: () => void,
  ) {
    this.data = data;
    this.index();
    this.search.addEventListener('input', () => {
      this.readAll();
      this.query = this.search.value;
      this.draw();
    });
    this.chipGroup.addEventListener('click', (e) => {
      const chip = (e.target as Element).closest<HTMLButtonElement>('button[data-chip]');
      if (!chip) return;
      const c = chip.dataset.chip ?? '';
      this.readAll();
      this.category = c === '' || this.chosen() === c ? null : c;
      this.draw();
    });
    this.list.addEventListener('click', (e) => {
      const button = (e.target as Element).closest<HTMLButtonElement>('button[data-act]');
      const id = button?.closest('li')?.dataset.id;
      if (!button || id === undefined) return;
      const focused = document.activeElement === button;
      const act = button.dataset.act;
      this.setCart(act === 'remove' ? removeOne(this.cart, id) : addOne(this.cart, id));
      // Keep the focus on the card when its buttons are swapped.
      if (focused && !button.isConnected) this.cards.get(id)?.controls.querySelector<HTMLButtonElement>(act === 'remove' ? 'button' : 'button[data-act="add"]:last-of-type')?.focus();
    });
    this.barButton.addEventListener('click', () => this.openSheet());
    this.seen = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && this.askMore(), { rootMargin: '600px' });

    const header = h(
      'header',
      { class: 'sticky top-0 z-10 border-b border-border bg-surface/95 px-4 pt-3 pb-2 backdrop-blur' },
      h(
        'div',
        { class: 'mx-auto flex max-w-3xl flex-col gap-2' },
        h('div', { class: 'flex items-center gap-3' }, this.logoBox, h('div', { class: 'min-w-0' }, this.title, this.count)),
        this.search,
        this.chipGroup,
      ),
    );
    const footer = h(
      'footer',
      { class: 'py-6 text-center text-sm text-fg-muted' },
      h('p', {}, 'Los precios pueden cambiar sin aviso. Consultá disponibilidad al hacer el pedido.'),
      h('p', { class: 'mt-2' }, `${APP_NAME} · ${TAGLINE}`),
    );
    const main = h('main', { class: 'mx-auto flex max-w-3xl flex-col gap-3 px-4 pt-3' }, this.delivery, this.slot, this.more, footer);
    this.barCount.append(icon(ShoppingBag, 22), '');
    root.replaceChildren(h('div', { class: 'min-h-dvh bg-bg pb-24 text-fg' }, header, main, this.bar));
    this.drawShop();
    this.draw();
    // Ready before the first tap on "Agregar", without holding up the first cards.
    whenIdle(() => modelStepper());
  }

  /** A new answer of the route: prices, products and the shop may all have changed. */
  setData(data: PublicCatalogData): void {
    const shopChanged = JSON.stringify(data.shop) !== JSON.stringify(this.data.shop);
    this.data = data;
    this.index();
    for (const id of this.cards.keys()) if (!this.byId.has(id)) this.cards.delete(id);
    if (shopChanged) this.drawShop();
    this.draw();
  }

  private index(): void {
    this.byId = new Map(this.data.products.map((p) => [p.id, p]));
    this.chips = this.data.partial?.chips ?? categoryChips(this.data.products);
  }

  private chosen(): string | null {
    return this.category !== null && this.chips.includes(this.category) ? this.category : null;
  }

  private setCart(cart: Cart): void {
    this.cart = cart;
    this.draw();
  }

  private drawShop(): void {
    const { shop } = this.data;
    this.logoBox.replaceChildren(shopMark(shop.shopName, shop.logo, 38));
    this.title.textContent = shop.shopName.trim() || 'Lista de precios';
    this.delivery.textContent = `Envío a ${zoneText(shop.deliveryZone, 'domicilio')}: ${money(shop.deliveryFee)}`;
    this.delivery.hidden = !(shop.deliveryFee > 0);
  }

  /** Everything that follows the state: count, chips, cards, the bar and the open sheet. */
  private draw(): void {
    const { products } = this.data;
    this.count.textContent = `Lista de precios · ${this.data.partial?.total ?? products.length} productos`;
    this.drawChips();
    const chosen = this.chosen();
    const cards = visibleProducts(products, chosen, this.query);
    // A new search or category starts again from the first screenful; a live price change does not.
    const filter = `${chosen ?? ''}\u0000${this.query}`;
    if (this.drawn.filter !== filter || this.drawn.limit === 0) this.drawn = { filter, limit: this.first };
    const shown = cards.slice(0, this.drawn.limit);
    if (cards.length === 0) {
      if (this.slot.firstChild !== this.empty) this.slot.replaceChildren(this.empty);
    } else {
      const items = shown.map((p) => this.card(p));
      const current = this.list.children;
      if (current.length !== items.length || items.some((li, i) => current[i] !== li)) this.list.replaceChildren(...items);
      if (this.slot.firstChild !== this.list) this.slot.replaceChildren(this.list);
    }
    // While only the first screenful is read, the list is not over: its end
    // stays a gap to scroll into, not the footer.
    this.more.hidden = cards.length <= shown.length && !this.data.partial;
    // Watched anew after each drawing, so the end still in view asks for another page.
    this.seen.disconnect();
    if (!this.more.hidden) this.seen.observe(this.more);

    const lines = cartLines(this.cart, this.byId);
    this.bar.hidden = lines.length === 0 || this.sheet !== null;
    if (!this.bar.hidden) {
      this.barCount.lastChild!.textContent = `${qtyText(unitsOf(lines))} producto(s)`;
      this.barTotal.textContent = money(subtotalOf(lines));
    }
    this.sheet?.draw(lines, this.data);
  }

  /** A page more, drawn where it does not hold up the first drawing, a tap or a letter typed meanwhile. */
  private askMore(): void {
    if (this.morePending) return;
    this.morePending = true;
    whenIdle(() => {
      this.morePending = false;
      // The rest, once read, draws again and watches the end anew.
      if (this.more.hidden || this.data.partial) return;
      this.drawn = { ...this.drawn, limit: this.drawn.limit + PAGE };
      this.draw();
    });
  }

  private drawChips(): void {
    const chosen = this.chosen();
    const wanted = this.chips.length > 0 ? ['', ...this.chips] : [];
    const now = [...this.chipGroup.children] as HTMLButtonElement[];
    if (now.length !== wanted.length || now.some((b, i) => b.dataset.chip !== wanted[i])) {
      this.chipGroup.replaceChildren(...wanted.map((c) => h('button', { type: 'button', 'data-chip': c }, c === '' ? 'Todo' : c)));
    }
    this.chipGroup.hidden = wanted.length === 0;
    for (const b of this.chipGroup.children as HTMLCollectionOf<HTMLButtonElement>) {
      const pressed = (b.dataset.chip === '' ? null : b.dataset.chip) === chosen;
      // Only a chip that changed is touched: a tap on a card restyles no chip.
      if (b.getAttribute('aria-pressed') === String(pressed)) continue;
      b.setAttribute('aria-pressed', String(pressed));
      b.className = cn(
        'min-h-(--touch) shrink-0 rounded-full border px-3 text-sm font-semibold whitespace-nowrap',
        pressed ? 'border-accent bg-accent text-on-color' : 'border-border bg-surface text-fg',
      );
    }
  }

  /** The card of a product, made or brought up to date. */
  private card(p: PublicProduct): HTMLLIElement {
    const qty = this.cart.get(p.id) ?? 0;
    let card = this.cards.get(p.id);
    if (!card) {
      const li = cardModel().cloneNode(true) as HTMLLIElement;
      const text = li.firstChild!;
      const picture = productPicture(p, 56);
      li.prepend(picture);
      li.dataset.id = p.id;
      const [name, price] = [text.firstChild as HTMLParagraphElement, text.lastChild as HTMLParagraphElement];
      card = { li, picture, name, price, controls: li.lastChild as HTMLElement, shown: { name: '', price: NaN, image: p.image, category: p.category, qty: 0 } };
      this.cards.set(p.id, card);
    }
    const was = card.shown;
    if (was.name !== p.name) {
      card.li.setAttribute('aria-label', p.name);
      card.name.textContent = p.name;
    }
    if (was.price !== p.price) card.price.textContent = money(p.price);
    if (was.image !== p.image || (p.image === '' && (was.category !== p.category || was.name !== p.name))) {
      const picture = productPicture(p, 56);
      card.picture.replaceWith(picture);
      card.picture = picture;
    }
    if ((was.qty === 0) !== (qty === 0)) card.controls.replaceChildren(qty === 0 ? addButton() : stepper(qty));
    else if (qty !== was.qty) {
      const count = card.controls.querySelector('[data-qty]')!;
      count.textContent = String(qty);
      count.setAttribute('aria-label', `${qty} en el pedido`);
    }
    card.shown = { name: p.name, price: p.price, image: p.image, category: p.category, qty };
    return card.li;
  }

  private openSheet(): void {
    this.sheet = new CartSheet({
      remove: (id) => this.setCart(removeAll(this.cart, id)),
      close: () => {
        this.sheet = null;
        this.draw();
      },
    });
    this.draw();
    this.sheet.focusFirst();
  }
}

const addModel = h('button', { type: 'button', 'data-act': 'add', class: buttonClass('primary', 'small') }, 'Agregar');

let cardModelNode: HTMLLIElement | null = null;

/** A card without its picture, with "Agregar": each card is a copy, which costs a slow phone less than making its elements one by one. */
function cardModel(): HTMLLIElement {
  cardModelNode ??= h(
    'li',
    { class: 'flex items-center gap-3 rounded-lg border border-border bg-surface p-2' },
    h('div', { class: 'min-w-0 flex-1' }, h('p', { class: 'font-semibold wrap-anywhere' }), h('p', { class: 'font-bold tabular-nums text-accent-text' })),
    h('div', { class: 'contents' }, addButton()),
  );
  return cardModelNode;
}

function addButton(): HTMLButtonElement {
  return addModel.cloneNode(true) as HTMLButtonElement;
}

let stepperModel: HTMLElement | null = null;

/** The stepper once, to copy: a copy costs a tap on a slow phone far less than making its buttons and icons anew. */
function modelStepper(): HTMLElement {
  if (!stepperModel) {
    const less = iconButton(Minus, 'Quitar uno');
    less.dataset.act = 'remove';
    const more = iconButton(Plus, 'Agregar uno', 'primary');
    more.dataset.act = 'add';
    const count = h('span', { class: 'min-w-8 text-center font-bold tabular-nums', 'data-qty': true });
    stepperModel = h('div', { class: 'flex items-center gap-1' }, less, count, more);
  }
  return stepperModel;
}

function stepper(qty: number): HTMLElement {
  const box = modelStepper().cloneNode(true) as HTMLElement;
  const count = box.querySelector('[data-qty]')!;
  count.setAttribute('aria-label', `${qty} en el pedido`);
  count.textContent = String(qty);
  return box;
}

const FOCUSABLE = 'button:not([disabled]),[href],input:not([disabled])';

/**
 * The cart's sheet "Tu pedido": a modal dialog, a bottom sheet on phones and
 * centred on larger screens, closed by "Cerrar", Escape or a press outside it;
 * the focus moves inside on opening and goes back on closing.
 */
class CartSheet {
  private readonly before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  private readonly body = h('div', { 'data-dialog-body': true, class: 'min-h-0 flex-1 overflow-y-auto p-4' });
  private readonly foot = h('div', { 'data-dialog-footer': true, class: 'flex flex-wrap justify-end gap-2 border-t border-border px-4 py-3' });
  private readonly box: HTMLElement;
  private readonly onKey = (e: KeyboardEvent) => {
    if (e.key === 'Escape') {
      e.stopPropagation();
      this.close();
    }
  };

  constructor(private readonly actions: { remove: (id: string) => void; close: () => void }) {
    const closeButton = iconButton(X, 'Cerrar', 'ghost', 'border-transparent');
    closeButton.addEventListener('click', () => this.close());
    const backdrop = h('div', { class: 'absolute inset-0 bg-black/50', 'aria-hidden': 'true' });
    backdrop.addEventListener('click', () => this.close());
    const dialog = h(
      'div',
      {
        role: 'dialog',
        'aria-modal': 'true',
        'aria-labelledby': 'tu-pedido-titulo',
        class: cn(
          'relative flex max-h-[90dvh] w-full flex-col rounded-t-xl bg-surface text-fg shadow-xl sm:rounded-xl',
          'animate-[sheet-up_var(--dur-slow)_var(--ease)] sm:animate-none sm:max-w-md',
        ),
      },
      h('div', { class: 'flex items-center gap-3 border-b border-border px-4 py-2' }, h('h2', { id: 'tu-pedido-titulo', class: 'min-w-0 flex-1 text-lg font-bold' }, 'Tu pedido'), closeButton),
      this.body,
      this.foot,
    );
    this.body.addEventListener('click', (e) => {
      const id = (e.target as Element).closest<HTMLButtonElement>('button[data-remove]')?.dataset.remove;
      if (id !== undefined) this.actions.remove(id);
    });
    this.box = h('div', { class: 'fixed inset-0 z-50 flex items-end justify-center sm:items-center sm:p-4' }, backdrop, dialog);
    document.body.append(this.box);
    document.addEventListener('keydown', this.onKey);
  }

  draw(lines: readonly CartLine[], { shop }: PublicCatalogData): void {
    const subtotal = subtotalOf(lines);
    const total = h('p', { class: 'mt-3 flex justify-between text-lg font-bold' }, h('span', {}, 'Total'), h('span', { class: 'tabular-nums' }, money(subtotal)));
    const focusedRemove = (document.activeElement as HTMLElement | null)?.dataset?.remove;
    if (lines.length === 0) this.body.replaceChildren(h('p', { class: 'text-fg-muted' }, 'Tu pedido está vacío.'), total);
    else {
      const items = lines.map((l) =>
        h(
          'li',
          { class: 'flex items-center gap-2 py-2' },
          h('span', { class: 'min-w-0 flex-1 wrap-anywhere' }, `${l.qty} × ${l.product.name}`),
          h('span', { class: 'font-semibold tabular-nums' }, money(l.total)),
          h('button', { type: 'button', 'data-remove': l.product.id, 'aria-label': `Quitar ${l.product.name}`, class: buttonClass('ghost', 'compact') }, 'Quitar'),
        ),
      );
      this.body.replaceChildren(h('ul', { 'aria-label': 'Productos del pedido', class: 'divide-y divide-border' }, ...items), total);
    }
    // A removed line takes its focused button away: the focus stays in the sheet.
    if (focusedRemove !== undefined && !this.box.contains(document.activeElement)) this.focusFirst();
    const link = (delivery: boolean) => orderLink(shop.shopPhone, orderMessage(lines, shop, delivery));
    const anchor = (text: string, variant: 'success' | 'primary', delivery: boolean) =>
      h('a', { class: buttonClass(variant, 'large'), href: link(delivery), target: '_blank', rel: 'noopener noreferrer' }, text);
    this.foot.hidden = lines.length === 0;
    this.foot.replaceChildren(
      h(
        'div',
        { class: 'flex w-full flex-col gap-2' },
        anchor('Pedir y retirar por el local', 'success', false),
        shop.deliveryFee > 0 ? anchor(`Pedir con envío (+${money(shop.deliveryFee)})`, 'primary', true) : null,
        h('p', { class: 'text-center text-sm text-fg-muted' }, 'Se abre WhatsApp con el pedido escrito. Lo confirmamos por ese mismo chat.'),
      ),
    );
  }

  /** The first button of the body or footer; the close button last. */
  focusFirst(): void {
    const target =
      this.box.querySelector<HTMLElement>(`[data-dialog-body] :is(${FOCUSABLE}), [data-dialog-footer]:not([hidden]) :is(${FOCUSABLE})`) ??
      this.box.querySelector<HTMLElement>(FOCUSABLE);
    target?.focus();
  }

  private close(): void {
    document.removeEventListener('keydown', this.onKey);
    this.box.remove();
    this.actions.close();
    if (this.before?.isConnected) this.before.focus();
  }
}
