// A shop without products: an administrator can load the examples, anyone
// else is told to ask for them.
import { PackageOpen } from 'lucide';
import { useSession } from '../session/SessionContext';
import { Button } from '../session/ui/Button';
import { EmptyState } from '../session/ui/EmptyState';

export function NoProductsYet({ adminText }: { adminText: string }) {
  const { isAdmin, act } = useSession();
  return (
    <EmptyState icon={PackageOpen}>
      {isAdmin ? adminText : 'Todavía no hay productos. Avisale al encargado.'}
      {isAdmin && (
        <span className="mt-3 block">
          <Button variant="ghost" onClick={() => act.seedExamples()}>
            Cargar productos de ejemplo
          </Button>
        </span>
      )}
    </EmptyState>
  );
}
