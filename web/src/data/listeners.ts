// The ordered set of listeners. Every change of the copy runs all of them, in
// registration order, synchronously; a new listener's first run is a
// microtask, so its callback never runs inside the call that registered it.

export class Listeners {
  private readonly runs = new Set<() => void>();

  add(run: () => void): () => void {
    // Each registration is its own entry, even for the same function.
    const entry = () => run();
    this.runs.add(entry);
    queueMicrotask(() => {
      if (this.runs.has(entry)) guarded(entry);
    });
    return () => {
      this.runs.delete(entry);
    };
  }

  runAll(): void {
    for (const run of [...this.runs]) {
      if (this.runs.has(run)) guarded(run);
    }
  }
}

// One failing screen must not keep the change from the others.
function guarded(run: () => void): void {
  try {
    run();
  } catch (err) {
    if (typeof globalThis.reportError === 'function') globalThis.reportError(err);
    else console.error(err);
  }
}
