#pragma once

#include <QCoro/QCoroTask>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace reports {

// The one export button of a report screen: "Export" on the accent colour;
// a tap opens a menu of "Excel (.xlsx)" and "PDF (.pdf)", and a choice
// starts the screen's spreadsheet or PDF export without waiting for it.
// Closing the menu otherwise starts nothing. The button has no busy state:
// the export service's loader covers the screen while rows are gathered.
class ExportReportButton : public QPushButton {
    Q_OBJECT

public:
    using Action = std::function<QCoro::Task<>()>;
    // Fills its line when given as the minimum width.
    static constexpr int kFillLine = QWIDGETSIZE_MAX;

    ExportReportButton(Action onExcel, Action onPdf, int minimumWidth = 0, QWidget *parent = nullptr);

    // Opens the menu under the button (what a tap does) and gives it.
    QMenu *openMenu();
    // The open menu; null while none is shown.
    QMenu *menu() const { return m_menu; }

private:
    void run(const Action &action);

    Action m_onExcel;
    Action m_onPdf;
    QPointer<QMenu> m_menu;
};

}   // namespace reports
