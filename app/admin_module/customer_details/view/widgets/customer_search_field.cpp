/*
 * A fixed-height line edit fills the widget, and each change of its text goes straight to the
 * provider's search.
 */
#include "admin_module/customer_details/view/widgets/customer_search_field.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace customerdetails {

CustomerSearchField::CustomerSearchField(CustomerDetailsProvider &customers, bool mobile, QWidget *parent)
    : QWidget(parent), m_box(new QLineEdit(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_box->setObjectName(QStringLiteral("customerSearchBox"));
    m_box->setPlaceholderText(l10n::tr("customer_management_search_by_name_or_phone_no"));
    m_box->setFixedHeight(50);
    m_box->addAction(QIcon(svgPixmap(QStringLiteral("assets/search.svg"), QSize(20, 20), std::nullopt, 2.0)),
                     QLineEdit::LeadingPosition);
    row->addWidget(m_box);
    // textChanged also fires when code sets the text, so clearing the box from code searches again
    // too.
    connect(m_box, &QLineEdit::textChanged, &customers, &CustomerDetailsProvider::searchCustomers);
    setMobile(mobile);
}

void CustomerSearchField::setMobile(bool mobile)
{
    // setFixedWidth pins both the minimum and the maximum width, so going back to mobile has to
    // release both before the layout can stretch the box.
    if (mobile) {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        setFixedWidth(300);
    }
}

}   // namespace customerdetails
