/*
 * Places a view either in a full page on the navigator or in a modal dialog, and closes it again
 * without the view knowing which it got. Pages carry a property as their mark, and closeView()
 * climbs the parents until it meets that mark or a dialog. The close button of the title row and
 * the page's back button both go through closeView(), so a holder made here can be closed from any
 * widget inside it.
 */
#include "admin_module/ai_glintfold/view/glintfold_views.h"

#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace aiglintfold::views {

namespace {

// Set on the page's root widget, and read by closeView() to tell a page from an ordinary parent.
constexpr char kPageProperty[] = "glintfoldPage";
constexpr int kPageMargin = 16;
constexpr int kDialogMargin = 20;
constexpr int kWindowClearance = 32;

}   // namespace

bool isNarrow(const QWidget *context)
{
    return Responsive::isMobile(context);
}

QWidget *showAsPage(QWidget *view)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("aiGlintfoldPage"));
    page->setProperty(kPageProperty, true);
    AppStyle::paintWhite(page);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    MobileAppBarOptions bar;
    bar.title = QStringLiteral("AI Glintfold Plan");
    // The bar's callback may run after the view has been deleted, so it holds a guarded pointer
    // and then does nothing.
    const QPointer<QWidget> shown(view);
    bar.onBack = [shown] {
        if (shown)
            closeView(shown);
    };
    column->addWidget(new CustomMobileAppBar(bar, {}, page));

    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(scroll);
    holder->setAutoFillBackground(false);
    auto *inside = new QVBoxLayout(holder);
    inside->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    inside->addWidget(view);
    // Takes up the spare height, so a view shorter than the page stays at the top.
    inside->addStretch(1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    navigatorKey().push(page);
    return page;
}

QDialog *showAsDialog(QWidget *view, QWidget *context, int width, Outside outside)
{
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("aiGlintfoldDialog"));
    dialog->setWindowTitle(l10n::tr("managemenu_item_glintfold"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(kDialogMargin, kDialogMargin, kDialogMargin, kDialogMargin);
    column->addWidget(view);
    // The width asked for includes the margins, and shrinks to leave 32 pixels of the window free,
    // but not below what the view needs. Asking 400 in a window of 390 leaves 358; a view with a
    // minimum of 340 still gets 340 + 40 = 380.
    const int room = window ? window->width() - kWindowClearance : width;
    dialog->setFixedWidth(qMax(view->minimumSizeHint().width() + 2 * kDialogMargin, qMin(width, room)));
    if (outside == Outside::closes) {
        dialogparts::presentDismissible(dialog, window);
    } else {
        // open() returns at once, so the caller gets a live dialog, but closing deletes it. A
        // pointer kept beyond that needs a guard.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setModal(true);
        dialog->open();
    }
    return dialog;
}

void closeView(QWidget *view)
{
    // Starts with the view itself and stops at the nearest page or dialog. If there is neither,
    // nothing happens.
    for (QWidget *holder = view; holder; holder = holder->parentWidget()) {
        if (holder->property(kPageProperty).toBool()) {
            // A page is popped only while it is on top; otherwise the pop would take away a
            // different page.
            if (navigatorKey().current() == holder)
                navigatorKey().pop();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(holder)) {
            dialog->reject();
            return;
        }
    }
}

bool isShown(const QWidget *view)
{
    return view && view->isVisible();
}

// Steps out of a dialog to the window it was opened from, by one level: for a dialog opened from
// another dialog the result is that other dialog. A dialog without a parent is returned itself.
QWidget *hostWindow(const QWidget *view)
{
    if (!view)
        return nullptr;
    QWidget *window = view->window();
    if (qobject_cast<QDialog *>(window) && window->parentWidget())
        return window->parentWidget()->window();
    return window;
}

void addTitleRow(QWidget *view, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    auto *heading = new QLabel(l10n::tr("managemenu_item_glintfold"), view);
    heading->setObjectName(QStringLiteral("aiGlintfoldTitle"));
    AppTextStyles::semiBold(18).applyTo(heading);
    row->addWidget(heading, 1);
    QToolButton *close = dialogparts::circleCloseButton(view);
    // The holder is looked up at the click, so the row can be built before the view is put in a
    // page or dialog. With the view as context, the connection ends when the view is deleted.
    QObject::connect(close, &QToolButton::clicked, view, [view] { closeView(view); });
    row->addWidget(close);
    layout->addLayout(row);
    layout->addWidget(dialogparts::divider(view));
}

}   // namespace aiglintfold::views
