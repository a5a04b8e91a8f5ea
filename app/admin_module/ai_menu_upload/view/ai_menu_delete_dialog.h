#pragma once

#include "admin_module/manage_menu/shared/manage_menu_controls.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace aimenu {

// The review's question before a category or an item goes: cancel closes it
// with false, delete runs the action and then closes it with true. A tap
// outside closes it without deleting.
class AiMenuDeleteDialog : public managemenu::DeleteConfirmDialog {
    Q_OBJECT

public:
    AiMenuDeleteDialog(const QString &title, const QString &message, std::function<void()> onDelete,
                       QWidget *parent = nullptr);

    // Opens the dialog over `host`'s window; true when it deleted.
    static QCoro::Task<bool> ask(QWidget *host, QString title, QString message, std::function<void()> onDelete);

public slots:
    void accept() override;

private:
    std::function<void()> m_onDelete;
};

}   // namespace aimenu
