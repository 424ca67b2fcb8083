// The guided tour's steps, for an administrator and for an employee: which
// page each shows, what it points at, how it moves on by itself and what
// Norvi Bot says. Step 1 names the example catalog's real first barcode, so
// typing it sells that product.
import { exampleBarcode } from '../../session/actions/examples';
import type { PageId } from '../../session/shell/pages';

export type DemoBox = 'change' | 'margin' | 'traffic' | 'promo';

export interface TourStep {
  id: string;
  page: PageId | null;
  /** Element selectors, tried in order. */
  targets: string[];
  /** Moves on by itself on Enter or a click inside the target. */
  advance: 'enter' | 'click' | null;
  delayMs: number;
  title: string;
  text: (firstName: string) => string;
  hint?: string;
  demo?: DemoBox;
  /** The product editor opens on entering (administrator's prices step). */
  opensForm?: boolean;
}

const mark = (value: string) => `[data-tour="${value}"]`;

/**
 * The first step's words for a shop with no products yet: there is no code to
 * type, so an administrator is offered the example catalog right in the bubble.
 */
export function emptyShopText(name: string, isAdmin: boolean): string {
  const start =
    `¡Hola, ${name}! Soy Norvi Bot, tu asistente virtual. Te muestro cómo se usa el sistema en un ratito, sin estrés. ` +
    'Empezamos por la caja: con el lector de códigos solo escaneás y el producto se suma solo a la venta. ';
  return isAdmin
    ? start + 'Todavía no cargaste productos: tocá “Cargar productos de ejemplo” para probar con unos de muestra, o seguí con “Siguiente”.'
    : start + 'Todavía no hay productos cargados: cuando el dueño los cargue, los escaneás acá. Seguí con “Siguiente”.';
}

const caja: TourStep = {
  id: 'caja',
  page: 'vender',
  targets: [mark('scan')],
  advance: 'enter',
  delayMs: 700,
  title: 'Caja rápida',
  hint: 'Probá vos: escribí el código y Enter',
  text: (name) =>
    `¡Hola, ${name}! Soy Norvi Bot, tu asistente virtual. Te muestro cómo se usa el sistema en un ratito, sin estrés. ` +
    'Empezamos por la caja: con el lector de códigos solo escaneás y el producto se suma solo a la venta. ' +
    `Probalo: escribí ${exampleBarcode()} y apretá Enter.`,
};

const cobro: TourStep = {
  id: 'cobro',
  page: 'vender',
  targets: [mark('cart')],
  advance: null,
  delayMs: 0,
  title: 'Cobrar y dar el vuelto',
  demo: 'change',
  text: () =>
    '¡Acá se arma la venta! Tocá “Cobrar” y elegí cómo te pagan. Si es en efectivo, poné con cuánto te pagan y yo te digo al ' +
    'toque cuánto vuelto tenés que dar. Con transferencia, QR o débito no hay cuentas que hacer.',
};

const venc: TourStep = {
  id: 'venc',
  page: 'inventario',
  targets: [mark('expiry')],
  advance: 'click',
  delayMs: 1200,
  title: 'Alertas de vencimiento',
  hint: 'Tocá “Por vencer”',
  demo: 'traffic',
  text: () =>
    '¡Ojo acá! El semáforo te avisa en rojo qué cosas se van a vencer pronto para que las saques rápido. Tocá “Por vencer” y ' +
    'mirá la lista. Lo vencido no se puede vender, así que quedás tranquilo.',
};

const fin: TourStep = {
  id: 'fin',
  page: null,
  targets: [],
  advance: null,
  delayMs: 0,
  title: '¡Listo, ya sabés lo esencial!',
  text: () =>
    'Ya podés arrancar a vender 🎉 Si te trabás, tocá “Ver tutorial de ayuda” en Inicio (o el botón de ayuda) y lo repetimos ' +
    'las veces que quieras. ¡Vos podés!',
};

export const ADMIN_STEPS: readonly TourStep[] = [
  caja,
  cobro,
  {
    id: 'precios',
    page: 'inventario',
    targets: [mark('margin')],
    advance: 'click',
    delayMs: 1400,
    title: 'Stock y precios rápidos',
    hint: 'Tocá un botón de margen',
    opensForm: true,
    text: () =>
      'Cuando llega mercadería la cargás acá. Poné el costo y tocá un porcentaje (+30%, +40%…): yo calculo el precio final y ' +
      'cuánto ganás. Tocá +40% para ver cómo funciona.',
  },
  venc,
  {
    id: 'promos',
    page: 'promos',
    targets: [mark('promos')],
    advance: null,
    delayMs: 0,
    title: 'Promos inteligentes',
    demo: 'promo',
    text: () =>
      'Con lo que cuesta vender o está por vencer, armo combos que igual te dejan ganancia. Elegís el descuento y yo cuido que ' +
      'nunca vendas a pérdida. ¡Plata extra en vez de tirar mercadería!',
  },
  {
    id: 'plata',
    page: 'gastos',
    targets: [],
    advance: null,
    delayMs: 0,
    title: 'La plata de la caja',
    text: () =>
      'Acá va todo lo que SALE de la caja: los gastos (luz, bolsas, flete), la mercadería que comprás y lo que consumís o ' +
      'retirás vos. Así, al cerrar el día, el dinero que dice el sistema es el que tenés de verdad en el cajón. Ojo: la ' +
      'mercadería que comprás baja el efectivo, pero no la ganancia, porque su costo ya se descuenta cuando la vendés.',
  },
  {
    id: 'cierre',
    page: 'informes',
    targets: [],
    advance: null,
    delayMs: 0,
    title: 'Cerrar la caja del día',
    text: () =>
      'Al terminar el día, en Informes contás la plata, la cargás y el sistema te dice si falta o sobra. Después “Cerrar caja” ' +
      'guarda el resumen y podés mandar la imagen al grupo de WhatsApp. A fin de mes tenés el reporte con gráficos y la ganancia neta.',
  },
  fin,
];

export const EMPLOYEE_STEPS: readonly TourStep[] = [
  caja,
  cobro,
  {
    id: 'precios',
    page: 'inventario',
    targets: [mark('inv-actions')],
    advance: null,
    delayMs: 0,
    title: 'Stock y precios rápidos',
    demo: 'margin',
    text: () =>
      'Cuando llega mercadería, tocá “Ingreso” y cargá lo que entró. Si se rompe o se echa a perder algo, usá “Baja”. Tu ' +
      'encargado define los precios con los botones de margen: +30%, +40%… y el sistema calcula todo solo.',
  },
  venc,
  {
    id: 'promos',
    page: 'vender',
    targets: [],
    advance: null,
    delayMs: 0,
    title: 'Promos inteligentes',
    demo: 'promo',
    text: () =>
      'Con lo que está por vencer, tu encargado arma combos que igual dejan ganancia. Los vas a ver en la caja con un 🎁: los ' +
      'tocás y se suman a la venta. Plata extra en vez de tirar mercadería.',
  },
  {
    id: 'plata',
    page: 'caja',
    targets: [],
    advance: null,
    delayMs: 0,
    title: 'Fiado y pedidos',
    text: () =>
      'En la caja, el botón “Fiado” anota la venta en la cuenta del cliente, y “Dividido” te deja cobrar una parte en efectivo ' +
      'y otra por transferencia. Los pedidos que llegan por WhatsApp se cargan en “Pedidos”.',
  },
  {
    id: 'cierre',
    page: 'caja',
    targets: [],
    advance: null,
    delayMs: 0,
    title: 'Cerrá tu turno',
    text: () =>
      'Cuando terminás, tocá “Cerrar turno” abajo a la izquierda (o el botón de apagado arriba en el celular). Todo lo que ' +
      'vendiste queda registrado a tu nombre.',
  },
  fin,
];

export function tourSteps(isAdmin: boolean): readonly TourStep[] {
  return isAdmin ? ADMIN_STEPS : EMPLOYEE_STEPS;
}
