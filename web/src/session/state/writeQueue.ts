// The tab's one write queue. Each action adds one step; steps run strictly one
// after another in call order, and a step's writes are awaited one by one. A
// failure ends its step (earlier writes stay done) and becomes the save status
// error; the queue goes on with the next step.

export interface SyncStatus {
  /** Steps queued and not yet finished. */
  readonly pending: number;
  /** The last failure as shown to the user; empty when none. */
  readonly error: string;
}

export type Step = () => Promise<void> | void;

export class WriteQueue {
  private tail: Promise<void> = Promise.resolve();
  private status: SyncStatus = { pending: 0, error: '' };

  constructor(private readonly onChange: (status: SyncStatus) => void = () => {}) {}

  get sync(): SyncStatus {
    return this.status;
  }

  /** Queues a step; returns at once. The promise settles when the step is over (it never rejects). */
  enqueue(step: Step): Promise<void> {
    this.set({ pending: this.status.pending + 1, error: this.status.error });
    const run = async () => {
      let error = this.status.error;
      try {
        await step();
      } catch (failure) {
        error = `No se pudo guardar: ${failureText(failure)}`;
        console.error('no se pudo guardar:', failure);
      }
      this.set({ pending: this.status.pending - 1, error });
    };
    this.tail = this.tail.then(run);
    return this.tail;
  }

  /** Shows a failure that is not a write's (the connection's, at start). */
  report(error: string): void {
    this.set({ pending: this.status.pending, error });
  }

  /** Clears the error at once. */
  dismissError(): void {
    if (this.status.error !== '') this.set({ pending: this.status.pending, error: '' });
  }

  /** Resolves once every step queued so far is over. */
  idle(): Promise<void> {
    return this.tail;
  }

  private set(status: SyncStatus): void {
    this.status = status;
    this.onChange(status);
  }
}

/** A failure's message, else its code, else the failure itself as text. */
export function failureText(failure: unknown): string {
  if (typeof failure === 'object' && failure !== null) {
    const { message, code } = failure as { message?: unknown; code?: unknown };
    if (typeof message === 'string' && message !== '') return message;
    if (typeof code === 'string' && code !== '') return code;
  }
  return String(failure);
}
