import { validCode } from './validCode';

/** One decoding try: the texts it read, best first. */
export type Attempt = () => Promise<readonly string[]> | readonly string[];

/**
 * The first text that passes the validity check, trying the attempts in order;
 * an attempt that fails just hands over to the next one.
 */
export async function firstValidCode(attempts: Iterable<Attempt>): Promise<string | null> {
  for (const attempt of attempts) {
    try {
      for (const text of await attempt()) {
        if (validCode(text)) return text.trim();
      }
    } catch {
      // A decoder error is no answer; the next attempt may still read it.
    }
  }
  return null;
}
