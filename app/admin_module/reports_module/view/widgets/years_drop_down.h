#pragma once

#include <QWidget>

class QComboBox;

namespace reports {

class ReportProvider;

// "select_year" over a drop-down of the provider's five years, newest
// first; stores a choice through setSelectedYear.
class YearsDropDown : public QWidget {
    Q_OBJECT

public:
    explicit YearsDropDown(ReportProvider &provider, QWidget *parent = nullptr);

    QComboBox *box() const { return m_box; }

private:
    void refresh();

    ReportProvider &m_provider;
    QComboBox *m_box;
};

}   // namespace reports
