/*
 * Draws the past orders as a table on wide screens and as a list of cards on phones, both over the
 * same model. The delegates paint from the model's display texts or straight from the order
 * record, and ask the busy function at paint time whether a payment change is running. A payment
 * button is painted, not a widget, so its delegate tests mouse releases against the same rectangle
 * it was drawn in and reports the row. The two views turn these reports and ordinary item clicks
 * into paymentTapped and orderTapped.
 */
#include "ordering_module/ordering/view/widgets/past_orders/past_order_table.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

namespace ordering {

namespace {

// The cast is unchecked, so the views have to sit directly on a PastOrderTableModel; with a proxy
// model in between, the index would belong to another type.
const orders::PastOrderModel &orderAt(const QModelIndex &index)
{
    return static_cast<const PastOrderTableModel *>(index.model())->record(index.row());
}

QString paymentText(const orders::PastOrderModel &order)
{
    return pastrows::hasSplitPayments(order)
               ? pastrows::splitPaymentsLabel(int(order.orderObject.splitPaymentDetails.size()))
               : pastrows::paymentLabel(order);
}

// Acts on the release of the left button inside the rectangle. Presses, moves and other buttons
// give false, which leaves them to the view.
bool isPaymentRelease(QEvent *event, const QRect &button)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint());
}

void paintDivider(QPainter *painter, const QRect &cell)
{
    painter->save();
    painter->setPen(QColor(theme::kGrey300));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

void paintRowBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Synced orders have no valid background value and keep the view's own colour. The fill comes
    // before the divider, which would otherwise be covered.
    if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    paintDivider(painter, option.rect);
}

// A text cell: at most two lines, the row's colour under it.
class PastOrderCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        paintRowBackground(painter, option, index);
        painter->save();
        painter->setPen(QColor(theme::kTextPrimary));
        const QRect text = option.rect.adjusted(8, 4, -8, -4);
        const QFontMetrics metrics(option.font);
        QString shown = index.data().toString();
        // Two lines, the second cut with an ellipsis.
        const int lines = std::max(1, std::min(2, text.height() / metrics.lineSpacing()));
        // QTextLayout is used to find where the text wraps at the cell's width; the drawing is
        // done later with the collected parts.
        QTextLayout layout(shown, option.font);
        layout.beginLayout();
        QStringList parts;
        for (int i = 0; i < lines; ++i) {
            QTextLine line = layout.createLine();
            // The text ran out before the allowed lines were used, so a short text stays on one
            // line.
            if (!line.isValid())
                break;
            line.setLineWidth(text.width());
            const QString part = shown.mid(line.textStart(), line.textLength());
            // The last allowed line takes all the remaining text, not just what fits, because
            // elidedText adds the ellipsis only when its input is too wide. Earlier lines lose the
            // space at the wrap.
            parts << (i == lines - 1 ? metrics.elidedText(shown.mid(line.textStart()), Qt::ElideRight, text.width())
                                     : part.trimmed());
        }
        layout.endLayout();
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, parts.join(QLatin1Char('\n')));
        painter->restore();
    }
};

// The phone card of one past order, painted.
class PastOrderCardDelegate : public QStyledItemDelegate {
public:
    // An empty busy function counts as never busy, but the tapped function is called without a
    // test and has to be set.
    PastOrderCardDelegate(std::function<bool(const orders::PastOrderModel &)> busy, std::function<void(int)> tapped,
                          QObject *parent)
        : QStyledItemDelegate(parent), m_busy(std::move(busy)), m_tapped(std::move(tapped))
    {
    }

    static QRect cardRect(const QRect &item) { return item.adjusted(8, 6, -8, -6); }
    // Used for painting and for hit testing alike, so the two cannot drift apart. An item 400 wide
    // and 200 high at the origin gives a card from (8, 6) to (391, 193), and a button at (20,
    // 136), 360 wide and 45 high.
    static QRect buttonRect(const QRect &item)
    {
        const QRect card = cardRect(item);
        return QRect(card.left() + 12, card.bottom() - 12 - 45, card.width() - 24, 45);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The height is the same for all cards, which the view's uniform item sizes rely on.
        return QSize(option.rect.width(), PastOrderCard::kCardHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const orders::PastOrderModel &order = orderAt(index);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect card = cardRect(option.rect);
        painter->setPen(QColor(theme::kGrey300));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(card, 8, 8);

        QRect line(card.left() + 12, card.top() + 10, card.width() - 24, 24);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(QColor(theme::kTextPrimary));
        // Badges from the right: not synced, then the method.
        int right = line.right();
        // Places a badge with its right edge at the running position, then moves that position 6
        // pixels past its left edge. With the edge at 379 and a text 60 wide, the box is 76 wide
        // from 304 to 379, and the next badge ends at 298. It changes the painter's pen, brush and
        // font.
        const auto badge = [&](const QString &text, QColor fill, QColor ink) {
            const QFontMetrics metrics(option.font);
            const int width = metrics.horizontalAdvance(text) + 16;
            const QRect box(right - width + 1, line.top(), width, line.height());
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(box, 4, 4);
            painter->setPen(ink);
            painter->setFont(option.font);
            painter->drawText(box, Qt::AlignCenter, text);
            right = box.left() - 6;
        };
        if (!order.isSync)
            badge(l10n::tr("menu_screen_not_synced"), QColor(theme::kFailureRed), Qt::white);
        badge(pastrows::orderMethodText(order.orderObject), QColor(theme::kGrey300), QColor(theme::kTextPrimary));
        // The badges left their own font and ink in the painter, so both are set again for the
        // order number.
        painter->setFont(bold);
        painter->setPen(QColor(theme::kTextPrimary));
        // The order number gets what the badges left over; the lower bound of zero avoids a
        // negative width when they fill the line.
        const QRect idRect(line.left(), line.top(), std::max(0, right - line.left()), line.height());
        const QString id = QLatin1Char('#') + pastrows::orNotAvailable(order.posOrderId);
        painter->drawText(idRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(id, Qt::ElideRight, idRect.width()));

        const QList<std::pair<const char *, QString>> rows{
            {"order_detail_customer", order.orderObject.userName},
            {"order_detail_date", pastrows::dateText(order)},
            {"order_detail_total_amount", pastrows::totalText(order)},
        };
        // Measured from the card's top, the head line covers 10 to 33, so the three rows start at
        // 41, 65 and 89 and the last ends at 110. More rows need a card high enough to keep them
        // clear of the button, which hangs from the bottom edge.
        int top = line.bottom() + 8;
        for (const auto &[key, value] : rows) {
            const QRect row(line.left(), top, line.width(), 22);
            const QString label = l10n::tr(key).toUpper() + QLatin1Char(':');
            painter->setFont(option.font);
            painter->setPen(QColor(theme::kGrey500));
            painter->drawText(row, Qt::AlignLeft | Qt::AlignVCenter, label);
            // The label is measured in the font it was drawn with, so the value is elided within
            // the rest of the row and does not run into it.
            const int labelWidth = QFontMetrics(option.font).horizontalAdvance(label) + 12;
            const QRect valueRect = row.adjusted(labelWidth, 0, 0, 0);
            painter->setPen(QColor(theme::kTextPrimary));
            painter->drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter,
                              QFontMetrics(option.font)
                                  .elidedText(pastrows::orNotAvailable(value), Qt::ElideRight, valueRect.width()));
            top += 24;
        }
        // Restored before the button is drawn, because paintButton derives its bold font from the
        // one the painter holds.
        painter->restore();
        PastOrderPaymentDelegate::paintButton(painter, buttonRect(option.rect), order, m_busy && m_busy(order));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!isPaymentRelease(event, buttonRect(option.rect)))
            return false;
        // The model's row is handed on, not the order, so the receiver looks the record up again.
        m_tapped(index.row());
        return true;
    }

private:
    std::function<bool(const orders::PastOrderModel &)> m_busy;
    std::function<void(int)> m_tapped;
};

}   // namespace

PastOrderPaymentDelegate::PastOrderPaymentDelegate(std::function<bool(const orders::PastOrderModel &)> busy,
                                                   QObject *parent)
    : QStyledItemDelegate(parent), m_busy(std::move(busy))
{
}

QRect PastOrderPaymentDelegate::buttonRect(const QRect &cell, bool compact)
{
    // The compact form leaves a margin inside a table cell: a row of 60 gives a button 36 high and
    // 12 narrower than the cell. Painting and hit testing both have to ask for the same form.
    if (!compact)
        return cell;
    return cell.adjusted(6, 12, -6, -12);
}

// Draws one of three looks: outlined in white for split payments, grey for a credit account and
// teal for other methods. A split takes precedence over both the credit colour and the busy arc,
// as its payments can only be viewed.
void PastOrderPaymentDelegate::paintButton(QPainter *painter, const QRect &rect, const orders::PastOrderModel &order,
                                           bool busy)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor teal(theme::kBrandTeal);
    const bool split = pastrows::hasSplitPayments(order);
    const bool credit = !split && pastrows::isCreditAccount(order.orderObject.paymentMethod);
    if (split) {
        painter->setPen(teal);
        painter->setBrush(Qt::white);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(credit ? QColor(theme::kGrey500) : teal);
    }
    // The half pixel inset keeps the antialiased one pixel outline within the rectangle instead of
    // spreading over its edge.
    painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius, theme::kCornerRadius);
    if (busy && !split) {
        // A still arc: the row repaints when the change ends.
        const int size = std::min(rect.height() - 8, 18);
        const QRect arc(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size);
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise. The
        // arc starts at the top and covers three quarters, leaving the upper left quarter open.
        painter->drawArc(arc, 90 * 16, -270 * 16);
    } else {
        painter->setPen(split ? teal : QColor(Qt::white));
        QFont font = painter->font();
        font.setBold(true);
        painter->setFont(font);
        const QRect text = rect.adjusted(8, 0, -8, 0);
        painter->drawText(text, Qt::AlignCenter,
                          QFontMetrics(font).elidedText(paymentText(order), Qt::ElideRight, text.width()));
    }
    painter->restore();
}

void PastOrderPaymentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // This column has its own delegate, so it paints the row's background and divider itself to
    // match the neighbouring cells.
    paintRowBackground(painter, option, index);
    const orders::PastOrderModel &order = orderAt(index);
    paintButton(painter, buttonRect(option.rect, true), order, m_busy && m_busy(order));
}

bool PastOrderPaymentDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                           const QModelIndex &index)
{
    if (!isPaymentRelease(event, buttonRect(option.rect, true)))
        return false;
    // Returning true after the signal marks the release as handled by the delegate.
    emit paymentTapped(index.row());
    return true;
}

PastOrderTable::PastOrderTable(PastOrderTableModel *model, std::function<bool(const orders::PastOrderModel &)> busy,
                               QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("pastOrderTable"));
    setModel(model);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(false);
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Styled with the view itself: set through the look helper.
    AppStyle::setLook(horizontalScrollBar(), "variant", QStringLiteral("slimAccent"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(pastrows::kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(48);
    // Views do not take ownership of a delegate, so both delegates are made children of the table
    // to be deleted with it.
    setItemDelegate(new PastOrderCellDelegate(this));
    auto *payment = new PastOrderPaymentDelegate(std::move(busy), this);
    setItemDelegateForColumn(pastrows::kPaymentColumn, payment);
    connect(payment, &PastOrderPaymentDelegate::paymentTapped, this, &PastOrderTable::paymentTapped);
    // The view's clicked signal also covers the payment column, so that column is left out here;
    // otherwise one tap would open the payment and the details together.
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != pastrows::kPaymentColumn)
            emit orderTapped(index.row());
    });
}

// Shares out 95 percent of the window's width, but at least 900 pixels, so a narrow window scrolls
// sideways instead of squeezing the columns. A window of 1200 gives 1140, and with 17 shares the
// columns are 134 wide and the customer's 201. Multiplying before the integer division keeps the
// loss below one pixel per column.
void PastOrderTable::fitColumns()
{
    const QList<int> shares = pastrows::columnShares();
    int sum = 0;
    for (int share : shares)
        sum += share;
    const int width = std::max(int((window() ? window()->width() : this->width()) * 0.95), 900);
    for (int column = 0; column < shares.size(); ++column)
        setColumnWidth(column, width * shares.at(column) / sum);
}

void PastOrderTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void PastOrderTable::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Fitted again on showing, because the width comes from the top-level window, which may have
    // changed since the last resize of the table.
    fitColumns();
}

PastOrderCard::PastOrderCard(PastOrderTableModel *model, std::function<bool(const orders::PastOrderModel &)> busy,
                             QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("pastOrderCards"));
    setModel(model);
    // The list shows a single model column, but the delegate reads the whole record through the
    // index, so which column it is does not affect the card.
    setModelColumn(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The delegate has no signal of its own and reports through this callback. As a child of the
    // view it does not outlive the captured pointer.
    setItemDelegate(new PastOrderCardDelegate(
        std::move(busy), [this](int row) { emit paymentTapped(row); }, this));
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit orderTapped(index.row()); });
}

}   // namespace ordering
