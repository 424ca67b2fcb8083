import type { Plugin } from 'rolldown';

export function inlineWorker(): Plugin;
