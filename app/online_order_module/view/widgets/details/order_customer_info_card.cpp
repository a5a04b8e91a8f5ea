/*
 * Builds a card about one order, from top to bottom, once and from its own copy of the order.
 * Nothing here refreshes it, so a changed order needs a new card. Optional rows are decided during
 * construction by the order's fields, and the courier block by the booking the details rules
 * derive. The buttons for calling, tracking and cancelling work out their number or booking again
 * from the copied order when pressed, and leave the checks on numbers and links to those rules.
 */
#include "online_order_module/view/widgets/details/order_customer_info_card.h"

#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/details/order_details_rules.h"
#include "online_order_module/view/widgets/dialogs/order_action_dialogs.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace onlineorder {

namespace {

constexpr int kInfoPictureSize = 18;

// The fixed size keeps the picture's place even if the pixmap is empty, so the texts beside the
// pictures stay aligned. Without a tint no colour is handed on.
QLabel *infoPicture(const QString &asset, QWidget *parent, std::optional<QColor> tint = std::nullopt)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(kInfoPictureSize, kInfoPictureSize);
    label->setPixmap(svgPixmap(asset, QSize(kInfoPictureSize, kInfoPictureSize), tint));
    return label;
}

// A small flat button with a picture, or its text when the picture is missing.
QToolButton *infoButton(const QString &asset, const QString &fallback, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("bare"));
    button->setCursor(Qt::PointingHandCursor);
    const QPixmap picture = svgPixmap(asset, QSize(kInfoPictureSize, kInfoPictureSize));
    if (picture.isNull())
        button->setText(fallback);
    else
        button->setIcon(QIcon(picture));
    return button;
}

// Takes a translation key, not a text, so the toast follows the language in use at the click.
void copyWithToast(const QString &text, const QString &copiedKey)
{
    QGuiApplication::clipboard()->setText(text);
    CustomToast::showCustomToast(l10n::tr(copiedKey));
}

QLabel *cardText(const QString &text, double size, std::optional<QColor> color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise detect and render markup by itself. Names, notes and addresses come
    // from the order and must appear exactly as typed.
    label->setTextFormat(Qt::PlainText);
    AppTextStyles::body(size, color).applyTo(label);
    return label;
}

}   // namespace

OrderCustomerInfoCard::OrderCustomerInfoCard(const OrderDetailsModel &order, bool isMobile, QWidget *parent)
    : QFrame(parent), m_order(order), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("orderCustomerInfoCard"));
    setProperty("role", QStringLiteral("panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(m_isMobile ? 6 : 8);
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor red = theme::color(theme::kFailureRed);
    const double size = m_isMobile ? 13 : 14;

    addHeaderChips(column);

    // The name row is added even when the name is empty, since the customer mark is appended to
    // the layout returned here.
    QHBoxLayout *name = addInfoRow(column, QStringLiteral("assets/personIcon.svg"), m_order.userName,
                                   QStringLiteral("online_order_customer_name_copied"));
    // Only the exact text "no" means a repeat customer; an empty value, or "No", shows the new
    // customer mark.
    const bool repeat = m_order.isNewUser == QLatin1String("no");
    name->addWidget(cardText(QLatin1Char('(')
                                 + l10n::tr(repeat ? "online_order_repeat_customer" : "online_order_new_customer")
                                 + QLatin1Char(')'),
                             size, teal, this));
    // This stretch has the same factor as the name label, so the two share the spare width and the
    // mark stays near the name.
    name->addStretch(1);

    // The last two arguments leave out the courier caption and ask for the call button. This is
    // the only row with one, so an order without a number has no call button.
    if (!m_order.mobileNo.isEmpty())
        addInfoRow(column, QStringLiteral("assets/callIcon.svg"), m_order.mobileNo,
                   QStringLiteral("online_order_mobile_number_copied"), false, true);
    if (!m_order.emailId.isEmpty())
        addInfoRow(column, QStringLiteral("assets/emailIcon.svg"), m_order.emailId,
                   QStringLiteral("online_order_email_copied"));

    auto *time = new QHBoxLayout;
    time->addWidget(infoPicture(QStringLiteral("assets/clockIcon.svg"), this));
    QLabel *when = cardText(AppUtils::formatDateString(m_order.orderDeliveryTime), size, teal, this);
    when->setObjectName(QStringLiteral("deliveryTime"));
    time->addWidget(when, 1);
    column->addLayout(time);

    if (!m_order.reason.isEmpty()) {
        auto *note = new QHBoxLayout;
        note->addWidget(infoPicture(QStringLiteral("assets/noteIcon.svg"), this, teal));
        QLabel *reason = cardText(m_order.reason, size, std::nullopt, this);
        // Unlike the info rows, the note has no height limit and grows to as many lines as it
        // needs.
        reason->setWordWrap(true);
        note->addWidget(reason, 1);
        column->addLayout(note);
    }
    // Compared with the stored, untranslated method name, so the test does not depend on the
    // language. The address row appears for each home delivery, even with an empty address.
    if (m_order.deliveryMethod == QLatin1String("Home Delivery"))
        addInfoRow(column, QStringLiteral("assets/locationIcon.svg"), m_order.address,
                   QStringLiteral("online_order_address_copied"));
    // Needs both the method and a table number; a dine-in order without one gets no table row.
    if (m_order.deliveryMethod == QLatin1String("Dine In") && !m_order.tableNo.isEmpty()) {
        auto *table = new QHBoxLayout;
        table->addWidget(infoPicture(QStringLiteral("assets/chairIcon.svg"), this, teal));
        table->addWidget(
            cardText(l10n::tr("online_order_table_number") + QStringLiteral(": ") + m_order.tableNo, size, {}, this),
            1);
        column->addLayout(table);
    }
    if (m_order.isPickup()) {
        auto *own = new QHBoxLayout;
        own->addWidget(infoPicture(QStringLiteral("assets/walkingIcon.svg"), this, red));
        QLabel *managed = cardText(l10n::tr("online_order_order_managed_by_customer"), size, red, this);
        managed->setObjectName(QStringLiteral("managedByCustomer"));
        own->addWidget(managed, 1);
        column->addLayout(own);
    }
    addCourierRow(column);
    addPaymentFooter(column);
}

// Puts the pre-order mark on the left and the method and order number on the right.
void OrderCustomerInfoCard::addHeaderChips(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    if (m_order.orderStatusTime == QLatin1String("Later")) {
        QLabel *preOrder = cardText(QLatin1Char('(') + l10n::tr("online_order_pre_order") + QLatin1Char(')'), 14,
                                    theme::color(theme::kBrandTeal), this);
        preOrder->setObjectName(QStringLiteral("preOrderMark"));
        row->addWidget(preOrder);
    }
    // Added with or without the pre-order mark, so the chips stay at the right edge in both cases.
    row->addStretch(1);
    // Only a pickup gets a translated label; other methods appear as the order spells them. This
    // label and the next bypass cardText(), so they set plain text themselves.
    auto *method =
        new QLabel(m_order.isPickup() ? l10n::tr("online_order_self_collect") : m_order.deliveryMethod, this);
    method->setObjectName(QStringLiteral("methodChip"));
    method->setTextFormat(Qt::PlainText);
    method->setProperty("role", QStringLiteral("tablePill"));
    row->addWidget(method);
    auto *id = new QLabel(QLatin1Char('#') + m_order.orderId, this);
    id->setObjectName(QStringLiteral("orderIdChip"));
    id->setTextFormat(Qt::PlainText);
    id->setProperty("role", QStringLiteral("alertBadge"));
    AppTextStyles::semiBold(13, theme::color(theme::kBrandTeal)).applyTo(id);
    row->addWidget(id);
    column->addLayout(row);
}

// Adds picture, text and copy button, then returns the row, already placed in the column, so that
// the caller can append to it. The caller must not add it to a layout again.
QHBoxLayout *OrderCustomerInfoCard::addInfoRow(QVBoxLayout *column, const QString &picture, const QString &text,
                                               const QString &copiedKey, bool isPorterId, bool showCallButton)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(infoPicture(picture, this));
    if (isPorterId)
        row->addWidget(cardText(QStringLiteral("PORTER ID"), 13, theme::color(theme::kBrandTeal), this));
    QLabel *value = cardText(text, m_isMobile ? 13 : 14, std::nullopt, this);
    value->setWordWrap(true);
    // At most two lines; the rest is cut.
    value->setMaximumHeight(value->fontMetrics().lineSpacing() * 2);
    // Keeps the full text within reach when the label cuts it: with a line spacing of 17 px the
    // label stops at 34 px. The copy button also takes the whole text.
    value->setToolTip(text);
    row->addWidget(value, 1);
    QToolButton *copy =
        infoButton(QStringLiteral("assets/copyIcon.svg"), QStringLiteral("⧉"), QStringLiteral("copyButton"), this);
    // Captured by value, because both parameters are references that need not outlive this call,
    // while the click comes later.
    connect(copy, &QToolButton::clicked, this, [text, copiedKey] { copyWithToast(text, copiedKey); });
    row->addWidget(copy);
    if (showCallButton) {
        m_call = infoButton(QStringLiteral("assets/phoneCallIcon.svg"), QStringLiteral("☎"),
                            QStringLiteral("callButton"), this);
        connect(m_call, &QToolButton::clicked, this, &OrderCustomerInfoCard::callCustomer);
        row->addWidget(m_call);
    }
    column->addLayout(row);
    return row;
}

// Adds the courier's id with the tracking and cancel buttons. Without a booking it returns before
// creating anything, so the row and its two buttons exist only for booked orders.
void OrderCustomerInfoCard::addCourierRow(QVBoxLayout *column)
{
    const std::optional<details::CourierBooking> booking = details::courierBookingOf(m_order);
    if (!booking)
        return;
    m_courierRow = new QWidget(this);
    m_courierRow->setObjectName(QStringLiteral("courierRow"));
    auto *rows = new QVBoxLayout(m_courierRow);
    // The container is a child of the card's column, which already has margins; more here would
    // indent these rows against the others.
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    auto *idRow = new QHBoxLayout;
    idRow->setSpacing(6);
    auto *picture = new QLabel(m_courierRow);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/orderTracking.svg"), QSize(kInfoPictureSize, kInfoPictureSize)));
    idRow->addWidget(picture);
    idRow->addWidget(cardText(QStringLiteral("PORTER ID"), 13, theme::color(theme::kBrandTeal), m_courierRow));
    QLabel *id = cardText(booking->courierOrderId, 14, std::nullopt, m_courierRow);
    id->setObjectName(QStringLiteral("courierOrderId"));
    idRow->addWidget(id, 1);
    QToolButton *copy = infoButton(QStringLiteral("assets/copyIcon.svg"), QStringLiteral("⧉"),
                                   QStringLiteral("copyButton"), m_courierRow);
    // The id is copied into the lambda because `booking` is local and ends with this method.
    connect(copy, &QToolButton::clicked, this,
            [text = booking->courierOrderId] { copyWithToast(text, QStringLiteral("online_order_order_id_copied")); });
    idRow->addWidget(copy);
    rows->addLayout(idRow);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_track = new QPushButton(l10n::tr("online_order_track_driver"), m_courierRow);
    m_track->setObjectName(QStringLiteral("trackDriverButton"));
    m_track->setProperty("variant", QStringLiteral("primary"));
    m_track->setCursor(Qt::PointingHandCursor);
    // When the picture is missing the button simply keeps its text.
    const QPixmap truck = svgPixmap(QStringLiteral("assets/trackDriver.svg"), QSize(20, 20), QColor(Qt::white));
    if (!truck.isNull())
        m_track->setIcon(QIcon(truck));
    connect(m_track, &QPushButton::clicked, this, &OrderCustomerInfoCard::openTracking);
    m_cancelCourier = new QPushButton(l10n::tr("online_order_cancel_order"), m_courierRow);
    m_cancelCourier->setObjectName(QStringLiteral("cancelCourierButton"));
    m_cancelCourier->setProperty("variant", QStringLiteral("outlinedDanger"));
    m_cancelCourier->setCursor(Qt::PointingHandCursor);
    // cancelCourier() is a coroutine, so it is started through QCoro::connect, whereas
    // openTracking() is connected directly.
    connect(m_cancelCourier, &QPushButton::clicked, this, [this] { QCoro::connect(cancelCourier(), this, [] {}); });
    // The stretch factors 3 and 2 favour tracking: of 308 px less the gap of 8, it gets 180 and
    // cancel 120, if the labels fit.
    buttons->addWidget(m_track, 3);
    buttons->addWidget(m_cancelCourier, 2);
    rows->addLayout(buttons);
    column->addWidget(m_courierRow);
}

void OrderCustomerInfoCard::addPaymentFooter(QVBoxLayout *column)
{
    auto *divider = new QFrame(this);
    divider->setProperty("role", QStringLiteral("divider"));
    column->addWidget(divider);

    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    // Only the value 1 counts as paid; 0, 2 or anything else shows as unpaid. Dot and label take
    // their colour from this one flag, so they cannot disagree.
    const bool paid = m_order.orderPaidStatus == 1;
    const QColor tone = theme::color(paid ? theme::kSuccessGreen : theme::kFailureRed);
    QLabel *dot = cardText(QStringLiteral("●"), 12, tone, this);
    row->addWidget(dot);
    QLabel *state = cardText(l10n::tr(paid ? "online_order_paid" : "online_order_unpaid"), 14, tone, this);
    state->setObjectName(QStringLiteral("paidState"));
    row->addWidget(state);
    row->addStretch(1);
    QLabel *method = cardText(m_order.paymentMethod, 14, std::nullopt, this);
    method->setObjectName(QStringLiteral("paymentMethod"));
    row->addWidget(method);
    row->addWidget(infoPicture(QStringLiteral("assets/cardIcon.svg"), this));
    column->addLayout(row);
}

void OrderCustomerInfoCard::callCustomer()
{
    // The number comes from the web store: only a plain number is dialled.
    const std::optional<QUrl> link = details::callLinkFor(m_order.mobileNo);
    // The call button appears for each number that isn't empty, so one that cannot be dialled is
    // noticed only here, and the user is told.
    if (!link) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_phone_number_not_callable"));
        return;
    }
    details::openLink(*link);
}

void OrderCustomerInfoCard::openTracking()
{
    // Derived anew from the card's own copy of the order, so nothing from construction has to be
    // kept for the click.
    const std::optional<details::CourierBooking> booking = details::courierBookingOf(m_order);
    // Without a booking or a link the click ends silently; the toast below is for links that are
    // refused or fail to open.
    if (!booking || booking->trackingLink.isEmpty())
        return;
    // The link comes from the server: only a web page is opened outside.
    const std::optional<QUrl> link = details::openableWebLink(booking->trackingLink);
    // The order of the tests matters: openLink() runs only when there is a link to dereference,
    // and both failures end in the same toast.
    if (!link || !details::openLink(*link))
        CustomToast::showFailedCustomToast(l10n::tr("online_order_could_not_launch_tracking_url"));
}

// Asks about cancelling the courier booking; the dialog gets the courier's id, not the order's.
QCoro::Task<> OrderCustomerInfoCard::cancelCourier()
{
    const std::optional<details::CourierBooking> booking = details::courierBookingOf(m_order);
    // The literal text "null" is treated like an empty id, so neither reaches the dialog.
    if (!booking || booking->courierOrderId.isEmpty() || booking->courierOrderId == QLatin1String("null"))
        co_return;
    // A missing delivery partner is passed on as an empty string.
    auto asking = askDeleteCourierOrder(this, booking->courierOrderId, m_order.deliveryPartner.value_or(QString()));
    // Nothing of the card is used after the wait, so no guard for its lifetime is kept; the
    // courier row is not changed here.
    co_await std::move(asking);
}

}   // namespace onlineorder
