// Pictures the shop stored itself (the logo): only image data in the page's
// own address is drawn, never an address elsewhere (which would tell another
// site who opens the page) nor any other kind of data.
const IMAGE_DATA = /^data:image\/(png|jpeg|webp|gif);base64,[A-Za-z0-9+/]+={0,2}$/;

export function isImageData(value: string): boolean {
  return IMAGE_DATA.test(value);
}
