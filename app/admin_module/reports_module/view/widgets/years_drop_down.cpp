#include "admin_module/reports_module/view/widgets/years_drop_down.h"

#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"
#include "localization/app_localizations.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace reports {

YearsDropDown::YearsDropDown(ReportProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_box(nullptr)
{
    setObjectName(QStringLiteral("yearsDropDown"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(fieldparts::caption(l10n::tr("select_year") + QStringLiteral(" :"), this));
    m_box = fieldparts::dropDown(this);
    column->addWidget(m_box);
    connect(m_box, &QComboBox::activated, this,
            [this](int index) { m_provider.setSelectedYear(m_box->itemData(index).toInt()); });
    connect(&m_provider, &ReportProvider::changed, this, &YearsDropDown::refresh);
    refresh();
}

void YearsDropDown::refresh()
{
    const QSignalBlocker quiet(m_box);
    // The years are worked out at each read: a new year may have begun.
    m_box->clear();
    for (const int year : m_provider.years())
        m_box->addItem(QString::number(year), year);
    m_box->setCurrentIndex(m_box->findData(m_provider.selectedYear()));
}

}   // namespace reports
