#pragma once

#include <QWidget>

class QComboBox;

namespace reports {

class ReportProvider;

// "select_month" over a drop-down of the twelve month names; shows the
// provider's month and stores a choice through setSelectedMonth.
class MonthsDropDown : public QWidget {
    Q_OBJECT

public:
    explicit MonthsDropDown(ReportProvider &provider, QWidget *parent = nullptr);

    QComboBox *box() const { return m_box; }

private:
    void refresh();

    ReportProvider &m_provider;
    QComboBox *m_box;
};

}   // namespace reports
