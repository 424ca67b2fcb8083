// What a tab shows in place of its list while a past month comes from the PC,
// or when it could not be read: never "nothing recorded", which would be false.
export function MonthNotRead({ loading }: { loading: boolean }) {
  if (loading) return <p className="px-4 py-10 text-center text-fg-muted">Cargando los registros del mes…</p>;
  return (
    <p role="alert" className="px-4 py-10 text-center font-semibold text-danger-text">
      No se pudieron traer los registros de este mes. Revisá la conexión con la PC y volvé a abrir el mes.
    </p>
  );
}
