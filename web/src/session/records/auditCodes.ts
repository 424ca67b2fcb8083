// Change-log action codes and the label the list shows for each; a code
// written by another version and not known here shows as itself.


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

// Every code has its label: the compiler says so when one is added without it.
const LABELS: Record<AuditCode, string> = {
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
  cliente_creado: 'Cliente nuevo',
  cliente_editado: 'Cliente editado',
  cliente_baja: 'Cliente dado de baja',
  cobro_fiado: 'Cobro de fiado',
  cobro_borrado: 'Cobro borrado',
  pedido_cargado: 'Pedido cargado',
  pedido_editado: 'Pedido editado',
  pedido_entregado: 'Pedido entregado',
  pedido_pendiente: 'Pedido vuelto a pendiente',
  pedido_borrado: 'Pedido borrado',
  gasto_cargado: 'Gasto cargado',
  gasto_editado: 'Gasto editado',
  gasto_eliminado: 'Gasto eliminado',
  consumo_propio: 'Consumo propio',
  retiro_dinero: 'Retiro',
  retiro_eliminado: 'Retiro eliminado',
  venta_anulada: 'Venta anulada',
  movimiento_eliminado: 'Movimiento eliminado',
  movimiento_editado: 'Movimiento editado',
  compra_pagada: 'Compra pagada',
  compra_borrada: 'Compra borrada',
  precios_masivos: 'Cambio de precios',
  edicion_rapida: 'Edición rápida',
  promo_finalizada: 'Promo finalizada',
  caja_cerrada: 'Caja cerrada',
  mes_cerrado: 'Mes cerrado',
  datos_borrados: 'Datos borrados',
};

export function auditLabel(code: string): string {
  return Object.hasOwn(LABELS, code) ? LABELS[code as AuditCode] : code;
}
