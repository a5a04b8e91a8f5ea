/*
 * Paints each reservation as a card in a list view and turns clicks on the painted buttons into
 * answered(). The cards hold no widgets: the delegate computes the button rectangles from the
 * item's rectangle when painting, and again when a mouse button is released, so both must use the
 * same geometry. Whether a request is being sent is asked of the `busy` callback by trId.
 * refresh() starts or stops the spinner timer by that callback and lays the cards out again; it
 * runs on model resets and row changes and must be called by hand when only the busy state or the
 * section changed.
 */
#include "online_order_module/view/widgets/reservation/reservation_card.h"

#include "online_order_module/view/widgets/reservation/reservation_cells.h"
#include "shared/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace onlineorder {

namespace {

constexpr int kCardSpinFrameMs = 40;
constexpr int kCardMarginX = 8;
constexpr int kCardMarginY = 6;
constexpr int kCardPadding = 12;
constexpr int kInfoRowHeight = 26;
constexpr int kNameRowHeight = 32;
constexpr int kCardButtonHeight = 45;
constexpr int kCardChipWidth = 100;

// The margins lie inside the item, so two neighbouring cards stand 12 apart without any list
// spacing.
QRect cardBox(const QRect &item)
{
    return item.adjusted(kCardMarginX, kCardMarginY, -kCardMarginX, -kCardMarginY);
}

// Measured up from the card's bottom edge, so the buttons keep their place whether or not there is
// a notes row. acceptRect() and declineRect() use it as well.
QRect cardButtonArea(const QRect &item)
{
    const QRect card = cardBox(item);
    return QRect(card.left() + kCardPadding, card.bottom() - kCardPadding - kCardButtonHeight,
                 card.width() - 2 * kCardPadding, kCardButtonHeight);
}

// ReservationCard._infoRow: an icon and its text; `isBold` for the name.
void infoRow(QPainter *painter, const QRect &row, reservationpaint::Glyph glyph, const QString &text, const QFont &font,
             bool isBold = false)
{
    const QColor grey = theme::color(theme::kGrey500);
    // The icon is 18 square and centred on the row; the text starts at 26, which leaves 8 between
    // them.
    reservationpaint::paintGlyph(painter, QRectF(row.left(), row.center().y() - 9, 18, 18), glyph, grey);
    painter->save();
    QFont shown = font;
    if (isBold) {
        shown.setBold(true);
        // A font set in points has a pixelSize() of -1, so the size is scaled in the unit the font
        // was given in. A 15 pixel font becomes 18.
        if (font.pixelSize() > 0)
            shown.setPixelSize(qRound(font.pixelSize() * 1.2));
        else
            shown.setPointSizeF(font.pointSizeF() * 1.2);
    }
    painter->setFont(shown);
    painter->setPen(isBold ? theme::color(theme::kBlack) : theme::color(theme::kTextPrimary));
    const QRect textRect = row.adjusted(26, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(shown).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

// Paints the cards and reads the clicks on them. The view's state comes in through callbacks, so
// the busy flag and the angle are read fresh at each paint.
class ReservationCardDelegate : public QStyledItemDelegate {
public:
    ReservationCardDelegate(std::function<bool(int)> busy, std::function<int()> angle,
                            std::function<void(int, int)> answered, QObject *parent)
        : QStyledItemDelegate(parent), m_busy(std::move(busy)), m_angle(std::move(angle)),
          m_answered(std::move(answered))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the view shows a ReservationTableModel directly; a proxy model
        // in between would break it here, in paint() and in editorEvent().
        const auto *model = static_cast<const ReservationTableModel *>(index.model());
        return QSize(option.rect.width(),
                     ReservationCard::cardHeight(model->record(index.row()), model->showsRequests()));
    }

    // Lays the rows from top to bottom in the order and with the heights that cardHeight() adds
    // up. A row added here must be counted there too, or it runs into the buttons or out of the
    // card.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        using reservationpaint::Glyph;
        const auto *model = static_cast<const ReservationTableModel *>(index.model());
        const TableReservationModel &reservation = model->record(index.row());
        const bool requests = model->showsRequests();
        const QRect card = cardBox(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(theme::color(theme::kGrey300));
        painter->setBrush(Qt::white);
        // Moved in by half a pixel so that the one pixel border falls on whole pixels.
        painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter->restore();

        const QRect inside = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
        QRect row(inside.left(), inside.top(), inside.width(), kInfoRowHeight);
        // The date gets two thirds of the width and the guests the rest: of 300, that is 200 and
        // 100.
        const int twoThirds = row.width() * 2 / 3;
        infoRow(painter, QRect(row.left(), row.top(), twoThirds, row.height()), Glyph::calendar,
                reservationrows::when(reservation), option.font);
        infoRow(painter, QRect(row.left() + twoThirds, row.top(), row.width() - twoThirds, row.height()), Glyph::person,
                QString::number(reservation.noGuest) + QStringLiteral(" Person"), option.font);

        // QRect::bottom() is the last row of pixels inside the rectangle, so the next row starts
        // at bottom() + 1.
        QRect name(inside.left(), row.bottom() + 1, inside.width(), kNameRowHeight);
        if (!requests) {
            // The chip ends flush with the right edge. With name.right() at 299 it covers 200 to
            // 299, and the name is then cut to end at 192.
            const QRect chip(name.right() + 1 - kCardChipWidth, name.center().y() - 13, kCardChipWidth, 26);
            reservationpaint::paintChip(painter, chip, reservation.accept, option.font);
            name.setRight(chip.left() - 8);
        }
        infoRow(painter, name, Glyph::person, reservationrows::fullName(reservation), option.font, true);
        row = QRect(inside.left(), name.bottom() + 1, inside.width(), kInfoRowHeight);
        infoRow(painter, row, Glyph::email, reservation.email, option.font);
        row.translate(0, kInfoRowHeight);
        infoRow(painter, row, Glyph::phone, reservation.mobileNumber, option.font);
        if (!reservation.description.isEmpty()) {
            row.translate(0, kInfoRowHeight);
            infoRow(painter, row, Glyph::notes, reservation.description, option.font);
        }
        if (!requests)
            return;
        // ReservationCard._acceptDeclineButton: both stay, disabled with a
        // spinner each, while the status is being sent.
        const bool busy = m_busy(reservation.trId);
        const reservationpaint::AnswerButtons buttons =
            reservationpaint::answerButtons(cardButtonArea(option.rect), false);
        reservationpaint::paintAnswerButton(painter, buttons.decline, reservationpaint::Answer::decline, busy,
                                            m_angle(), option.font);
        reservationpaint::paintAnswerButton(painter, buttons.accept, reservationpaint::Answer::accept, busy, m_angle(),
                                            option.font);
    }

    // The view hands mouse events to this method even with edit triggers switched off, which is
    // how painted buttons can be clicked. Returning true marks the event as handled.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *reservations = static_cast<const ReservationTableModel *>(model);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const TableReservationModel &reservation = reservations->record(index.row());
        // A request being sent takes no second answer, although its buttons are still painted.
        if (!reservations->showsRequests() || mouse->button() != Qt::LeftButton || m_busy(reservation.trId))
            return false;
        const reservationpaint::AnswerButtons buttons =
            reservationpaint::answerButtons(cardButtonArea(option.rect), false);
        // The mouse position and option.rect are both in viewport coordinates, so they compare
        // directly.
        const int answer = reservationpaint::answerAt(buttons, mouse->position().toPoint());
        if (answer == 0)
            return false;
        m_answered(reservation.trId, answer);
        return true;
    }

private:
    std::function<bool(int)> m_busy;
    std::function<int()> m_angle;
    std::function<void(int, int)> m_answered;
};

}   // namespace

ReservationCard::ReservationCard(ReservationTableModel *model, std::function<bool(int id)> busy, QWidget *parent)
    : QListView(parent), m_model(model), m_busy(std::move(busy))
{
    setObjectName(QStringLiteral("reservationCards"));
    setModel(model);
    setModelColumn(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setFrameShape(QFrame::NoFrame);
    // The callbacks capture the view, which is the delegate's parent and so outlives them. An
    // empty busy function counts as never busy.
    setItemDelegate(new ReservationCardDelegate([this](int id) { return m_busy && m_busy(id); },
                                                [this] { return m_angle; },
                                                [this](int id, int status) { emit answered(id, status); }, this));
    m_spin.setInterval(kCardSpinFrameMs);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        // 12 degrees every 40 ms make a full turn in 30 steps, or 1.2 seconds.
        m_angle = (m_angle + 12) % 360;
        viewport()->update();
    });
    connect(model, &QAbstractItemModel::modelReset, this, &ReservationCard::refresh);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ReservationCard::refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ReservationCard::refresh);
}

int ReservationCard::cardHeight(const TableReservationModel &reservation, bool requests)
{
    // Without notes this is 2 * (6 + 12) + 32 + 3 * 26 = 146. Notes add 26 and the buttons 10 +
    // 45, so a request with notes is 227 high.
    int height = 2 * (kCardMarginY + kCardPadding) + kNameRowHeight + 3 * kInfoRowHeight;
    if (!reservation.description.isEmpty())
        height += kInfoRowHeight;
    if (requests)
        height += 10 + kCardButtonHeight;
    return height;
}

void ReservationCard::refresh()
{
    bool spinning = false;
    // Outside the requests section no buttons are painted, so the timer need not run there.
    if (m_model->showsRequests() && m_busy) {
        for (const TableReservationModel &reservation : m_model->records())
            spinning = spinning || m_busy(reservation.trId);
    }
    // An active timer is left alone, since start() would begin its interval again.
    if (spinning && !m_spin.isActive())
        m_spin.start();
    else if (!spinning)
        m_spin.stop();
    // A section change alters the cards' heights.
    doItemsLayout();
    viewport()->update();
}

QRect ReservationCard::acceptRect(int row) const
{
    // The row is checked first, as the list may have shrunk since the caller learned of it.
    if (!m_model->showsRequests() || row < 0 || row >= m_model->rowCount())
        return {};
    // visualRect() follows the scroll position, so the result holds only until the list is
    // scrolled or laid out again.
    return reservationpaint::answerButtons(cardButtonArea(visualRect(m_model->index(row, 0))), false).accept;
}

QRect ReservationCard::declineRect(int row) const
{
    if (!m_model->showsRequests() || row < 0 || row >= m_model->rowCount())
        return {};
    return reservationpaint::answerButtons(cardButtonArea(visualRect(m_model->index(row, 0))), false).decline;
}

}   // namespace onlineorder
