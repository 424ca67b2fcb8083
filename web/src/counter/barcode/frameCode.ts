// What one live frame offers to the confirmation rule, from either loop.
import { scanImage, type Pixels } from './decodeImage';
import { photoVerdict } from './photoVote';

/** The one code the frame's lines agree on; none when they read two codes or disagree. */
export function frameCode(frame: Pixels): string | null {
  const reads = scanImage(frame).map((r) => ({ ...r, decoder: 'own' as const, line: `${r.line}` }));
  const verdict = photoVerdict(reads);
  return verdict.kind === 'code' ? verdict.code : null;
}

/** The detector's code when it sees one code only: with two in view it cannot know which is meant. */
export function onlyCode(values: string[]): string | null {
  const codes = new Set(values.map((v) => v.trim()));
  return codes.size === 1 ? [...codes][0]! : null;
}
