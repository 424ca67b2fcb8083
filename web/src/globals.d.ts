interface Window {
  /** Set by the page that the shop's server delivers: the client always works against that server. */
  __ZELVANO_SERVER__?: boolean;
}

declare module 'virtual:inter.css';
