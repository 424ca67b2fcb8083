// The page "Inventario": the catalog with search, filters and in-place
// corrections, single intakes and write-offs, and the movements list.
import { useEffect, useMemo, useState } from 'react';
import { ArrowDownToLine, ArrowUpFromLine, Camera, FileSpreadsheet, Percent, Plus } from 'lucide';
import { countText, shortText } from '../session/format';
import type { Product, WithId } from '../session/records/types';
import type { ScreenProps } from '../session/shell/screens';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { Confirm } from '../session/ui/Confirm';
import { Dialog } from '../session/ui/Dialog';
import { inputClass } from '../session/ui/Field';
import { PageHeader } from '../session/ui/PageHeader';
import { Tabs } from '../session/ui/Tabs';
import { cn } from '../session/ui/cn';
import { FilterPills } from './FilterPills';
import { ImportDialog } from './import/ImportDialog';
import { BatchIntake } from './intake/BatchIntake';
import { BulkPriceDialog } from './prices/BulkPriceDialog';
import { MovementsTab } from './MovementsTab';
import { NoProductsYet } from './NoProductsYet';
import { ProductEditor } from './ProductEditor';
import { filterProducts, knownCategories, type StockFilter } from './productFilter';
import { ProductRows, type RowActions } from './ProductRows';
import { StockDialog } from './StockDialog';
import type { StockKind } from './stockForm';
import { useWideScreen } from './windowing';

type Open =
  | { kind: 'editor'; product: WithId<Product> | null; demo: boolean }
  | { kind: 'stock'; type: StockKind; productId?: string }
  | { kind: 'delete'; product: WithId<Product> }
  | { kind: 'intake' }
  | { kind: 'prices' }
  | { kind: 'import' }
  | null;

const STOCK_FILTERS: { key: StockFilter; label: string }[] = [
  { key: 'todos', label: 'Todos' },
  { key: 'bajo', label: 'Stock bajo' },
  { key: 'vence', label: 'Por vencer' },
];

export function InventoryScreen(_props: ScreenProps) {
  const { data, isAdmin, act } = useSession();
  const [tab, setTab] = useState<'productos' | 'movimientos'>('productos');
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<StockFilter>('todos');
  const [open, setOpen] = useState<Open>(null);
  const wide = useWideScreen();

  const listed = useMemo(() => filterProducts(data.products, search, filter), [data.products, search, filter]);
  const categories = useMemo(() => knownCategories(data.products), [data.products]);

  useEffect(() => {
    const openForm = () => {
      if (isAdmin) setOpen((o) => (o?.kind === 'editor' ? o : { kind: 'editor', product: null, demo: true }));
    };
    const closeForm = () => setOpen((o) => (o?.kind === 'editor' ? null : o));
    window.addEventListener('tour:open-form', openForm);
    window.addEventListener('tour:close-form', closeForm);
    return () => {
      window.removeEventListener('tour:open-form', openForm);
      window.removeEventListener('tour:close-form', closeForm);
    };
  }, [isAdmin]);

  const actions: RowActions = {
    intake: (p) => setOpen({ kind: 'stock', type: 'entrada', productId: p.id }),
    writeOff: (p) => setOpen({ kind: 'stock', type: 'baja', productId: p.id }),
    edit: (p) => setOpen({ kind: 'editor', product: p, demo: false }),
    remove: (p) => setOpen({ kind: 'delete', product: p }),
  };
  const close = () => setOpen(null);

  return (
    <section>
      <PageHeader
        title="Inventario"
        subtitle={countText(data.products.length, 'producto', 'productos')}
        tourMark="inv-actions"
        actions={
          <>
            <Button variant="ghost" icon={Camera} onClick={() => setOpen({ kind: 'intake' })}>
              Cargar con cámara
            </Button>
            <Button variant="ghost" icon={ArrowDownToLine} onClick={() => setOpen({ kind: 'stock', type: 'entrada' })}>
              Ingreso
            </Button>
            <Button variant="ghost" icon={ArrowUpFromLine} onClick={() => setOpen({ kind: 'stock', type: 'baja' })}>
              Baja
            </Button>
            {isAdmin && (
              <>
                <Button variant="ghost" icon={Percent} onClick={() => setOpen({ kind: 'prices' })}>
                  Actualizar precios
                </Button>
                <Button variant="ghost" icon={FileSpreadsheet} onClick={() => setOpen({ kind: 'import' })}>
                  Importar planilla
                </Button>
                <Button icon={Plus} onClick={() => setOpen({ kind: 'editor', product: null, demo: false })}>
                  Nuevo producto
                </Button>
              </>
            )}
          </>
        }
      />
      <div className="mb-4">
        <Tabs
          tabs={[
            { key: 'productos', label: 'Productos' },
            { key: 'movimientos', label: 'Movimientos' },
          ]}
          value={tab}
          onChange={setTab}
          fill={false}
        />
      </div>
      {tab === 'productos' ? (
        <div className="flex flex-col gap-3">
          <input
            type="search"
            maxLength={100}
            aria-label="Buscar productos"
            placeholder="Buscar por nombre, código o categoría…"
            className={cn(inputClass, 'min-h-(--touch)')}
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
          <FilterPills label="Filtro de stock" tour="expiry" options={STOCK_FILTERS} value={filter} onChange={setFilter} />
          {data.products.length === 0 ? (
            <NoProductsYet adminText="Todavía no cargaste productos. Creá el primero o probá con ejemplos." onImport={() => setOpen({ kind: 'import' })} />
          ) : listed.length === 0 ? (
            <p className="py-8 text-center text-fg-muted">No hay productos con ese filtro</p>
          ) : (
            <ProductRows products={listed} isAdmin={isAdmin} wide={wide} actions={actions} />
          )}
        </div>
      ) : (
        <MovementsTab />
      )}

      {open?.kind === 'editor' && <ProductEditor product={open.product} categories={categories} demo={open.demo} onClose={close} />}
      {open?.kind === 'stock' && <StockDialog kind={open.type} productId={open.productId} onClose={close} />}
      {open?.kind === 'delete' && (
        <Confirm
          title="Eliminar producto"
          confirmLabel="Eliminar"
          danger
          text={`¿Eliminar "${shortText(open.product.name, 60)}"? Esta acción no se puede deshacer.`}
          onConfirm={() => act.deleteProduct(open.product.id)}
          onClose={close}
        />
      )}
      {open?.kind === 'intake' && <BatchIntake onClose={close} />}
      {open?.kind === 'prices' && isAdmin && <BulkPriceDialog onClose={close} />}
      {open?.kind === 'import' && isAdmin && <ImportDialog onClose={close} />}
    </section>
  );
}
