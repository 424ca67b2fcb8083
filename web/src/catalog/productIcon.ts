// The icon shown for a product without a picture, from its category and name.
// The order matters: "te" is inside many words, so the rules before it win.
import {
  Apple,
  Beef,
  Candy,
  Cigarette,
  Coffee,
  Cookie,
  Croissant,
  GlassWater,
  IceCreamCone,
  Milk,
  Package,
  SprayCan,
  type IconNode,
} from 'lucide';

export const ICON_RULES: readonly { words: readonly string[]; name: string; icon: IconNode }[] = [
  { words: ['beb', 'gaseos', 'agua', 'jugo', 'cerveza', 'vino', 'energ', 'bebid'], name: 'GlassWater', icon: GlassWater },
  { words: ['lacte', 'lácte', 'leche', 'yogur', 'queso', 'manteca', 'crema'], name: 'Milk', icon: Milk },
  { words: ['golos', 'chocolate', 'caramel', 'alfajor', 'chicle', 'candy', 'dulce'], name: 'Candy', icon: Candy },
  { words: ['galleti', 'snack', 'papas', 'palit'], name: 'Cookie', icon: Cookie },
  { words: ['pan', 'factur', 'medialuna', 'panific'], name: 'Croissant', icon: Croissant },
  { words: ['cafe', 'café', 'te', 'té', 'yerba', 'mate', 'infus'], name: 'Coffee', icon: Coffee },
  { words: ['limpieza', 'detergente', 'lavandina', 'jabon', 'jabón'], name: 'SprayCan', icon: SprayCan },
  { words: ['cigarr', 'tabac'], name: 'Cigarette', icon: Cigarette },
  { words: ['fiambre', 'carne', 'embut'], name: 'Beef', icon: Beef },
  { words: ['fruta', 'verdura', 'frutas'], name: 'Apple', icon: Apple },
  { words: ['helado'], name: 'IceCreamCone', icon: IceCreamCone },
];

export function productIcon(product: { category?: string; name?: string }): { name: string; icon: IconNode } {
  const text = `${product.category ?? ''} ${product.name ?? ''}`.toLowerCase();
  return ICON_RULES.find((rule) => rule.words.some((w) => text.includes(w))) ?? { name: 'Package', icon: Package };
}
