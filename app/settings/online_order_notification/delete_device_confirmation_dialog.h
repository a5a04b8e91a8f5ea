#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace settings {

// The yes/no and warning dialogs of the notification devices, also used by
// the checkout's credit-account refusals. Each is modal over `context`'s
// window and completes when it closes; dismissing one counts as no.
class DeleteDeviceConfirmationDialog {
public:
    static QCoro::Task<bool> showConfirmationDialog(QWidget *context, QString iconPath, QString title, QString message,
                                                    QString cancelLabel,
                                                    std::optional<QColor> confirmButtonColor = std::nullopt);
    static QCoro::Task<bool> showDeleteConfirmationDialog(QWidget *context, QString deviceName);
    static QCoro::Task<bool> showDeviceOnlineConfirmationDialog(QWidget *context);
    // One red "ok" button; always false.
    static QCoro::Task<bool> showWarningDialog(QWidget *context, QString iconPath, QString message, QString title);
};

}   // namespace settings
