// Root component. For now a welcome page drawn with the application's tokens.
export function App() {
  return (
    <main className="flex min-h-dvh items-center justify-center bg-bg p-6 text-fg">
      <section className="w-full max-w-md rounded-xl border border-border bg-surface p-8 text-center shadow-sm">
        <img src="/logo.svg" alt="" width={72} height={72} className="mx-auto mb-5 size-18" />
        <h1 className="text-2xl font-bold tracking-tight">Norvi Administración</h1>
        <p className="mt-2 font-semibold text-accent-text">Tu negocio ordenado y productivo</p>
        <p className="mt-4 text-fg-muted">Ya casi está: en un momento vas a poder empezar tu turno.</p>
      </section>
    </main>
  );
}
