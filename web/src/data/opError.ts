// Errors of the data layer: plain objects {code, message}, not exception
// classes, with the message ready to show to the user.

export interface OpError {
  code: string;
  message: string;
}

export const UNAVAILABLE_MESSAGE =
  'Sin conexión con la PC del local. ' +
  'Revisá que el programa esté abierto en la PC del local y que estés en la misma red Wi-Fi.';
export const SERVER_ERROR_MESSAGE = 'Error del servidor';
export const CONNECT_MESSAGE = 'No se pudo conectar con la PC del local';

export function unavailable(): OpError {
  return { code: 'unavailable', message: UNAVAILABLE_MESSAGE };
}

/** The error of a refused write, from the reply's JSON body ({} when unreadable). */
export function refusal(body: unknown): OpError {
  const b = typeof body === 'object' && body !== null ? (body as Record<string, unknown>) : {};
  const code = typeof b.code === 'string' && b.code !== '' ? b.code : 'error';
  const message = typeof b.message === 'string' && b.message !== '' ? b.message : SERVER_ERROR_MESSAGE;
  return { code, message };
}
