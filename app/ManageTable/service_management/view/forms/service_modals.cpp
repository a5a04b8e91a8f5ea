#include "ManageTable/service_management/view/forms/service_modals.h"

// Stand-ins until the forms land; they open nothing.
namespace managetable::ServiceModals {

void showSingleAddModal(QWidget *, MainPageProvider &, AddServiceProvider &, QSize, const shop::ServiceModel &) {}
void showBulkAddModal(QWidget *, MainPageProvider &, AddServiceProvider &, QSize, const shop::ServiceModel &) {}
QCoro::Task<> showSingleEditModal(QWidget *, MainPageProvider &, AddServiceProvider &, QSize, shop::ServiceModel)
{
    co_return;
}
QCoro::Task<> showAddModalMobile(QWidget *, MainPageProvider &, AddServiceProvider &, shop::ServiceModel)
{
    co_return;
}
QCoro::Task<> showAddFloorModal(QWidget *, MainPageProvider &, ApiRepository &) { co_return; }
QCoro::Task<> showEditFloorModal(QWidget *, MainPageProvider &, ApiRepository &) { co_return; }

}   // namespace managetable::ServiceModals
