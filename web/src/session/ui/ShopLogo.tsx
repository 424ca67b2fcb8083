// The shop's mark: the uploaded logo (image data only); without one, the first letter of the
// shop name on an indigo square (a gold dot when the name has an apostrophe,
// as in "Lo de Marta's"); without a name, the application's four-pointed star.
import { cn } from './cn';
import { isImageData } from './imageData';
import { monogram, shopLogoLabel, STAR_PATH } from './shopMark';

interface ShopLogoProps {
  name: string;
  logo: string;
  size: number;
  className?: string;
}

export { monogram, shopLogoLabel } from './shopMark';

export function ShopLogo({ name, logo, size, className }: ShopLogoProps) {
  const label = shopLogoLabel(name);
  const box = { width: size, height: size };
  if (isImageData(logo)) {
    return <img src={logo} alt={label} style={box} className={cn('shrink-0 rounded-md object-contain', className)} />;
  }
  const letter = monogram(name);
  return (
    <span
      role="img"
      aria-label={label}
      style={{ ...box, fontSize: size * 0.5 }}
      className={cn(
        'relative inline-flex shrink-0 items-center justify-center rounded-[22%] bg-mark font-bold text-on-color',
        className,
      )}
    >
      {letter ? (
        <>
          <span aria-hidden="true">{letter}</span>
          {/['’]/.test(name) && (
            <span aria-hidden="true" className="absolute top-[14%] right-[14%] size-[18%] rounded-full bg-mark-dot" />
          )}
        </>
      ) : (
        <svg viewBox="0 0 24 24" width={size * 0.62} height={size * 0.62} aria-hidden="true" focusable="false">
          <path fill="currentColor" d={STAR_PATH} />
        </svg>
      )}
    </span>
  );
}
