// Whether a live camera can be offered at all. Inside another page's frame the
// browser would refuse the permission prompt; on a plain-http address other than
// localhost it offers no camera capture.
export function cameraAvailable(): boolean {
  if (typeof window === 'undefined' || typeof navigator === 'undefined') return false;
  let framed: boolean;
  try {
    framed = window.self !== window.top;
  } catch {
    framed = true; // a foreign parent page refuses even the comparison
  }
  if (framed) return false;
  if (typeof navigator.mediaDevices?.getUserMedia !== 'function') return false;
  return window.isSecureContext !== false;
}
