#include "ordering_module/menu/view/screens/menu_page.h"

#include "core/di/service_registry.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"

#include <QDialog>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace menu {

QWidget *menuPageAppBar(const QString &title, bool narrow, std::function<void()> onBack, QWidget *page)
{
    if (narrow) {
        MobileAppBarOptions bar;
        bar.title = title;
        bar.onBack = std::move(onBack);
        return new CustomMobileAppBar(std::move(bar), {}, page);
    }
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, page);
}

void closeMenuPage(QWidget *page)
{
    Navigator &navigator = navigatorKey();
    if (navigator.contains(page)) {
        navigator.popUntil(page);
        navigator.pop();
    } else {
        page->close();
    }
}

namespace {

// The layer under a dismissible dialog: a tap on it closes the dialog.
class DismissLayer : public QWidget {
public:
    DismissLayer(QDialog *dialog, QWidget *window) : QWidget(window), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dismissLayer"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#dismissLayer{background:rgba(0,0,0,90);}"));
        setGeometry(window->rect());
        window->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (m_dialog)
            m_dialog->reject();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parentWidget())
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

} // namespace

QWidget *presentDismissible(QDialog *dialog, QWidget *host)
{
    QWidget *window = host ? host->window() : nullptr;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (!window) {
        dialog->setModal(true);
        dialog->open();
        return nullptr;
    }
    // Not modal: a modal dialog would keep the taps from reaching the layer.
    auto *layer = new DismissLayer(dialog, window);
    layer->show();
    layer->raise();
    QObject::connect(dialog, &QDialog::finished, layer, &QObject::deleteLater);
    QObject::connect(dialog, &QObject::destroyed, layer, &QObject::deleteLater);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    return layer;
}

void paintWhite(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
}

} // namespace menu
