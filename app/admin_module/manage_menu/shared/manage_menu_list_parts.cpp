/*
 * Builds the widgets and runs the two flows that list screens share. The builders return parts for
 * the caller to place, openOnFirstShow defers a screen's first load to the event loop, and
 * confirmDeleteOf is a coroutine that waits for the dialog's answer. The opened flag and the page
 * stack stay with the caller, reached by reference.
 */
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace managemenu {

SearchAndAdd searchAndAddRow(const QString &placeholder, const QString &addText, const QIcon &addIcon, QWidget *owner)
{
    SearchAndAdd parts;
    parts.row = new QHBoxLayout;
    parts.row->setSpacing(10);
    // Its clear control empties the box, which filters again through the watch.
    parts.search = new ManageMenuSearchField(placeholder, {}, owner);
    parts.row->addWidget(parts.search, 1);
    ManageMenuButton::Look look;
    look.height = theme::kSearchFieldHeight;
    parts.add = new ManageMenuButton(addText, addIcon, look, owner);
    parts.row->addWidget(parts.add);
    parts.row->addStretch(0);
    return parts;
}

QLabel *emptyListLabel(const QString &text, int pointSize, bool wrap, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    AppTextStyles::body(pointSize, theme::color(theme::kGrey500)).applyTo(label);
    return label;
}

QHBoxLayout *listRow(QWidget *body, QWidget *empty, QWidget *table, QStackedLayout *&listPages)
{
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    listPages = new QStackedLayout;
    // The adding order sets the page numbers: the empty text is 0 and shows first, the table is 1.
    listPages->addWidget(empty);
    listPages->addWidget(table);
    row->addLayout(listPages, 1);
    return row;
}

void openOnFirstShow(bool &opened, QWidget *screen, QLineEdit *search, std::function<void()> open)
{
    if (opened)
        return;
    // Set now, not in the timer's call, so a second show before the event loop turns cannot queue
    // another open.
    opened = true;
    // With `screen` as context the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, screen, [search, open = std::move(open)] {
        {
            const QSignalBlocker quiet(search);
            search->clear();
        }
        open();
    });
}

QString deleteTitle(const char *kindKey)
{
    return l10n::tr("managemenu_delete") + QLatin1Char(' ') + l10n::tr(kindKey);
}

// The arguments come by value because the coroutine outlives the call that started it. `screen`
// must be alive at the start, as its window is used before the first wait.
QCoro::Task<bool> confirmDeleteOf(QPointer<QWidget> screen, QString title, QString name, QString confirmText)
{
    const QString message =
        l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QStringLiteral(" '") + name + QStringLiteral("'?");
    auto *dialog = new DeleteConfirmDialog(title, message, confirmText, screen->window());
    QWidget *host = screen;
    auto asking = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    const int answer = co_await std::move(asking);
    // The QPointer turns null if the screen went away during the wait, so even an accepted answer
    // then yields false.
    co_return answer == QDialog::Accepted &&screen;
}

}   // namespace managemenu
