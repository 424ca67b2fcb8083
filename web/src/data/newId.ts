// Ids for documents made without one: eight base-36 characters of a random
// number (fewer when the number is short) and the last three base-36
// characters of the current time in milliseconds.
export function newId(random: () => number = Math.random, now: () => number = Date.now): string {
  return random().toString(36).slice(2, 10) + now().toString(36).slice(-3);
}
