// A customer's account moves older than the device holds, read from the PC
// when the moves panel needs them. Read again whenever `key` changes (the
// customer's debt or held moves): a change of an older move changes the
// debt, so the list never stays behind what the balance says.
import { useEffect, useState } from 'react';
import { isJsonObject } from '../../data/json';
import { withId } from '../../session/records/normalize';
import type { AccountMove, WithId } from '../../session/records/types';
import { useSession } from '../../session/SessionContext';

const LIMIT = 50;

export interface OlderMoves {
  moves: WithId<AccountMove>[];
  error: string;
}
const NONE: OlderMoves = { moves: [], error: '' };

export function useOlderMoves(customerId: string, wanted: boolean, key: string): OlderMoves {
  const { olderMoves } = useSession();
  const [state, setState] = useState<OlderMoves>(NONE);
  useEffect(() => {
    if (!wanted) {
      setState(NONE);
      return;
    }
    let live = true;
    olderMoves(customerId, LIMIT).then(
      (docs) => {
        if (!live) return;
        const moves: WithId<AccountMove>[] = [];
        for (const [path, doc] of Object.entries(docs)) {
          if (isJsonObject(doc)) moves.push(withId<AccountMove>(path.slice(path.indexOf('/') + 1), doc));
        }
        setState({ moves, error: '' });
      },
      () => live && setState({ moves: [], error: 'No se pudieron leer los movimientos anteriores. Probá de nuevo en un rato.' }),
    );
    return () => {
      live = false;
    };
  }, [olderMoves, customerId, wanted, key]);
  return state;
}
