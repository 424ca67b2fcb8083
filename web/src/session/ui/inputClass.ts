// The look of text inputs, apart from the Field component so that a page drawn
// without React (the public price list) uses the same class.
export const inputClass =
  'w-full rounded-md border border-border-strong bg-surface px-3 text-base text-fg placeholder:text-fg-muted ' +
  'focus-visible:border-accent';
