// The shop's brand: its logo, its name (or the application's when it has none)
// and a second line: the given subtitle, or a nudge to set the name.
import { APP_NAME } from '../shell/appText';
import { cn } from './cn';
import { ShopLogo } from './ShopLogo';

interface BrandBlockProps {
  name: string;
  logo: string;
  subtitle?: string;
  logoSize?: number;
  className?: string;
}

export function BrandBlock({ name, logo, subtitle, logoSize = 40, className }: BrandBlockProps) {
  const named = name.trim() !== '';
  return (
    <div className={cn('flex min-w-0 items-center gap-3', className)}>
      <ShopLogo name={name} logo={logo} size={logoSize} />
      <div className="min-w-0">
        <p className="truncate font-bold">{named ? name : APP_NAME}</p>
        <p className="truncate text-xs opacity-75">{named ? (subtitle ?? '') : 'Poné el nombre de tu negocio en Equipo'}</p>
      </div>
    </div>
  );
}
