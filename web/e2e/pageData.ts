// Entry of the script that browser tests add to a served page: the data layer
// of the application, as the page's own module instance, on window.norviData.
import { applyOp, connectServer, DataLayer, outboxStatus, sendOp } from '../src/data/dataLayer.ts';

declare global {
  interface Window {
    norviData: {
      connectServer: typeof connectServer;
      sendOp: typeof sendOp;
      applyOp: typeof applyOp;
      outboxStatus: typeof outboxStatus;
      DataLayer: typeof DataLayer;
    };
  }
}

window.norviData = { connectServer, sendOp, applyOp, outboxStatus, DataLayer };
