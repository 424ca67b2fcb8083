import { describe, expect, it } from 'vitest';
import { exampleProducts } from '../../session/actions/examples';
import { ADMIN_STEPS, EMPLOYEE_STEPS } from './tourSteps';

describe('the guided tour’s steps', () => {
  it('asks first for the barcode the example catalog really stores', () => {
    const stored = exampleProducts(new Date()).find((p) => p.id === 'ej1')?.record.barcode;
    expect(stored).toBe('7790001000019');
    for (const steps of [ADMIN_STEPS, EMPLOYEE_STEPS]) expect(steps[0]?.text('Ana')).toContain(`escribí ${stored} y apretá Enter`);
  });

  it('has eight steps in both variants, and an employee’s never visits promotions, expenses or reports', () => {
    expect(ADMIN_STEPS.map((s) => s.id)).toEqual(['caja', 'cobro', 'precios', 'venc', 'promos', 'plata', 'cierre', 'fin']);
    expect(EMPLOYEE_STEPS.map((s) => s.id)).toEqual(ADMIN_STEPS.map((s) => s.id));
    expect(EMPLOYEE_STEPS.map((s) => s.page)).toEqual(['vender', 'vender', 'inventario', 'inventario', 'vender', 'caja', 'caja', null]);
    expect(ADMIN_STEPS.map((s) => s.page)).toEqual(['vender', 'vender', 'inventario', 'inventario', 'promos', 'gastos', 'informes', null]);
  });
});
