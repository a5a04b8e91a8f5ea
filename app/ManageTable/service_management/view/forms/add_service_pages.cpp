#include "ManageTable/service_management/view/forms/add_service_pages.h"

namespace managetable {

ServiceSelectionWidget::ServiceSelectionWidget(MainPageProvider &, AddServiceProvider &, QWidget *parent)
    : QWidget(parent)
{
}

TableSelectionWidget::TableSelectionWidget(MainPageProvider &, AddServiceProvider &, QWidget *parent)
    : QWidget(parent)
{
}

}   // namespace managetable
