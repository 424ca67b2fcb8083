/** The message under the scan box: a product added, or a problem. */
export interface Flash {
  kind: 'ok' | 'err';
  text: string;
}
