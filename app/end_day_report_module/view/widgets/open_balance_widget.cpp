/*
 * Shows the stored opening balance in a one-row panel and keeps it in step with the preferences.
 * The change button opens the update dialog, which reports nothing back to this widget. Instead
 * the provider's changed signal leads to refresh, which reads the preference again and rewrites
 * the label only when the number differs from m_shown.
 */
#include "end_day_report_module/view/widgets/open_balance_widget.h"

#include "core/prefs/app_pref.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "end_day_report_module/view/widgets/open_balance_dialog.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace endday {

OpenBalanceWidget::OpenBalanceWidget(bool narrow, const EndDayViewServices &services, QWidget *parent)
    : QFrame(parent), m_services(services)
{
    setObjectName(QStringLiteral("OpenBalanceWidget"));
    setProperty("role", "panel");
    // On wide screens the size hint is the upper limit, so the panel stays as narrow as its
    // content.
    setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(6);
    row->addWidget(tealLabel(l10n::tr("end_day_reports_opening_balance") + QStringLiteral(" : "), true, this));
    m_amount = boldLabel(QString(), this);
    m_amount->setObjectName(QStringLiteral("openingBalanceAmount"));
    row->addWidget(m_amount);
    row->addStretch(1);
    m_change = new QPushButton(l10n::tr("end_day_reports_change"), this);
    m_change->setObjectName(QStringLiteral("changeOpeningBalanceButton"));
    m_change->setProperty("variant", "outlined");
    m_change->setCursor(Qt::PointingHandCursor);
    m_change->setAutoDefault(false);
    // The shop is checked at each click, not once when the panel is built.
    connect(m_change, &QPushButton::clicked, this, [this] {
        if (EndDayReportProvider::hasShop())
            OpenBalanceDialog::openUpdate(this, m_services);
    });
    row->addWidget(m_change);

    // Remembers the number behind the first text, so a changed signal that leaves the balance
    // alone does not touch the label.
    m_shown = amountOf(AppPref::getOpenBalance());
    m_amount->setText(OpenBalanceDialog::storedBalanceText());
    if (m_services.provider)
        connect(m_services.provider, &EndDayReportProvider::changed, this, &OpenBalanceWidget::refresh);
}

void OpenBalanceWidget::refresh()
{
    // A correction shows once it has been stored.
    const double stored = amountOf(AppPref::getOpenBalance());
    // Exact comparison is enough here, as both numbers come from the same conversion of the stored
    // text.
    if (stored == m_shown)
        return;
    m_shown = stored;
    m_amount->setText(OpenBalanceDialog::storedBalanceText());
}

}   // namespace endday
