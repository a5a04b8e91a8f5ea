#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace manageitem {

// What an assignment screen is opened with. With `saveOnAssign` it stores
// each chosen record on the server and hands back only those accepted;
// without it, it stores nothing and hands back the whole selection.
template<typename Record>
struct AssignmentRequest {
    qint64 itemId = 0;
    QString itemName;
    QList<Record> current;
    bool saveOnAssign = false;
};

// None when the screen was left without a result.
template<typename Record>
using AssignmentPicker =
    std::function<QCoro::Task<std::optional<QList<Record>>>(QWidget *parent, AssignmentRequest<Record> request)>;

// The choice group and extra category assignment screens, lent by the
// module that builds them; the item options row that would open a missing
// one is shown disabled.
struct ItemOptionsHooks {
    AssignmentPicker<AssignedChoiceModel> pickChoices;
    AssignmentPicker<AssignedExtraModel> pickExtras;
};

}   // namespace manageitem
