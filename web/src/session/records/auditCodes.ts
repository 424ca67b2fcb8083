// Change-log action codes. The list shows a label for those that have one and
// the code itself for the others.

const LABELS: Record<string, string> = {
  venta: 'Venta',
  inicio_turno: 'Inicio de turno',
  fin_turno: 'Fin de turno',
  ingreso_stock: 'Ingreso de stock',
  baja_stock: 'Baja de stock',
  producto_creado: 'Producto creado',
  producto_editado: 'Producto editado',
  producto_eliminado: 'Producto eliminado',
  promo_creada: 'Promo creada',
  config_editada: 'Configuración',
  rol_cambiado: 'Cambio de rol',
  productos_ejemplo: 'Productos de ejemplo',
  productos_importados: 'Productos importados',
};

export type AuditCode =
  | 'venta'
  | 'inicio_turno'
  | 'fin_turno'
  | 'ingreso_stock'
  | 'baja_stock'
  | 'producto_creado'
  | 'producto_editado'
  | 'producto_eliminado'
  | 'promo_creada'
  | 'config_editada'
  | 'rol_cambiado'
  | 'productos_ejemplo'
  | 'productos_importados'
  | 'cliente_creado'
  | 'cliente_editado'
  | 'cliente_baja'
  | 'cobro_fiado'
  | 'cobro_borrado'
  | 'pedido_cargado'
  | 'pedido_editado'
  | 'pedido_entregado'
  | 'pedido_pendiente'
  | 'pedido_borrado'
  | 'gasto_cargado'
  | 'gasto_editado'
  | 'gasto_eliminado'
  | 'consumo_propio'
  | 'retiro_dinero'
  | 'retiro_eliminado'
  | 'venta_anulada'
  | 'movimiento_eliminado'
  | 'movimiento_editado'
  | 'compra_pagada'
  | 'compra_borrada'
  | 'precios_masivos'
  | 'edicion_rapida'
  | 'promo_finalizada'
  | 'caja_cerrada'
  | 'mes_cerrado'
  | 'datos_borrados';

export function auditLabel(code: string): string {
  return Object.hasOwn(LABELS, code) ? (LABELS[code] as string) : code;
}
