#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include <QDialog>

#include <QCoro/QCoroTask>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QStackedLayout;

namespace aimenu {

class AIMenuProvider;

// Opens the review of a scanned menu: a service registry entry of the
// module's setup (the review screen); without one, View menu only closes.
class MenuScanReview {
public:
    virtual ~MenuScanReview() = default;
    virtual void open(AiMenuEntryPoint entryPoint) = 0;
};

// Stays up while a menu scan runs, then shows how it ended. It starts
// nothing itself: it follows the shared holder's scan status. Only its own
// buttons close it; a tap outside, Escape and the close button do not.
class UploadProcessDialog : public QDialog {
    Q_OBJECT

public:
    enum class View { loading, success, error };

    UploadProcessDialog(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, QWidget *parent = nullptr);

    // Completes when the dialog is closed; callers start the scan right
    // after and need not wait.
    static QCoro::Task<> show(QWidget *context, AiMenuEntryPoint entryPoint);
    static QCoro::Task<> show(QWidget *context, AIMenuProvider &menu, AiMenuEntryPoint entryPoint);

    View view() const { return m_view; }
    AiMenuEntryPoint entryPoint() const { return m_entryPoint; }

public slots:
    void reject() override;

private:
    void follow();
    void viewMenu();
    void closeFromButton();

    AIMenuProvider &m_menu;
    AiMenuEntryPoint m_entryPoint;
    View m_view = View::loading;
    QStackedLayout *m_views = nullptr;
    class QLabel *m_errorMessage = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QPropertyAnimation *m_fadeIn = nullptr;
    bool m_closing = false;
};

}   // namespace aimenu
