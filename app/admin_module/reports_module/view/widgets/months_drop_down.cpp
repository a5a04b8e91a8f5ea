#include "admin_module/reports_module/view/widgets/months_drop_down.h"

#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "localization/app_localizations.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace reports {

MonthsDropDown::MonthsDropDown(ReportProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_box(nullptr)
{
    setObjectName(QStringLiteral("monthsDropDown"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(fieldparts::caption(l10n::tr("select_month"), this));
    m_box = fieldparts::dropDown(this);
    m_box->addItems(ReportProvider::monthNames());
    column->addWidget(m_box);
    connect(m_box, &QComboBox::activated, this,
            [this](int index) { m_provider.setSelectedMonth(m_box->itemText(index)); });
    connect(&m_provider, &ReportProvider::changed, this, &MonthsDropDown::refresh);
    refresh();
}

void MonthsDropDown::refresh()
{
    const QSignalBlocker quiet(m_box);
    m_box->setCurrentIndex(m_box->findText(m_provider.selectedMonthName()));
}

}   // namespace reports
