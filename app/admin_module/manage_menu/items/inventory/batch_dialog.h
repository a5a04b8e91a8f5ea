#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class QWidget;

namespace manageitem {

class ItemInventoryController;

// Opens the batch dialog of `stock` over `parent` and waits; saved batches
// go to the stock record, a cancelled dialog changes nothing.
QCoro::Task<> showBatchExpiryDialog(QWidget *parent, bool requireExpiry, QPointer<ItemInventoryController> stock,
                                    QString title);

}   // namespace manageitem
