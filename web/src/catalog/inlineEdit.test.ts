import { describe, expect, it } from 'vitest';
import { inlineOutcome, type InlineField, type InlineOutcome } from './inlineEdit';

const product = { cost: 500, price: 900 };

describe('inlineOutcome', () => {
  it.each<[InlineField, string | number, string, InlineOutcome]>([
    ['name', 'Pan', ' Pan ', { kind: 'keep' }],
    ['name', 'Pan', '  ', { kind: 'keep' }],
    ['name', 'Pan', 'Pan lactal', { kind: 'save', value: 'Pan lactal' }],
    ['name', 'Pan', 'x'.repeat(81), { kind: 'error', message: 'El nombre es muy largo: hasta 80 caracteres' }],
    ['category', 'Almacén', '', { kind: 'save', value: '' }],
    ['category', 'Almacén', 'c'.repeat(41), { kind: 'error', message: 'La categoría es muy larga: hasta 40 caracteres' }],
    ['cost', 500, '', { kind: 'save', value: 0 }],
    ['cost', 500, '-1', { kind: 'error', message: 'El costo no puede ser negativo' }],
    ['cost', 500, 'abc', { kind: 'error', message: '“abc” no es un monto: escribilo como 1.500 o 1500,50.' }],
    ['price', 900, '2.100', { kind: 'save', value: 2100 }],
    ['price', 900, '1,500', { kind: 'ask', message: '¿Seguro? El precio queda por debajo del costo', value: 1.5 }],
    ['cost', 500, '500', { kind: 'keep' }],
    ['cost', 500, '520.5', { kind: 'save', value: 520.5 }],
    ['cost', 500, '1000', { kind: 'ask', message: '¿Seguro? El precio queda por debajo del costo', value: 1000 }],
    ['price', 900, '', { kind: 'keep' }],
    ['price', 900, '0', { kind: 'error', message: 'Ingresá un precio mayor que 0' }],
    ['price', 900, '950', { kind: 'save', value: 950 }],
    ['price', 900, '950,5', { kind: 'save', value: 950.5 }],
    ['price', 900, '400', { kind: 'ask', message: '¿Seguro? El precio queda por debajo del costo', value: 400 }],
    ['price', 900, '99999999999', { kind: 'error', message: 'El precio no puede pasar de $\u00a099.999.999' }],
  ])('%s %j typed %j', (field, old, typed, want) => {
    expect(inlineOutcome(field, old, typed, product)).toEqual(want);
  });
});
