import { describe, expect, it } from 'vitest';
import { auditLabel } from './auditCodes';
import { methodLabel, SALE_METHODS } from './lists';

describe('fixed lists', () => {
  it('offers the sale methods in counter order', () => {
    expect(SALE_METHODS).toEqual(['efectivo', 'transferencia', 'qr', 'debito', 'cuenta']);
  });

  it.each([
    ['efectivo', 'Efectivo'],
    ['transferencia', 'Transferencia'],
    ['debito', 'Débito'],
    ['credito', 'Crédito'],
    ['qr', 'QR'],
    ['cuenta', 'Fiado (a cuenta)'],
    ['otro', 'Otro'],
    ['mercadopago', 'mercadopago'],
    ['', 'Efectivo'],
    [undefined, 'Efectivo'],
    ['toString', 'toString'],
  ])('method %j shows as %s', (method, label) => {
    expect(methodLabel(method)).toBe(label);
  });

  it.each([
    ['venta', 'Venta'],
    ['inicio_turno', 'Inicio de turno'],
    ['config_editada', 'Configuración'],
    ['productos_ejemplo', 'Productos de ejemplo'],
    ['venta_anulada', 'Venta anulada'],
    ['precios_masivos', 'Cambio de precios'],
    ['codigo_de_otra_version', 'codigo_de_otra_version'],
  ])('change-log code %s shows as %s', (code, label) => {
    expect(auditLabel(code)).toBe(label);
  });
});
