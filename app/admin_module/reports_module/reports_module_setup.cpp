#include "admin_module/reports_module/reports_module_setup.h"

#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"

namespace reports {

void setupReportsModule()
{
    getIt().registerLazySingleton<ReportRepository>(
        [] { return std::make_unique<ReportRepository>(ApiClient::shared()); });
    getIt().registerLazySingleton<ReportProvider>(
        [] { return std::make_unique<ReportProvider>(getIt().get<ReportRepository>()); });
}

}   // namespace reports
