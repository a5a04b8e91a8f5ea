#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace manageitem {

// Shows the choice group assignment of one item on top of the navigation
// stack and completes when it is left: the chosen groups after Save, none
// otherwise. With `saveOnAssign` each chosen group is assigned on the server
// at Save and only those it accepted come back (to be merged by group id);
// without it nothing is sent and the whole choice comes back.
QCoro::Task<std::optional<QList<AssignedChoiceModel>>> openChoiceAssignment(QWidget *parent, qint64 itemId,
                                                                            QString itemName,
                                                                            QList<AssignedChoiceModel> current,
                                                                            bool saveOnAssign = true);

}   // namespace manageitem
