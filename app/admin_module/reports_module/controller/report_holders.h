#pragma once

#include "admin_module/reports_module/controller/customer_order_search.h"
#include "admin_module/reports_module/controller/fiscal_reports.h"
#include "admin_module/reports_module/controller/order_item_detail.h"
#include "admin_module/reports_module/controller/report_export.h"
#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/controller/report_states.h"

namespace reports {

// The report state holders a report screen is given, one reference each;
// the module's setup registers every one in getIt. Owns nothing and does
// nothing itself.
struct ReportHolders {
    ReportFilter &filter;
    ReportStates &reports;
    CustomerOrderSearch &search;
    FiscalReports &fiscal;
    OrderItemDetail &orderItems;
    ReportExport &exports;
};

}   // namespace reports
