/*
 * Offers a button that sends the figures it was built with to the end-of-day printer. A click
 * leads to print, which starts the job and does not wait for it. The printer's changed signal then
 * drives showBusy, which swaps the icon for the spinner and back, and a busy button starts no
 * further print.
 */
#include "end_day_report_module/view/widgets/print_summary_button.h"

#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>

namespace endday {

// The figures are held by value, so what gets printed is fixed when the button is built.
PrintSummaryButton::PrintSummaryButton(bool narrow, QList<EndDayOrderModel> orderSummary,
                                       QList<EndDayPaymentModel> paymentSummary, const EndDayViewServices &services,
                                       QWidget *parent)
    : QWidget(parent), m_orderSummary(std::move(orderSummary)), m_paymentSummary(std::move(paymentSummary)),
      m_services(services)
{
    setObjectName(QStringLiteral("PrintSummaryButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new BusyButton(l10n::tr("end_day_reports_print_summary"), QStringLiteral("primary"), this);
    m_button->setObjectName(QStringLiteral("printSummaryButton"));
    m_icon = chrome::pictureIcon(QStringLiteral("printer"), 20, theme::color(theme::kWhite));
    m_button->setIcon(m_icon);
    m_button->setIconSize(QSize(20, 20));
    m_button->setMinimumHeight(44);
    m_button->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PrintSummaryButton::print);
    if (EndDaySummaryPrinter *printer = m_services.printer) {
        // The button is the connection's context, so the callback ends with it.
        connect(printer, &EndDaySummaryPrinter::changed, m_button,
                [this, printer] { showBusy(printer->isEndDayPrinting()); });
        // A print may already be running when this button appears; no signal would report that.
        showBusy(printer->isEndDayPrinting());
    }
}

void PrintSummaryButton::showBusy(bool busy)
{
    if (busy == m_button->isBusy())
        return;
    // The spinner stands alone in place of the picture and the label.
    m_button->setIcon(busy ? QIcon() : m_icon);
    m_button->setBusy(busy);
}

void PrintSummaryButton::print()
{
    if (!m_services.printer || m_button->isBusy())
        return;
    // Figures that did not load are not printed as the day's.
    if (m_services.provider && !m_services.provider->hasFigures())
        return;
    // The task is dropped on purpose: the job carries on, and its end shows through the changed
    // signal.
    auto printing = m_services.printer->printEndDaySummary(QStringLiteral("0"), m_orderSummary, m_paymentSummary);
    Q_UNUSED(printing);
}

}   // namespace endday
