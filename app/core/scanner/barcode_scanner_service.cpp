/*
 * Completes without suspending, so an awaiting caller gets the empty optional at once.
 */
#include "core/scanner/barcode_scanner_service.h"

QCoro::Task<std::optional<QString>> BarcodeScannerServiceImpl::scanBarcode()
{
    co_return std::optional<QString>();
}
