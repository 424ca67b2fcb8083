// A shop without products: an administrator can load the examples (or, where
// offered, a spreadsheet), anyone else is told to ask for them.
import { FileSpreadsheet, PackageOpen } from 'lucide';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { EmptyState } from '../session/ui/EmptyState';

export function NoProductsYet({ adminText, onImport }: { adminText: string; onImport?: () => void }) {
  const { isAdmin, act } = useSession();
  return (
    <EmptyState icon={PackageOpen}>
      {isAdmin ? adminText : 'Todavía no hay productos. Avisale al encargado.'}
      {isAdmin && (
        <span className="mt-3 flex flex-wrap justify-center gap-2">
          <Button once variant="ghost" onClick={() => act.seedExamples()}>
            Cargar productos de ejemplo
          </Button>
          {onImport && (
            <Button variant="ghost" icon={FileSpreadsheet} onClick={onImport}>
              Traer mi lista de una planilla
            </Button>
          )}
        </span>
      )}
    </EmptyState>
  );
}
