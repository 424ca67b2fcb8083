import { describe, expect, it } from 'vitest';
import { catalogAddresses, readInfo } from './inShopAddress';

describe('the in-shop catalog address', () => {
  it.each([
    ['the page’s port', { ips: ['192.168.0.10', '10.0.0.2'], port: 8787 }, '9000', ['http://192.168.0.10:9000/#catalogo', 'http://10.0.0.2:9000/#catalogo']],
    ['a page loaded without a port: the server’s', { ips: ['192.168.0.10'], port: 8787 }, '', ['http://192.168.0.10:8787/#catalogo']],
    ['a server on port 80', { ips: ['192.168.0.10'], port: 80 }, '', ['http://192.168.0.10/#catalogo']],
    ['no addresses', { ips: null, port: 8787 }, '8787', []],
  ])('%s', (_case, body, pagePort, addresses) => {
    expect(catalogAddresses(readInfo(body), pagePort)).toEqual(addresses);
  });
});
