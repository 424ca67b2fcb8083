// The addresses at which phones on the shop's Wi-Fi open the price list.

/** The PC's addresses and its port, as the server's information route gives them. */
export interface ServerInfo {
  ips: string[];
  port: number | null;
}

export function readInfo(body: unknown): ServerInfo {
  const o = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  const ips = Array.isArray(o.ips) ? o.ips.filter((ip): ip is string => typeof ip === 'string' && ip !== '') : [];
  const port = typeof o.port === 'number' && Number.isInteger(o.port) && o.port > 0 ? o.port : null;
  return { ips, port };
}

/**
 * "http://192.168.0.10:8787/#catalogo" for each address: the port this page
 * came from, else (a page loaded without one) the server's own port.
 */
export function catalogAddresses(info: ServerInfo, pagePort: string): string[] {
  const port = pagePort || (info.port ? String(info.port) : '');
  const hostPort = (ip: string) => (port && port !== '80' ? `${ip}:${port}` : ip);
  return info.ips.map((ip) => `http://${hostPort(ip)}/#catalogo`);
}
