// Test stand-ins for the browser's event source and for the server's replies.
import type { StreamSource } from './dataLayer';

export class FakeStream implements StreamSource {
  readyState = 0;
  closed = false;
  private handlers = new Map<string, ((ev: MessageEvent<string>) => void)[]>();

  constructor(readonly url: string) {}

  addEventListener(type: string, listener: (ev: MessageEvent<string>) => void): void {
    this.handlers.set(type, [...(this.handlers.get(type) ?? []), listener]);
  }

  close(): void {
    this.closed = true;
    this.readyState = 2;
  }

  emit(type: 'snap' | 'op' | 'held', data: unknown): void {
    this.readyState = 1;
    const text = typeof data === 'string' ? data : JSON.stringify(data);
    for (const h of this.handlers.get(type) ?? []) h({ data: text } as MessageEvent<string>);
  }

  fail(readyState = 0): void {
    this.readyState = readyState;
    for (const h of this.handlers.get('error') ?? []) h({ data: '' } as MessageEvent<string>);
  }
}

/** A fetch whose replies the test hands out one by one, in request order. */
export class ManualFetch {
  readonly requests: { url: string; init: RequestInit; reply: (res: Response | Error) => void }[] = [];

  readonly fetch = ((url: string, init: RequestInit) =>
    new Promise<Response>((resolve, reject) => {
      this.requests.push({
        url,
        init,
        reply: (res) => (res instanceof Error ? reject(res) : resolve(res)),
      });
    })) as unknown as typeof fetch;

  /** The JSON body of request `i`. */
  body(i: number): unknown {
    return JSON.parse(String(this.requests[i]?.init.body));
  }

  ok(i = 0): void {
    this.requests[i]?.reply(new Response('{"ok":true}', { status: 200 }));
  }
}

/** Lets pending promise callbacks (awaits, microtasks) run. */
export const settle = () => new Promise<void>((r) => setTimeout(r, 0));
