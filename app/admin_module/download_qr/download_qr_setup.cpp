/*
 * Registers two factories, one building the QR state holder around the ApiClient and one building
 * the screen around that holder. Each looks up what it needs inside its lambda, when that runs.
 */
#include "admin_module/download_qr/download_qr_setup.h"

#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "admin_module/download_qr/view/download_qr_code_screen.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "shared/navigation/app_registry.h"

namespace downloadqr {

void setupDownloadQr()
{
    getIt().registerLazySingleton<DownloadQrPageProvider>(
        [] { return std::make_unique<DownloadQrPageProvider>(getIt().get<ApiClient>()); });
    nav::registry().provide<nav::Id::DownloadQrCode>(
        [] { return new DownloadQrCodeScreen(getIt().get<DownloadQrPageProvider>()); });
}

}   // namespace downloadqr
