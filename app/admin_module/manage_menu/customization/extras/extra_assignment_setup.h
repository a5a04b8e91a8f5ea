#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace manageitem {

struct ExtraCreators;

// Shows the extra category assignment of one item on top of the navigation
// stack and completes when it is left: the chosen categories after Save,
// none otherwise. With `saveOnAssign` each chosen category is assigned on
// the server at Save and only those it accepted come back (to be merged by
// category id); without it nothing is sent and the whole choice comes back.
QCoro::Task<std::optional<QList<AssignedExtraModel>>> openExtraAssignment(QWidget *parent, qint64 itemId,
                                                                          QString itemName,
                                                                          QList<AssignedExtraModel> current,
                                                                          bool saveOnAssign = true);

// The same with the new-category and new-extra actions of `creators`.
QCoro::Task<std::optional<QList<AssignedExtraModel>>> openExtraAssignment(QWidget *parent, qint64 itemId,
                                                                          QString itemName,
                                                                          QList<AssignedExtraModel> current,
                                                                          bool saveOnAssign, ExtraCreators creators);

}   // namespace manageitem
