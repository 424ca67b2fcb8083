// Entry of the script that browser tests add to a served page: the camera and
// photo barcode readers, as the page's own module instance, on window.norviBarcode.
import { cameraAvailable } from '../src/counter/barcode/cameraAvailable.ts';
import { startLiveReader } from '../src/counter/barcode/liveReader.ts';
import { readPhoto } from '../src/counter/barcode/photoReader.ts';

declare global {
  interface Window {
    norviBarcode: {
      cameraAvailable: typeof cameraAvailable;
      startLiveReader: typeof startLiveReader;
      readPhoto: typeof readPhoto;
    };
  }
}

window.norviBarcode = { cameraAvailable, startLiveReader, readPhoto };
