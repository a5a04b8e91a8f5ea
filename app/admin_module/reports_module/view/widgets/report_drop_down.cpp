/*
 * Lays a caption over a combo box and ties the box to the filter in both directions, leaving what
 * is listed and stored to the subclass.
 */
#include "admin_module/reports_module/view/widgets/report_drop_down.h"

#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/view/widgets/report_field_parts.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace reports {

ReportDropDown::ReportDropDown(ReportFilter &filter, const QString &caption, QWidget *parent)
    : QWidget(parent), m_filter(filter), m_box(nullptr)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(fieldparts::caption(caption, this));
    m_box = fieldparts::dropDown(this);
    column->addWidget(m_box);
    // Sent only for a pick by the user, so a refresh() that sets the index in code does not come
    // back as a choice.
    connect(m_box, &QComboBox::activated, this, [this](int index) { choose(index); });
    connect(&m_filter, &ReportFilter::changed, this, [this] { refresh(); });
}

}   // namespace reports
