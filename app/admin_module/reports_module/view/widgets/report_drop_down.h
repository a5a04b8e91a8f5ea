#pragma once

#include <QWidget>

class QComboBox;

namespace reports {

class ReportFilter;

// A captioned drop-down of the filter panel that shows the filter's
// choice: `refresh()` runs on each change of the filter, `choose()` stores
// what the user picked.
class ReportDropDown : public QWidget {
    Q_OBJECT

public:
    QComboBox *box() const { return m_box; }

protected:
    ReportDropDown(ReportFilter &filter, const QString &caption, QWidget *parent);

    ReportFilter &filter() const { return m_filter; }

    // A subclass also refreshes at the end of its own constructor: the base
    // one cannot reach it yet.
    virtual void refresh() = 0;
    virtual void choose(int index) = 0;

private:
    ReportFilter &m_filter;
    QComboBox *m_box;
};

}   // namespace reports
