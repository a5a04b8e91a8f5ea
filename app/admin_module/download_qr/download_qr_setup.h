#pragma once

namespace downloadqr {

// Registers the QR state holder in the service registry and the QR code
// screen as the back office's QR entry.
void setupDownloadQr();

}   // namespace downloadqr
