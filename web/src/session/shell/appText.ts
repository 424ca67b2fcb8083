// The application's own words, shown in the shell and the start-shift screen.
export const APP_NAME = 'Norvi Administración';
export const TAGLINE = 'Tu negocio ordenado y productivo';
/** The small notice under the start card and at the foot of the side bar. */
export const NOTICE = 'Tus datos quedan guardados en la PC del local.';

/** The window title: the shop name and the application's, or the application's alone. */
export function windowTitle(shopName: string): string {
  const name = shopName.trim();
  return name ? `${name} · ${APP_NAME}` : APP_NAME;
}
