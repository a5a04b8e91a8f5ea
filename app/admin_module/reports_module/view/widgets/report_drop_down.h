#pragma once

#include <QWidget>

class QComboBox;

namespace reports {

class ReportProvider;

// A captioned drop-down of the filter panel that shows the provider's
// choice: `refresh()` runs on each change of the provider, `choose()` stores
// what the user picked.
class ReportDropDown : public QWidget {
    Q_OBJECT

public:
    QComboBox *box() const { return m_box; }

protected:
    ReportDropDown(ReportProvider &provider, const QString &caption, QWidget *parent);

    ReportProvider &provider() const { return m_provider; }

    // A subclass also refreshes at the end of its own constructor: the base
    // one cannot reach it yet.
    virtual void refresh() = 0;
    virtual void choose(int index) = 0;

private:
    ReportProvider &m_provider;
    QComboBox *m_box;
};

}   // namespace reports
