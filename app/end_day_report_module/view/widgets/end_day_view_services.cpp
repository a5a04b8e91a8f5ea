/*
 * Looks up the provider and the printer in the registry and hands both to the end-of-day views as
 * one value.
 */
#include "end_day_report_module/view/widgets/end_day_view_services.h"

#include "core/di/service_registry.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/print/end_day_summary_printer.h"

namespace endday {

EndDayViewServices EndDayViewServices::fromRegistry()
{
    return {getIt().find<EndDayReportProvider>(), getIt().find<EndDaySummaryPrinter>()};
}

}   // namespace endday
