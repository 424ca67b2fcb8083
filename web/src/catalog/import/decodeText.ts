// The text of a CSV file: UTF-8 (with or without its byte-order mark) when the
// bytes are valid UTF-8, else Windows-1252, which is what Excel on a Spanish
// Windows writes when it saves "CSV (delimitado por comas)".
export function decodeText(bytes: Uint8Array): string {
  const body = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? bytes.subarray(3) : bytes;
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(body);
  } catch {
    return new TextDecoder('windows-1252').decode(body);
  }
}
