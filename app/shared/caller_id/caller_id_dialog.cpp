/*
 * Builds the window for one incoming call and turns its outcome into the dialog's result: Take
 * Order ends in accept(), while Later and a press on the screen behind end in reject(). The
 * constructor lays out the caller's details once and nothing updates them afterwards. While shown,
 * the dialog also filters the whole application's events to notice presses outside itself. With
 * several popups under one parent, isTopmostPopup() decides which of them answers.
 */
#include "shared/caller_id/caller_id_dialog.h"

#include "core/caller_id/caller_id_ports.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kDialogWidth = 380;
constexpr int kIconSize = 20;
constexpr int kTitleIconSize = 28;

QLabel *iconLabel(const QString &asset, int size, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(svgPixmap(asset, QSize(size, size), theme::color(theme::kBrandTeal)));
    icon->setFixedSize(size, size);
    return icon;
}

// One detail line: an icon and its text. Gives the text's label.
QLabel *addDetail(QVBoxLayout *layout, const QString &asset, const QString &text, const QString &name, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(iconLabel(asset, kIconSize, parent), 0, Qt::AlignTop);
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppTextStyles::body(14).applyTo(label);
    row->addWidget(label, 1);
    layout->addLayout(row);
    return label;
}

}   // namespace

// The order sink is kept as a bare pointer and not owned, so it has to outlive the popup or be
// null.
CallerIdDialog::CallerIdDialog(CallerIdCall call, std::optional<shop::OfflineCustomerDataModel> customer,
                               CallerOrderSink *orderSink, QWidget *parent)
    : QDialog(parent), m_call(std::move(call)), m_customer(std::move(customer)), m_orderSink(orderSink)
{
    setObjectName(QStringLiteral("callerIdDialog"));
    setWindowTitle(l10n::tr("incoming_call"));
    setFixedWidth(kDialogWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(iconLabel(QStringLiteral("assets/caller_id/phone_in_talk.svg"), kTitleIconSize, this));
    auto *title = new QLabel(l10n::tr("incoming_call"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    m_name = new QLabel(m_customer ? m_customer->name : l10n::tr("unknown_caller"), this);
    m_name->setObjectName(QStringLiteral("callerName"));
    m_name->setWordWrap(true);
    AppTextStyles::semiBold(22, theme::color(theme::kTextPrimary)).applyTo(m_name);
    layout->addWidget(m_name);

    // A known caller is shown with the phone as it was saved; an unknown one
    // exactly as announced.
    m_number = addDetail(layout, QStringLiteral("assets/caller_id/phone.svg"),
                         m_customer ? m_customer->phoneNumber : m_call.number, QStringLiteral("callerNumber"), this);
    if (m_customer && !m_customer->emailId.isEmpty())
        m_email = addDetail(layout, QStringLiteral("assets/caller_id/email.svg"), m_customer->emailId,
                            QStringLiteral("callerEmail"), this);
    if (m_customer && !m_customer->address.isEmpty())
        m_address = addDetail(layout, QStringLiteral("assets/caller_id/location.svg"), m_customer->address,
                              QStringLiteral("callerAddress"), this);

    layout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_later = new QPushButton(l10n::tr("later"), this);
    m_later->setObjectName(QStringLiteral("laterButton"));
    m_later->setFlat(true);
    // Push buttons in a QDialog are auto-default, so Enter would click one. With this off on both
    // buttons, a stray Enter neither dismisses the call nor takes the order.
    m_later->setAutoDefault(false);
    m_later->setProperty("variant", "plainLink");
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_later);
    m_takeOrder = new QPushButton(l10n::tr("take_order"), this);
    m_takeOrder->setObjectName(QStringLiteral("takeOrderButton"));
    m_takeOrder->setProperty("variant", "primary");
    m_takeOrder->setFixedHeight(theme::kFullWidthButtonHeight);
    m_takeOrder->setAutoDefault(false);
    connect(m_takeOrder, &QPushButton::clicked, this, &CallerIdDialog::takeOrder);
    buttons->addWidget(m_takeOrder, 1);
    layout->addLayout(buttons);
}

void CallerIdDialog::takeOrder()
{
    // Qt does not support exceptions leaving a slot, so a failing sink is logged here and the
    // popup still closes with accept(). The sink runs before that, while the popup is still open.
    try {
        if (m_orderSink)
            m_orderSink->takeOrderFor(m_call, m_customer);
    } catch (const std::exception &error) {
        qWarning().noquote() << "caller id: taking the order failed:" << error.what();
    }
    accept();
}

void CallerIdDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Presses beside the popup are not delivered to it, hence a filter on qApp. It is tied to
    // visibility, so a closed popup still waiting for deletion swallows nothing.
    qApp->installEventFilter(this);
}

void CallerIdDialog::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool CallerIdDialog::isTopmostPopup() const
{
    QWidget *owner = parentWidget();
    if (!owner)
        return true;
    // Children are listed in the order they were added, so the reverse walk meets the newest popup
    // first and skips closed ones not yet deleted. With A, B and C opened in turn and C closed, B
    // is the topmost.
    const QList<CallerIdDialog *> popups = owner->findChildren<CallerIdDialog *>(Qt::FindDirectChildrenOnly);
    for (auto it = popups.crbegin(); it != popups.crend(); ++it) {
        if ((*it)->isVisible())
            return *it == this;
    }
    return false;
}

// The screen under the popup acts as a barrier: a press on it closes the
// topmost popup and goes no further.
bool CallerIdDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The widget test has to come before the cast, since an application filter is also handed
    // events of objects that are not widgets.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && parentWidget()) {
        auto *widget = static_cast<QWidget *>(watched);
        // A dialog is a window of its own, so presses on its labels and buttons have a different
        // window() and pass through.
        if (widget->window() == parentWidget()->window() && isTopmostPopup()) {
            reject();
            // Stopping the event keeps it from the widget below and from the filters of older
            // popups: with two open, one press closes one.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
