#pragma once

#include "admin_module/reports_module/view/widgets/report_drop_down.h"

namespace reports {

// "select_month" over a drop-down of the twelve month names; shows the
// filter's month and stores a choice through setSelectedMonth.
class MonthsDropDown : public ReportDropDown {
    Q_OBJECT

public:
    explicit MonthsDropDown(ReportFilter &filter, QWidget *parent = nullptr);

private:
    void refresh() override;
    void choose(int index) override;
};

}   // namespace reports
