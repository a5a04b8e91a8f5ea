#pragma once

#include "admin_module/reports_module/view/widgets/report_drop_down.h"

namespace reports {

// "select_year" over a drop-down of the filter's five years, newest
// first; stores a choice through setSelectedYear.
class YearsDropDown : public ReportDropDown {
    Q_OBJECT

public:
    explicit YearsDropDown(ReportFilter &filter, QWidget *parent = nullptr);

private:
    void refresh() override;
    void choose(int index) override;
};

}   // namespace reports
