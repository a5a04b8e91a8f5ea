/*
 * Shows one ticket of an active order as a card that paints its own texts and buttons and has
 * child widgets only for the lines, their scroll area and the spinners. The constructor builds the
 * parts as layout items, the layouts place them, and painting, hit tests, tooltips and spinners
 * all read the resulting geometry. Buttons share one numbering: the leading ones, then one delete
 * per line, then the status. Mouse and keyboard turn into such a number and pressButton() turns
 * that into a print job, a dialog or a status change, while the printer's signal flows back
 * through updatePrintButtons().
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

#include "core/utils/currency_formatter.h"
#include "local_database_source/models/order_method.h"
#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_accessible.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_buttons.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_lines.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_parts.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_status_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"
#include "ordering_module/ordering/view/widgets/order_actions/transfer_captain_dialog.h"
#include "print_module/controller/order_printer.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QAccessible>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ordering {

// Picks the heading by delivery method: the order id for 1, the table for 2, the customer's
// address for the rest. For a table, a seat number wins over the merged label, and the label wins
// over the plain table number: table 5 with seat 3 reads "#5 · Seat 3" even when a label is given.
QString kotCardTitle(const orders::ActiveOrderModel &order, const std::optional<QString> &mergedLabel)
{
    const orders::OrderDetailsModel &details = order.orderDetails;
    if (details.deliveryMethodId == 1)
        return QStringLiteral("#") + order.orderId;
    if (details.deliveryMethodId == 2) {
        if (details.seatNo > 0)
            return QStringLiteral("#%1 \u00b7 Seat %2").arg(details.tableNo).arg(details.seatNo);
        if (mergedLabel && !mergedLabel->isEmpty())
            return *mergedLabel;
        return QStringLiteral("#") + details.tableNo;
    }
    return order.customerDetails.userAddress;
}

// `noteKey` is the translation key of the notes caption, so callers can word it differently.
// Fields that are empty add no line, and the order here is the order on the card.
QStringList orderItemDetailLines(const orders::OrderItemModel &item, const char *noteKey)
{
    QStringList lines;
    if (!item.itemNotes.isEmpty())
        lines << l10n::tr(noteKey) + QStringLiteral(": ") + item.itemNotes;
    // Needs both values: a weight without a unit is left out altogether.
    if (!item.weight.isEmpty() && !item.unit.isEmpty())
        lines << l10n::tr("order_detail_weight") + QStringLiteral(": ") + item.weight + QLatin1Char(' ') + item.unit;
    if (!item.orderSize.isEmpty())
        lines << l10n::tr("managemenu_variant") + QStringLiteral(": ") + item.orderSize + QStringLiteral(" (")
                     + CurrencyFormatter::toCurrency(item.orderItemPrice) + QLatin1Char(')');
    lines << item.formattedCustomizations() << item.formattedPreferences();
    return lines;
}

// Drops the first three words, taken as the date: "Mon 3 Mar 10:45 PM" gives "10:45 PM". A text of
// three words or fewer comes back whole. Two spaces in a row count as an extra, empty word.
QString kotTimeText(const QString &kotDateTime)
{
    const QStringList parts = kotDateTime.split(QLatin1Char(' '));
    if (parts.size() > 3)
        return parts.mid(3).join(QLatin1Char(' '));
    return kotDateTime;
}

namespace {

// The card's own colours; its frame comes from the application's style.
const QColor kBandTint(0xe0, 0xf4, 0xf2);
const QColor kPaidInk(0x2e, 0x7d, 0x32);
const QColor kUnpaidInk(0xd3, 0x2f, 0x2f);

// Takes the font by value, so the caller's font stays as it was.
QFont boldOf(QFont font)
{
    font.setBold(true);
    return font;
}

}   // namespace

// The painted parts of a card, each where the card's layouts put it. The
// layouts own them, as they own the items of the card's buttons.
struct KotCardWidget::Parts {
    // The parts are bare pointers until the card's constructor adds them to a layout, so a part
    // added here needs a place there too, or nothing frees it. A KotCardText cannot change its
    // text, so new order data needs new parts.
    Parts(const QFont &font, const orders::ActiveOrderModel &order, const orders::OrderKotModel &ticket,
          const QString &titleText)
        : method(new KotCardText(order.orderDetails.deliveryMethod, boldOf(font), Qt::white, KotCardText::Plain,
                                 QMargins(4, 4, 4, 4), Qt::AlignCenter)),
          person(new KotCardPerson(order.orderDetails.orderPersonName, font, Qt::white)),
          // The caption over its value, as the card's other fields have it.
          ticketNo(new KotCardText(l10n::tr("order_detail_kot_no") + QLatin1Char('\n') + ticket.kotId, font, Qt::white,
                                   KotCardText::Plain, {}, Qt::AlignCenter)),
          time(new KotCardText(kotTimeText(ticket.kotDateTime), font, Qt::white, KotCardText::Plain)),
          customer(new KotCardText(order.customerDetails.userName, font, QColor(), KotCardText::Elided)),
          paidState(new KotCardText(l10n::tr(order.isOrderSettled ? "order_detail_paid" : "order_detail_unpaid"),
                                    boldOf(font), order.isOrderSettled ? kPaidInk : kUnpaidInk, KotCardText::Plain)),
          title(new KotCardText(titleText, boldOf(font), QColor(), KotCardText::Wrapped, QMargins(8, 6, 8, 6))),
          quantityCaption(new KotCardText(l10n::tr("order_detail_qty"), font, QColor(), KotCardText::Elided)),
          itemCaption(new KotCardText(l10n::tr("order_detail_item"), font, QColor(), KotCardText::Elided))
    {
    }

    KotCardText *method;
    KotCardPerson *person;
    KotCardText *ticketNo;
    KotCardText *time;
    KotCardText *customer;
    KotCardText *paidState;
    KotCardText *title;
    KotCardText *quantityCaption;
    KotCardText *itemCaption;
    // The painted buttons: the ticket's delete, the print buttons (KOT,
    // then the labels and the bill where the card has them), the status.
    KotCardButton *removeTicket = nullptr;
    KotCardButton *kot = nullptr;
    // Stays null when the printer had no label printer as the card was built.
    KotCardButton *labels = nullptr;
    // Stays null unless the order is settled; code that goes through the print buttons has to
    // allow for both nulls.
    KotCardButton *bill = nullptr;
    KotCardButton *status = nullptr;
    // The card's own buttons before the lines' deletes, in reading order.
    QList<KotCardButton *> leading;
    // Leaves out the lines' deletes, which KotCardLines paints. The status pointer is taken
    // unchecked, so this is for use after the constructor has set it.
    QList<KotCardButton *> all() const { return leading + QList<KotCardButton *>{status}; }
    // A busy print button's spinner, made when first needed.
    QHash<KotCardButton *, ProgressSpinner *> spinners;
    // Null unless the card was built for the full height.
    QScrollArea *scroll = nullptr;
    // The parts in the card's font and in its bold one.
    QList<KotCardText *> plain() const { return {ticketNo, time, customer, quantityCaption, itemCaption}; }
    // These get boldOf() on a font change; a bold part listed in plain() would lose its weight
    // there.
    QList<KotCardText *> strong() const { return {method, paidState, title}; }
    // The bands' rows, for their backgrounds.
    QBoxLayout *header = nullptr;
    QBoxLayout *customerRow = nullptr;
    QBoxLayout *captionRow = nullptr;
};

KotCardWidget::KotCardWidget(ActiveOrderProvider *orders, print::OrderPrinter *printer, orders::ActiveOrderModel order,
                             orders::OrderKotModel ticket, bool phone, bool fullHeight, KotCardHooks hooks,
                             QWidget *parent)
    : QFrame(parent), m_orders(orders), m_printer(printer), m_order(std::move(order)), m_ticket(std::move(ticket)),
      m_hooks(std::move(hooks))
{
    Q_UNUSED(phone);
    installKotCardAccessibility();
    setObjectName(QStringLiteral("kotCard"));
    setFrameShape(QFrame::StyledPanel);
    // One stop of the focus chain; the keys step through the buttons, and
    // the pointer is followed for the buttons' cursor.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    // A hook that is not set counts as no merged label, and the title falls back to the table
    // number.
    const std::optional<QString> merged =
        m_hooks.mergedLabelFor ? m_hooks.mergedLabelFor(m_order.orderDetails.tableNo) : std::nullopt;
    m_parts = std::make_unique<Parts>(font(), m_order, m_ticket, kotCardTitle(m_order, merged));
    Parts &parts = *m_parts;
    // The texts are painted here; only what takes input is a widget. The
    // rows are laid out as bands of labels would be.
    const int side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, this);
    const int top = style()->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, this);
    // A style may answer with a negative spacing, which is taken as none.
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
    // The row has no parent until addLayout() puts it into the column, which then owns it.
    const auto band = [side, top, spacing] {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(side, top, side, top);
        row->setSpacing(spacing);
        return row;
    };
    auto *column = new QVBoxLayout(this);
    // No margins or gaps here, so that the bands' backgrounds meet and reach the card's edges; the
    // space around the texts is in the rows.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Delivery method, then the band in the status colour.
    column->addItem(parts.method);
    parts.header = band();
    parts.header->addItem(parts.person);
    // With an alignment of its own the part keeps its preferred size in the middle of its cell and
    // does not fill it.
    parts.ticketNo->setAlignment(Qt::AlignCenter);
    parts.header->addItem(parts.ticketNo);
    parts.time->setAlignment(Qt::AlignCenter);
    parts.header->addItem(parts.time);
    for (int i = 0; i < 3; ++i)
        parts.header->setStretch(i, 1);
    column->addLayout(parts.header);
    m_pressHold.setSingleShot(true);
    m_pressHold.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // The flag is set before anything else so that the release which follows is not taken for a
    // tap. It is set even when longPressPerson() finds nothing to do.
    connect(&m_pressHold, &QTimer::timeout, this, [this] {
        m_heldLong = true;
        longPressPerson();
    });

    parts.customerRow = band();
    parts.customerRow->addItem(parts.customer);
    // The elided name hints at no width, so without the stretch it would get next to none.
    parts.customerRow->setStretch(0, 1);
    parts.customerRow->addItem(parts.paidState);
    parts.removeTicket = new KotCardButton(KotCardButton::Look::remove, QString(), font());
    parts.customerRow->addItem(parts.removeTicket);
    // First in the list, so the ticket's delete is button 0.
    parts.leading.append(parts.removeTicket);
    column->addLayout(parts.customerRow);

    parts.title->setIndented();
    column->addItem(parts.title);

    parts.captionRow = band();
    parts.captionRow->addItem(parts.quantityCaption);
    // Both captions hint at no width either, so they share what the print buttons leave, one part
    // to two.
    parts.captionRow->setStretch(0, 1);
    parts.captionRow->addItem(parts.itemCaption);
    parts.captionRow->setStretch(1, 2);
    // The order of these calls sets both the place in the row and the button's number. The
    // reference to `parts` is good because the lambda is used only inside this constructor.
    const auto printButton = [this, &parts](const QString &label) {
        auto *button = new KotCardButton(KotCardButton::Look::print, label, font());
        parts.captionRow->addItem(button);
        parts.leading.append(button);
        return button;
    };
    parts.kot = printButton(QStringLiteral("KOT"));
    // Decided once, while the card is built; updatePrintButtons() changes the busy state but adds
    // no button.
    if (m_printer && m_printer->hasLabelPrinter())
        parts.labels = printButton(QStringLiteral("Label"));
    if (m_order.isOrderSettled)
        parts.bill = printButton(m_order.isBillPrinted ? QStringLiteral("Re-Bill") : QStringLiteral("Bill"));
    column->addLayout(parts.captionRow);

    // Items first, deals after them: pressLine() counts on this order to tell which of the two a
    // line number means.
    QList<KotCardLines::Line> drawn;
    for (const orders::OrderItemModel &item : m_ticket.itemList)
        drawn.append({item.quantity, item.orderItemName, orderItemDetailLines(item, "order_detail_notes")});
    for (const orders::OrderDealModel &deal : m_ticket.deals)
        drawn.append({deal.orderDealQty, deal.orderDealName + QStringLiteral(" [Deal]"), {}});
    m_lines = new KotCardLines(std::move(drawn), m_ticket.orderNotes, this);
    m_lines->setOnDelete([this](int line) { pressLine(line); });
    if (fullHeight) {
        // The lines stay at the top of the card's free height.
        parts.scroll = new QScrollArea(this);
        // Lets the lines take the width of the viewport, so their texts wrap to it.
        parts.scroll->setWidgetResizable(true);
        parts.scroll->setFrameShape(QFrame::NoFrame);
        // The scroll area becomes the owner and moves the lines into its viewport. They are then
        // no direct child of the card, which is why buttonRect() maps their coordinates.
        parts.scroll->setWidget(m_lines);
        column->addWidget(parts.scroll, 1);
    } else {
        column->addWidget(m_lines);
    }
    parts.status =
        new KotCardButton(KotCardButton::Look::status, KotStatusConstants::localizedKotStatus(m_ticket.kotStatus),
                          font(), KotStatusConstants::getStatusColor(m_ticket.kotStatus));
    column->addItem(parts.status);
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &KotCardWidget::updatePrintButtons);
    // A card built while a job is running shows its button busy from the start.
    updatePrintButtons();
}

// Defined here because the unique pointer can only destroy Parts where that type is complete.
KotCardWidget::~KotCardWidget() = default;

// The person column answers with the text of its name. The last case leaves the switch so that
// every path ends in a return.
const KotCardText &KotCardWidget::part(Part which) const
{
    switch (which) {
    case Part::method:
        return *m_parts->method;
    case Part::person:
        return m_parts->person->name();
    case Part::ticketNo:
        return *m_parts->ticketNo;
    case Part::time:
        return *m_parts->time;
    case Part::customer:
        return *m_parts->customer;
    case Part::paidState:
        return *m_parts->paidState;
    case Part::title:
        return *m_parts->title;
    case Part::quantityCaption:
        return *m_parts->quantityCaption;
    case Part::itemCaption:
        break;
    }
    return *m_parts->itemCaption;
}

QString KotCardWidget::text(Part which) const
{
    return part(which).text();
}

QString KotCardWidget::shownText(Part which) const
{
    return part(which).shownText();
}

// The room inside the padding, so it can be smaller than the part's geometry, which is what the
// tooltips test against.
QRect KotCardWidget::partRect(Part which) const
{
    return part(which).textRect();
}

// The texts in reading order for a screen reader: the heading parts, the lines, the notes and the
// status. The two captions are left out.
QStringList KotCardWidget::spokenTexts() const
{
    QStringList texts;
    // The ticket number has its caption on a line of its own, so "KOT No" over "12" is joined to
    // "KOT No 12".
    for (Part which :
         {Part::method, Part::person, Part::ticketNo, Part::time, Part::customer, Part::paidState, Part::title})
        texts << text(which).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (int i = 0; i < m_lines->lineCount(); ++i)
        texts << m_lines->textsOf(i).join(QStringLiteral(", "));
    if (!m_lines->notesText().isEmpty())
        texts << m_lines->notesText();
    texts << KotStatusConstants::localizedKotStatus(m_ticket.kotStatus);
    // A null string equals an empty one in Qt, so this drops every text that has nothing to say.
    texts.removeAll(QString());
    return texts;
}

// Paints from back to front: the frame, the bands, the texts, the buttons. The lines are a child
// widget and paint themselves, with their deletes and the ring on them.
void KotCardWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const Parts &parts = *m_parts;
    QPainter painter(this);
    // A focus or busy change asks for the repaint of a single button, and the clip keeps the
    // drawing to that region.
    painter.setClipRegion(event->region());
    painter.fillRect(parts.method->geometry(), theme::color(theme::kBrandTeal));
    painter.fillRect(parts.header->geometry(), KotStatusConstants::getStatusColor(m_ticket.kotStatus));
    painter.fillRect(parts.customerRow->geometry(), kBandTint);
    painter.fillRect(parts.captionRow->geometry(), kBandTint);
    const QColor ink = palette().color(QPalette::WindowText);
    for (const KotCardText *text : parts.strong() + parts.plain())
        text->paint(painter, ink);
    parts.person->paint(painter);
    const int focused = focusedButton();
    // focusedButton() can also name a line's delete; ownButton() is null for that, so no button
    // here gets the ring.
    for (KotCardButton *button : parts.all())
        button->paint(painter, focused >= 0 && ownButton(focused) == button);
}

int KotCardWidget::buttonCount() const
{
    // The 1 is the status button. With two leading buttons and three lines there are 6: 0 and 1
    // lead, 2 to 4 are the lines' deletes, 5 is the status.
    return int(m_parts->leading.size()) + m_lines->lineCount() + 1;
}

// Null means either a line's delete or a number out of range, so callers check the range to tell
// the two apart.
KotCardButton *KotCardWidget::ownButton(int index) const
{
    const int leading = int(m_parts->leading.size());
    if (index >= 0 && index < leading)
        return m_parts->leading.at(index);
    if (index == buttonCount() - 1)
        return m_parts->status;
    return nullptr;
}

// Finds only buttons painted by the card. The lines' deletes lie on the child widget, which gets
// its own mouse events and reports through setOnDelete().
int KotCardWidget::ownButtonAt(const QPoint &at) const
{
    for (int i = 0; i < buttonCount(); ++i)
        if (ownButton(i) && ownButton(i)->geometry().contains(at))
            return i;
    return -1;
}

// Every line's delete has the same name; buttonDescription() tells them apart.
QString KotCardWidget::buttonName(int index) const
{
    const KotCardButton *own = ownButton(index);
    if (own == m_parts->removeTicket)
        return l10n::tr("order_detail_delete_kot");
    if (own)
        return own->text();
    return index >= 0 && index < buttonCount() ? l10n::tr("order_detail_delete_item") : QString();
}

QString KotCardWidget::buttonDescription(int index) const
{
    if (ownButton(index) || index < 0 || index >= buttonCount())
        return {};
    // The first text is the name of the item or deal that the button removes. The leading count is
    // taken off to get from button number to line number.
    return m_lines->textsOf(index - int(m_parts->leading.size())).constFirst();
}

// Always in the card's coordinates. For a line in the scroll area the mapping includes the scroll
// offset, so the rectangle may lie outside the visible part.
QRect KotCardWidget::buttonRect(int index) const
{
    if (const KotCardButton *own = ownButton(index))
        return own->geometry();
    if (index < 0 || index >= buttonCount())
        return {};
    const QRect onLines = m_lines->deleteRect(index - int(m_parts->leading.size()));
    return {m_lines->mapTo(this, onLines.topLeft()), onLines.size()};
}

// False for a line's delete and for a number out of range.
bool KotCardWidget::isButtonBusy(int index) const
{
    const KotCardButton *own = ownButton(index);
    return own && own->isBusy();
}

// The common end of a mouse release and a key press. A number out of range, such as -1 while no
// button has the focus, does nothing.
void KotCardWidget::pressButton(int index)
{
    const Parts &parts = *m_parts;
    KotCardButton *own = ownButton(index);
    if (!own) {
        if (index >= 0 && index < buttonCount())
            pressLine(index - int(parts.leading.size()));
        return;
    }
    // Keeps a second job from being started by the same button while the first one is shown as
    // running.
    if (own->isBusy())
        return;
    if (own == parts.removeTicket) {
        requestTicketDeletion();
    } else if (own == parts.status) {
        chooseStatus();
    } else if (m_printer && own == parts.kot) {
        m_printer->printKotNew(m_ticket.kotId,
                               PrintingObj::fromActiveOrder(m_order, m_ticket.kotId, m_order.isOrderSettled), false);
    } else if (m_printer && own == parts.labels) {
        m_printer->printLabels(m_ticket.kotId,
                               PrintingObj::fromActiveOrder(m_order, m_ticket.kotId, m_order.isOrderSettled));
    } else if (m_printer && own == parts.bill) {
        // The callback can run after the card or the provider is gone, so it holds a guarded
        // pointer and a copy of the order id and nothing of the card.
        const QPointer<ActiveOrderProvider> orders(m_orders);
        const QString orderId = m_order.orderId;
        m_printer->printBillNew(orderId, PrintingObj::fromActiveOrder(m_order, QString(), true), true,
                                [orders, orderId] {
                                    if (orders)
                                        orders->updateBillPrintedStatus(orderId);
                                });
    }
}

void KotCardWidget::pressLine(int line)
{
    const int items = int(m_ticket.itemList.size());
    if (line < items)
        requestItemDeletion(line);
    else
        requestDealDeletion(line - items);
}

QCoro::Task<> KotCardWidget::chooseStatus()
{
    const QString status = m_ticket.kotStatus;
    const QString method = m_order.orderDetails.deliveryMethod;
    // A status with nothing to follow it opens no dialog.
    if (KotStatusConstants::getNextStatuses(status, method).isEmpty())
        co_return;
    const QString orderId = m_order.orderId;
    const QString kotId = m_ticket.kotId;
    const QPointer<ActiveOrderProvider> orders(m_orders);
    // The card may be built again while the dialog is open or the status is
    // applied: nothing of it is used after the first wait.
    const std::optional<QString> chosen = co_await showKotStatusDialog(this, status, method);
    // The guarded pointer is also null when the provider went away while the dialog was open.
    if (!chosen || !orders)
        co_return;
    // pressButton() drops the returned task, so an exception that left this function would reach
    // nobody; it is logged here.
    try {
        co_await orders->updateKotStatus(kotId, *chosen, orderId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "updateKotStatus:" << QString::fromUtf8(error.what());
    }
}

// Deletes nothing itself: it names the order and the ticket and leaves the rest to the dialog.
void KotCardWidget::requestTicketDeletion()
{
    if (!m_orders)
        return;
    OrderActionRequest request;
    request.action = OrderActionType::deleteKot;
    request.orderId = m_order.orderId;
    request.kotId = m_ticket.kotId;
    OrderActionDialog::present(*m_orders, std::move(request), this);
}

// Shares requestLineDeletion() with the deals; what differs is how the line is named, here by item
// id and position.
void KotCardWidget::requestItemDeletion(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_ticket.itemList.size())
        return;
    const orders::OrderItemModel &item = m_ticket.itemList.at(itemIndex);
    OrderActionRequest request;
    request.itemId = item.orderItemId;
    request.itemIndex = itemIndex;
    requestLineDeletion(std::move(request), item.quantity, false);
}

void KotCardWidget::requestDealDeletion(int dealIndex)
{
    if (dealIndex < 0 || dealIndex >= m_ticket.deals.size())
        return;
    OrderActionRequest request;
    // A deal is named by its position in the ticket's list alone.
    request.dealIndex = dealIndex;
    requestLineDeletion(std::move(request), m_ticket.deals.at(dealIndex).orderDealQty, true);
}

// Turns one line into a request. A quantity above 1 becomes a reduction with that quantity as its
// limit: 3 gives a counter of 3, a maximum of 3 and a reduce action. A quantity of 1 or less
// becomes a plain deletion.
void KotCardWidget::requestLineDeletion(OrderActionRequest request, qint64 quantity, bool deal)
{
    if (!m_orders)
        return;
    request.orderId = m_order.orderId;
    request.kotId = m_ticket.kotId;
    if (quantity > 1) {
        // The counter starts at the whole line.
        m_orders->initDeletionQuantity(int(quantity));
        request.action = deal ? OrderActionType::reduceDealQuantity : OrderActionType::reduceQuantity;
        request.maxQuantity = int(quantity);
    } else {
        request.action = deal ? OrderActionType::deleteDeal : OrderActionType::deleteItem;
    }
    OrderActionDialog::present(*m_orders, std::move(request), this);
}

// Other delivery methods ignore the hold, and the release after it still does not open the order.
void KotCardWidget::longPressPerson()
{
    if (m_orders && m_order.orderDetails.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn))
        TransferCaptainDialog::show(this, *m_orders, m_order);
}

bool KotCardWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A cut name shows whole where its label would have.
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        // These are the elided parts, the ones that can be cut. The tip appears whether or not the
        // text is cut at the moment.
        for (Part which : {Part::person, Part::customer, Part::quantityCaption, Part::itemCaption}) {
            const QRect room = part(which).geometry();
            if (room.contains(at)) {
                // Passing the rectangle makes Qt hide the tip once the pointer leaves that part.
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(which), this, room);
                return true;
            }
        }
        // Ignored but reported as handled: QFrame::event() is skipped, so no other tip is shown.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The base class goes first, so that placeSpinners() reads the new geometry and not the old
    // one.
    const bool handled = QFrame::event(event);
    // The layouts have placed the buttons anew.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        placeSpinners();
    return handled;
}

void KotCardWidget::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // The parts hold copies of the font and are no widgets, so nothing passes the change on to
    // them.
    for (KotCardText *text : m_parts->plain())
        text->setFont(font());
    for (KotCardText *text : m_parts->strong())
        text->setFont(boldOf(font()));
    m_parts->person->setFont(font());
    for (KotCardButton *button : m_parts->all())
        button->setFont(font());
    // The parts cannot announce new sizes themselves, so the layout has to be told to measure
    // again.
    if (layout())
        layout()->invalidate();
    update();
}

void KotCardWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A press on a button is the button's, even on a busy one.
    m_pressed = event->button() == Qt::LeftButton ? ownButtonAt(at) : -1;
    // The press is remembered by number and acted on at the release. Returning here also keeps the
    // long press from starting.
    if (m_pressed >= 0) {
        event->accept();
        return;
    }
    // A press held on the person column is the long press.
    if (event->button() == Qt::LeftButton && m_parts->person->geometry().contains(at)) {
        // Clears what an earlier hold may have left, so that this press is judged on its own.
        m_heldLong = false;
        m_pressHold.start();
    }
    QFrame::mousePressEvent(event);
}

void KotCardWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Leaving the column ends the hold for this press; coming back does not start it again, as
    // only a press does.
    if (!m_parts->person->geometry().contains(at))
        m_pressHold.stop();
    const int over = ownButtonAt(at);
    // A busy button does not count as being under the pointer, since pressing it does nothing.
    cardbutton::followPointer(this, over >= 0 && !isButtonBusy(over));
    QFrame::mouseMoveEvent(event);
}

void KotCardWidget::leaveEvent(QEvent *event)
{
    m_pressHold.stop();
    QFrame::leaveEvent(event);
}

void KotCardWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A release before the interval is over is a tap, so the timer must not fire after it.
    m_pressHold.stop();
    if (m_pressed >= 0) {
        // A button fires when the press ends on it, as a widget's does.
        const int pressed = std::exchange(m_pressed, -1);
        event->accept();
        // Compared by number: a press that starts on one button and ends on another fires neither.
        // The stored number is already reset, as pressButton() may open a dialog.
        if (event->button() == Qt::LeftButton && ownButtonAt(event->position().toPoint()) == pressed)
            pressButton(pressed);
        return;
    }
    // A press held long enough is no tap on the card.
    if (m_heldLong) {
        m_heldLong = false;
        event->accept();
        return;
    }
    QFrame::mouseReleaseEvent(event);
    // A settled order is not opened by a tap, and neither is any order when no hook is set.
    if (event->button() != Qt::LeftButton || m_order.isOrderSettled || !m_hooks.openOrder)
        return;
    // Comes last, so nothing of the card is used after the hook has run.
    m_hooks.openOrder(m_order);
}

void KotCardWidget::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // A key held down presses the button once. The repeats are still accepted, so they do not
        // travel on to the parent.
        if (!event->isAutoRepeat())
            pressButton(m_focused);
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void KotCardWidget::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // Tab enters at the first button, Shift+Tab at the last.
    if (event->reason() == Qt::TabFocusReason)
        m_focused = 0;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_focused = buttonCount() - 1;
    // For any other reason the button that had the focus gets it back. The clamp turns a first
    // visit's -1 into 0 and pulls in a number that is too high.
    const int focused = std::clamp(m_focused, 0, buttonCount() - 1);
    // Without the reset, setFocusedButton() would see no change and return before drawing the ring
    // and announcing the button.
    m_focused = -1;
    setFocusedButton(focused);
}

// The number of the button is kept, so that focus coming back without Tab finds it again; only the
// ring goes.
void KotCardWidget::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    m_lines->setFocusedDelete(-1);
    update(buttonRect(m_focused));
}

bool KotCardWidget::focusNextPrevChild(bool next)
{
    // Tab steps through the card's buttons before it leaves the card.
    if (hasFocus()) {
        // Shift+Tab on button 0 gives -1 and Tab on the last one gives buttonCount(); both fail
        // the range test and let the focus leave the card.
        const int to = m_focused + (next ? 1 : -1);
        if (to >= 0 && to < buttonCount()) {
            setFocusedButton(to);
            return true;
        }
    }
    return QFrame::focusNextPrevChild(next);
}

// Expects a number in range. ownButton() is null for a bad number as well as for a line, so a bad
// one would be handled as a line here.
void KotCardWidget::setFocusedButton(int index)
{
    if (index == m_focused)
        return;
    // The old button is repainted without its ring before the number changes, the new one after
    // it.
    update(buttonRect(m_focused));
    m_focused = index;
    update(buttonRect(m_focused));
    const int leading = int(m_parts->leading.size());
    const bool onLine = !ownButton(index);
    // The -1 takes the ring off the lines when the focus moves to one of the card's own buttons.
    m_lines->setFocusedDelete(onLine ? index - leading : -1);
    if (onLine && m_parts->scroll) {
        const QRect line = m_lines->deleteRect(index - leading);
        // The margins around the centre are a whole button wide and high, so the full button comes
        // into view and not just its middle.
        m_parts->scroll->ensureVisible(line.center().x(), line.center().y(), line.width(), line.height());
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The child number is the button's number, so the accessible children have to follow the same
    // order.
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
}

// Runs on every change of the printer and once from the constructor, and touches only the buttons
// whose state differs.
void KotCardWidget::updatePrintButtons()
{
    if (!m_printer)
        return;
    // One kind's job makes that kind's button busy on every card.
    const Parts &parts = *m_parts;
    const std::pair<KotCardButton *, bool> kinds[] = {{parts.kot, m_printer->isKotPrinting()},
                                                      {parts.labels, m_printer->isLabelPrinting()},
                                                      {parts.bill, m_printer->isBillPrinting()}};
    for (const auto &[button, busy] : kinds) {
        // Skips a print button this card lacks, and avoids a repaint when nothing changed for it.
        if (!button || button->isBusy() == busy)
            continue;
        button->setBusy(busy);
        // The button is painted by the card, so the card has to repaint that area.
        update(button->geometry());
        ProgressSpinner *spinner = m_parts->spinners.value(button);
        if (busy && !spinner) {
            // As a busy push button's: white on the fill, over its middle.
            spinner = new ProgressSpinner(theme::kButtonSpinnerSize, theme::color(theme::kWhite), this);
            // The card is the spinner's parent and deletes it; the hash only finds it again, so
            // that a later job uses the same one.
            m_parts->spinners.insert(button, spinner);
        }
        if (spinner)
            spinner->setVisible(busy);
    }
    placeSpinners();
}

// The spinners are in no layout, so they are placed by hand over the middle of their buttons: a
// spinner of 16 on a button 60 by 30 at (100, 200) goes to (122, 207). Positions set before the
// first layout are put right by event().
void KotCardWidget::placeSpinners()
{
    for (auto it = m_parts->spinners.cbegin(); it != m_parts->spinners.cend(); ++it) {
        const QSize size = it.value()->sizeHint();
        it.value()->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, it.key()->geometry()));
    }
}

}   // namespace ordering
