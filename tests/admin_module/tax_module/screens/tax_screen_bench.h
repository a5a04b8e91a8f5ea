#pragma once

// The bench of the tax screen tests: the program's looks, prefs for outlet
// 1001, a client that reaches nothing, and a window whose stack the
// navigator and the toasts use.
#include "admin_module/manage_menu/menu_screen_support.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace taxtest {

inline const QSize kWide(1280, 800);
inline const QSize kPhone(400, 800);

// Saved only when TABLORIX_SCREENSHOT_PREFIX is set, the layouts settled first.
inline void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, QStringLiteral("tax-") + name, {.window = true, .settleRounds = 3});
}

class ScreenTestCase : public QObject {
protected:
    // False when the texts do not load or the window is never shown.
    bool openBench(QSize size)
    {
        if (!menutest::loadLooks())
            return false;
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_client = std::make_unique<ApiClient>(ApiSettings{});
        auto *column = new QVBoxLayout(&m_window);
        column->setContentsMargins(0, 0, 0, 0);
        m_host = new QStackedWidget(&m_window);
        column->addWidget(m_host);
        navigatorKey().attach(m_host);
        m_window.resize(size);
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return false;
        CustomToast::setHost(&m_window);
        return true;
    }

    // Every dialog and pushed screen gone, and their deletions done.
    void closeScreens()
    {
        // A notice over a form goes with the form.
        QList<QPointer<QDialog>> dialogs;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialogs.append(dialog);
        for (const QPointer<QDialog> &dialog : dialogs)
            delete dialog.data();
        navigatorKey().pushAndRemoveAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    QStackedWidget *m_host = nullptr;
    std::unique_ptr<ApiClient> m_client;
};

}   // namespace taxtest
