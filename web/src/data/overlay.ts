// The device's own operations that the PC has not confirmed yet, laid over the
// server's copy: a sale made without the PC moves this device's stock and
// figures at once, and they stay moved when the stream brings other devices'
// changes or a whole new snapshot.
//
// The copy that screens read is the view. For each path a pending operation
// touches, `base` keeps the server's document; the view there is that base with
// every pending write on the path applied in order. A server change at such a
// path changes the base and the view is made again; elsewhere it goes straight
// into the copy.
import type { JsonValue } from './json';
import type { LocalCopy } from './localCopy';
import type { Op } from './types';

/** The document an operation leaves at its path; undefined: absent. */
export type ApplyMember = (present: JsonValue | undefined, member: Op) => JsonValue | undefined;

interface Write {
  id: string;
  member: Op;
}

export class PendingOverlay {
  private readonly base = new Map<string, JsonValue | undefined>();
  private readonly byPath = new Map<string, Write[]>();
  /** Each pending operation's paths, in the order they were laid. */
  private readonly ops = new Map<string, string[]>();

  constructor(
    private readonly copy: LocalCopy,
    private readonly applyMember: ApplyMember,
  ) {}

  has(id: string): boolean {
    return this.ops.has(id);
  }

  touches(path: string): boolean {
    return this.base.has(path);
  }

  /** Lays an operation over the view. */
  push(id: string, writes: readonly Op[]): void {
    if (this.ops.has(id)) return;
    const paths: string[] = [];
    for (const member of writes) {
      const path = member.path;
      if (!this.base.has(path)) this.base.set(path, this.copy.get(path));
      let list = this.byPath.get(path);
      if (!list) this.byPath.set(path, (list = []));
      list.push({ id, member });
      paths.push(path);
      this.show(path, this.applyMember(this.copy.get(path), member));
    }
    this.ops.set(id, paths);
  }

  /** Takes an operation off (confirmed, refused or discarded): the view follows. */
  drop(id: string): void {
    for (const path of this.forget(id)) this.remake(path);
  }

  /** A change the server made at a path that a pending operation touches. */
  serverChange(member: Op): void {
    this.base.set(member.path, this.applyMember(this.base.get(member.path), member));
    this.remake(member.path);
  }

  /**
   * The copy was just replaced by the server's snapshot: `gone` (operations
   * the snapshot holds) come off, the others go on top of it again.
   */
  rebase(gone: Iterable<string>): void {
    for (const id of gone) this.forget(id);
    this.base.clear();
    for (const path of this.byPath.keys()) this.base.set(path, this.copy.get(path));
    for (const path of this.byPath.keys()) this.remake(path);
  }

  private forget(id: string): Set<string> {
    const paths = new Set(this.ops.get(id));
    this.ops.delete(id);
    for (const path of paths) {
      const left = (this.byPath.get(path) ?? []).filter((w) => w.id !== id);
      if (left.length > 0) this.byPath.set(path, left);
      else this.byPath.delete(path);
    }
    return paths;
  }

  private remake(path: string): void {
    let doc = this.base.get(path);
    const list = this.byPath.get(path);
    if (list) for (const w of list) doc = this.applyMember(doc, w.member);
    else this.base.delete(path);
    this.show(path, doc);
  }

  private show(path: string, doc: JsonValue | undefined): void {
    if (doc === undefined) this.copy.delete(path);
    else if (this.copy.get(path) !== doc) this.copy.set(path, doc);
  }
}
