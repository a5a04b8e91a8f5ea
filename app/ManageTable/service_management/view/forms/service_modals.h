#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QSize>

class QWidget;

namespace managetable {

class AddServiceProvider;
class ApiRepository;
class MainPageProvider;

// The dialogs of the table editor: the add and edit table forms around the
// service at hand, and adding, renaming and deleting floors. They send
// nothing themselves but the floor deletion; the state holders do the rest.
namespace ServiceModals {

// Return at once; the floating dialog stays open over the editor.
void showSingleAddModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState, QSize screenSize,
                        const shop::ServiceModel &service);
void showBulkAddModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState, QSize screenSize,
                      const shop::ServiceModel &service);
// Complete when the dialog closes.
QCoro::Task<> showSingleEditModal(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState,
                                  QSize screenSize, shop::ServiceModel service);
QCoro::Task<> showAddModalMobile(QWidget *context, MainPageProvider &editor, AddServiceProvider &addState,
                                 shop::ServiceModel service);
QCoro::Task<> showAddFloorModal(QWidget *context, MainPageProvider &editor, ApiRepository &api);
QCoro::Task<> showEditFloorModal(QWidget *context, MainPageProvider &editor, ApiRepository &api);

}   // namespace ServiceModals

}   // namespace managetable
