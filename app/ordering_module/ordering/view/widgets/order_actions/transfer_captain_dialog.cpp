/*
 * Lets the user move an active order to another waiter and shows the progress in the list itself.
 * The static show() reads the waiters from the local store and opens the dialog, whose constructor
 * builds one row per waiter. A tap on a row runs transferTo(), which records the running transfer
 * in m_transferring, awaits the provider and then closes the dialog or makes the rows usable
 * again. updateRows() derives the look of the rows and buttons from m_transferring and the order's
 * captain, so it has to run after each change of that state. m_rows and m_captains share their
 * indexes.
 */
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace ordering {

QList<shop::OfflineUserModel> storedCaptains(localdb::LocalStore &store)
{
    const auto box = store.box<shop::OfflineUserModel>(QString::fromLatin1(shop::kUserBox));
    QList<shop::OfflineUserModel> captains;
    // With no open box the result is an empty list, which the dialog shows as its "no captains"
    // text and not as an error.
    if (!box.isOpen())
        return captains;
    for (const shop::OfflineUserModel &user : box.values())
        if (user.isCaptain())
            captains.append(user);
    return captains;
}

namespace {

// Limits the dialog's width and also sets the room for a name: 420 - 150 leaves 270 pixels before
// it is elided.
constexpr int kMaxWidth = 420;

// The end of a captain's row: chevron, "current" chip or spinner.
enum RowEnd { ChevronEnd, CurrentEnd, SpinnerEnd };

// Builds the three possible row ends at once and stacks them; updateRows() later finds the stack
// by its object name and switches the page, so a row is never rebuilt.
QPushButton *captainRow(const QString &name, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("captainRow"));
    row->setFlat(true);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could then
    // press a row and start a transfer.
    row->setAutoDefault(false);
    row->setMinimumHeight(48);
    row->setProperty("variant", "listRow");
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 6, 16, 6);
    auto *icon = new QLabel(row);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/person_icon.svg"), QSize(20, 20), theme::color(theme::kGrey500)));
    layout->addWidget(icon);
    auto *label = new QLabel(row);
    label->setObjectName(QStringLiteral("captainName"));
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, kMaxWidth - 150));
    label->setToolTip(name);
    layout->addWidget(label, 1);

    // The pages must be added in the order of RowEnd, whose values serve as page indexes: chevron
    // 0, chip 1, spinner 2.
    auto *end = new QStackedWidget(row);
    end->setObjectName(QStringLiteral("captainRowEnd"));
    auto *chevron = new QLabel(QStringLiteral("\u203a"), end);
    chevron->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chevron->setProperty("role", "chevron");
    end->addWidget(chevron);
    auto *chipHolder = new QWidget(end);
    auto *chipRow = new QHBoxLayout(chipHolder);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addStretch(1);
    auto *chip = new QLabel(l10n::tr("current"), chipHolder);
    chip->setObjectName(QStringLiteral("currentChip"));
    chipRow->addWidget(chip);
    end->addWidget(chipHolder);
    auto *spinnerHolder = new QWidget(end);
    auto *spinnerRow = new QHBoxLayout(spinnerHolder);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addStretch(1);
    spinnerRow->addWidget(new ProgressSpinner(18, theme::color(theme::kBrandTeal), spinnerHolder));
    end->addWidget(spinnerHolder);
    // A fixed width gives the name the same room in each row, whichever page is shown.
    end->setFixedWidth(90);
    layout->addWidget(end);
    // Lets mouse events over the icon, name and end reach the button. It has to come after the
    // children are built, since findChildren() finds just those that exist by then.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

}   // namespace

// The order and the waiters are held by value, so the list stays as it was on opening; the
// provider is held by reference and must outlive the dialog.
TransferCaptainDialog::TransferCaptainDialog(ActiveOrderProvider &orders, orders::ActiveOrderModel order,
                                             QList<shop::OfflineUserModel> captains, QWidget *parent)
    : QDialog(parent), m_orders(orders), m_order(std::move(order)), m_captains(std::move(captains))
{
    setObjectName(QStringLiteral("transferCaptainDialog"));
    setWindowTitle(l10n::tr("local_server_transfer_to_captain"));
    setMaximumWidth(kMaxWidth);
    setMinimumWidth(320);
    // The height limit is 70% of the parent's window, or of the primary screen without a parent,
    // or of 800 pixels without a screen; the last case gives 560.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int windowHeight =
        parent && parent->window() ? parent->window()->height() : (screen ? screen->availableGeometry().height() : 800);
    setMaximumHeight(int(windowHeight * 0.7));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 8);
    auto *title = new QLabel(windowTitle(), this);
    AppTextStyles::semiBold(17).applyTo(title);
    header->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("captainClose"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    m_close = close;
    header->addWidget(close);
    layout->addLayout(header);
    layout->addWidget(dialogparts::divider(this));

    if (m_captains.isEmpty()) {
        auto *empty = new QLabel(l10n::tr("local_server_no_captains"), this);
        empty->setObjectName(QStringLiteral("noCaptains"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(80);
        layout->addWidget(empty);
    } else {
        auto *list = new QWidget(this);
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Rows are appended in the order of m_captains, which lets updateRows() pair the two lists
        // by index.
        for (int i = 0; i < m_captains.size(); ++i) {
            if (i > 0)
                column->addWidget(dialogparts::divider(list));
            const shop::OfflineUserModel captain = m_captains.at(i);
            QPushButton *row = captainRow(captain.userName, list);
            // The checked state marks the current captain. A click toggles it first, and the
            // updateRows() call in transferTo() sets it back.
            row->setCheckable(true);
            row->setAccessibleName(captain.userName);
            // The id is captured by value because the loop's captain is gone when the click comes.
            // The returned task is dropped: a QCoro task starts when called and goes on without
            // its handle.
            connect(row, &QPushButton::clicked, this, [this, id = captain.id] { transferTo(id); });
            m_rows.append(row);
            column->addWidget(row);
        }
        // The list takes what it needs and scrolls beyond the height limit.
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        // The 140 pixels are kept for the header and footer. Under a limit of 560 a list 200 high
        // gets its full 200, while one 500 high gets 420 and scrolls.
        scroll->setMinimumHeight(std::min(list->sizeHint().height(), maximumHeight() - 140));
        layout->addWidget(scroll, 1);
    }

    layout->addWidget(dialogparts::divider(this));
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setObjectName(QStringLiteral("captainCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cancel = cancel;
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(16, 10, 16, 0);
    foot->addWidget(cancel);
    layout->addLayout(foot);
    // Comes last because it uses m_close and m_cancel as well as the finished rows.
    updateRows();
}

// The order keeps its captain's id as text, so the number is converted first: id 7 matches "7".
// m_order is not changed here, so the same row stays current after a failed transfer.
bool TransferCaptainDialog::isCurrent(const shop::OfflineUserModel &captain) const
{
    return QString::number(captain.id) == m_order.captainUserId;
}

void TransferCaptainDialog::updateRows()
{
    const bool running = m_transferring.has_value();
    for (int i = 0; i < m_rows.size(); ++i) {
        QAbstractButton *row = m_rows.at(i);
        const shop::OfflineUserModel &captain = m_captains.at(i);
        const bool current = isCurrent(captain);
        // An empty optional equals no number, so no row spins while nothing runs, not even one
        // with id 0.
        const bool toThis = m_transferring == captain.id;
        row->setChecked(current);
        // The current captain's row is no button for assistive technologies.
        row->setAccessibleDescription(current ? l10n::tr("current") : QString());
        // During a transfer the rows are disabled together, which keeps a second one from being
        // started by a tap.
        row->setEnabled(!current && !running);
        if (auto *end = row->findChild<QStackedWidget *>(QStringLiteral("captainRowEnd")))
            end->setCurrentIndex(toThis ? SpinnerEnd : current ? CurrentEnd : ChevronEnd);
    }
    m_close->setEnabled(!running);
    m_cancel->setEnabled(!running);
}

QCoro::Task<bool> TransferCaptainDialog::transferTo(int captainId)
{
    // These two checks come before any state changes, so a refused call leaves the dialog as it
    // was. An id that is not in the list is refused too.
    if (m_transferring)
        co_return false;
    const auto found = std::find_if(m_captains.cbegin(), m_captains.cend(),
                                    [captainId](const shop::OfflineUserModel &c) { return c.id == captainId; });
    if (found == m_captains.cend() || isCurrent(*found))
        co_return false;
    // Copied into the coroutine, since `found` points into m_captains and the toast needs the name
    // even if the dialog is gone by then.
    const QString name = found->userName;
    // Set before the first wait, so a second call made meanwhile returns at the check above.
    m_transferring = captainId;
    updateRows();
    // The popup can close and be deleted while the transfer runs. After the wait, members are
    // reached through this pointer and never through `this`.
    QPointer<TransferCaptainDialog> self(this);
    bool moved = false;
    // A failure of the awaited task is rethrown at the co_await; catching it here leaves `moved`
    // false and leads to the reset below.
    try {
        co_await m_orders.transferOrderToCaptain(m_order, name, QString::number(captainId));
        moved = true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error in transferOrderToCaptain: " + QString::fromLocal8Bit(e.what());
    }
    if (!moved) {
        // The rows are usable again; the store showed nothing, nor does the dialog.
        if (self) {
            self->m_transferring.reset();
            self->updateRows();
        }
        co_return false;
    }
    // The order has moved even if the dialog was closed meanwhile, so the toast appears in both
    // cases.
    if (self)
        self->accept();
    CustomToast::showCustomToast(l10n::LocalServerKeys().localServerTransferredTo(name));
    co_return true;
}

void TransferCaptainDialog::show(QWidget *context, ActiveOrderProvider &orders, const orders::ActiveOrderModel &order)
{
    // The waiters are read anew on each opening. Without a context the dialog has no parent and
    // sizes itself by the primary screen.
    auto *dialog = new TransferCaptainDialog(orders, order, storedCaptains(getIt().get<localdb::LocalStore>()),
                                             context ? context->window() : nullptr);
    // A popup closes on a tap outside it.
    dialog->setWindowFlags(Qt::Popup);
    // Nothing keeps the pointer, so the dialog frees itself once it closes, whether by accept,
    // reject or a tap outside.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once; the caller does not wait for the choice.
    dialog->open();
}

}   // namespace ordering
