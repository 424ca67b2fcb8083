import { describe, expect, it } from 'vitest';
import { auditDetail, auditPerson } from './auditText';

describe('a change-log entry as people read it', () => {
  it.each([
    ['config_editada', '{"shopName":"Kiosco Sol"}', 'Nombre del negocio: “Kiosco Sol”'],
    ['config_editada', '{"dailyGoal":150000,"blindCount":false}', 'Meta del día: $ 150.000 · Conteo de caja a ciegas: no'],
    ['config_editada', '{"minComboMargin":15}', 'Margen mínimo de los combos: 15%'],
    ['config_editada', '{"logo":"data:image/jpeg;base64,AAAA"}', 'Logo: nuevo'],
    ['config_editada', '{"otraCosa":"x"}', 'otraCosa: “x”'],
    ['config_editada', 'no es JSON', 'no es JSON'],
    ['venta', 'V-250314-K7Q · efectivo · $1500', 'V-250314-K7Q · efectivo · $1500'],
  ])('%s %s', (action, detail, shown) => {
    expect(auditDetail(action, detail).replace(/\u00a0/g, ' ')).toBe(shown);
  });

  it.each([
    [{ userId: 'owner', userName: 'Marta' }, 'Marta'],
    [{ userId: 'owner', userName: '—' }, 'Marta'],
    [{ userId: 'dev-x', userName: '—' }, 'Sin nombre'],
    [{ userId: 'dev-x' }, 'Sin nombre'],
  ])('written by %j reads %s', (entry, person) => {
    expect(auditPerson(entry, new Map([['owner', 'Marta']]))).toBe(person);
  });
});
