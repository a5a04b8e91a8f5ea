/*
 * Asks whether the unplaced items of one table may be dropped so that another can open.
 * mayOpenTable decides from the cart whether the question is needed and, if so, awaits confirm,
 * which opens the dialog and waits for its finished signal. The constructor builds the warning
 * title, one line per bucket with its item count, and the two buttons, keeping title and lines for
 * the text getters. Nothing is removed from the cart here: the answer only goes back to the
 * caller, who has to act on it.
 */
#include "ordering_module/cart/view/widgets/discard_seat_session_dialog.h"

#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "ordering_module/cart/cart_provider.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// An empty key stands for the whole table, so it gets the full-table text; key 3 gives the seat
// text with "3" filled in.
QString bucketLabel(const SeatSession::Key &seat)
{
    return seat ? l10n::fillTokens(l10n::tr("order_detail_seat_number"), {{"{number}", QString::number(*seat)}})
                : l10n::tr("order_detail_full_table");
}

}   // namespace

DiscardSeatSessionDialog::DiscardSeatSessionDialog(const QString &currentTable, const QString &newTable,
                                                   const Counts &counts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("discardSeatSessionDialog"));
    m_title = l10n::fillTokens(l10n::tr("order_detail_table_has_unplaced_items"), {{"{table}", currentTable}});
    setWindowTitle(m_title);
    auto *column = new QVBoxLayout(this);
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    titleRow->addWidget(icon);
    auto *title = new QLabel(m_title, this);
    title->setProperty("role", "strong");
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    for (const auto &[seat, count] : counts) {
        // Only a count of exactly 1 takes the singular text; 2 takes the plural one.
        const QString items =
            l10n::fillTokens(l10n::tr(count == 1 ? "order_detail_count_item" : "order_detail_count_items"),
                             {{"{count}", QString::number(count)}});
        const QString line = bucketLabel(seat) + QStringLiteral(" · ") + items;
        m_lines << line;
        column->addWidget(new QLabel(line, this));
    }
    auto *note =
        new QLabel(l10n::fillTokens(l10n::tr("order_detail_opening_table_discards"), {{"{table}", newTable}}), this);
    note->setProperty("role", "hint");
    column->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_stay =
        new QPushButton(l10n::fillTokens(l10n::tr("order_detail_stay_on_table"), {{"{table}", currentTable}}), this);
    m_stay->setObjectName(QStringLiteral("stayButton"));
    m_stay->setProperty("variant", "link");
    m_discard = new QPushButton(
        l10n::fillTokens(l10n::tr("order_detail_discard_and_open_table"), {{"{table}", newTable}}), this);
    m_discard->setObjectName(QStringLiteral("discardButton"));
    m_discard->setProperty("variant", "danger");
    buttons->addWidget(m_stay);
    buttons->addWidget(m_discard);
    column->addLayout(buttons);
    // Both buttons end the dialog through QDialog, so finished is emitted with Rejected or
    // Accepted, which is what confirm reads.
    connect(m_stay, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_discard, &QPushButton::clicked, this, &QDialog::accept);
}

// The strings and counts are taken by value because the coroutine goes on after the call that
// started it; references to a caller's temporaries would dangle by then.
QCoro::Task<bool> DiscardSeatSessionDialog::confirm(QWidget *context, QString currentTable, QString newTable,
                                                    Counts counts)
{
    // Deleted only after its answer is read: a dialog gone before the
    // awaited signal is delivered would leave the caller waiting.
    QPointer<DiscardSeatSessionDialog> dialog(new DiscardSeatSessionDialog(currentTable, newTable, counts, context));
    // open() returns at once, so the wait below suspends this coroutine instead of nesting an
    // event loop.
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog is a child of the context widget and may have been deleted along with it, in
    // which case the pointer is null.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

// True means the caller may go ahead. The cart is read only before the wait, so its reference is
// not used once the dialog is up.
QCoro::Task<bool> DiscardSeatSessionDialog::mayOpenTable(QWidget *context, CartProvider &cart, QString tappedTable)
{
    if (!AppPref::getIsSeatWiseOrdering())
        co_return true;
    const QString current = cart.seatTableNo();
    const Counts counts = cart.unplacedSeatCounts();
    // With table 5 open and 5 tapped there is nothing to leave, so no question is asked; with 7
    // tapped it is asked only if some bucket has a count.
    if (current.isEmpty() || current == tappedTable || counts.empty())
        co_return true;
    const bool discard = co_await confirm(context, current, tappedTable, counts);
    co_return discard;
}
