#pragma once

#include "admin_module/reports_module/view/widgets/report_filter_item.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QHBoxLayout;

namespace reports {

class FilterButtonWidget;

// The period chips of a report, 10 pixels apart, wrapping onto more lines
// where the window is too narrow for one. A chip is selected when its
// value is the selected text; a tap (the selected chip's too) calls
// `onSelected` with the chip's value and changes nothing here: the screen
// calls prepareFilterChange and passes the new text back through
// setSelected(). The trailing control (the export button) ends the line on
// wider windows only; on phones it is hidden and the screen shows its own.
class ReportFilterRow : public QScrollArea {
    Q_OBJECT

public:
    ReportFilterRow(QList<ReportFilterItem> items, const QString &selected, std::function<void(QString)> onSelected,
                    QWidget *trailing = nullptr, QWidget *parent = nullptr);

    void setSelected(const QString &value);

    QList<FilterButtonWidget *> chips() const { return m_chips; }
    QWidget *trailing() const { return m_trailing; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitToWindow();
    void fitHeight();

    QList<ReportFilterItem> m_items;
    QList<FilterButtonWidget *> m_chips;
    QPointer<QWidget> m_trailing;
};

}   // namespace reports
