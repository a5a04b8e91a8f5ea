/*
 * Supplies what the reservation table and cards have in common: the texts and colours of a
 * reservation, the table model, and the painting and hit testing of chips, icons, spinners and
 * answer buttons. The accept number runs through all of it: 0 is pending, 1 accepted and anything
 * else declined, and answerAt() returns 1 or 2 to match. The painting functions keep no state, so
 * callers pass in the font, the busy flag and the spinner angle, and each one restores the painter
 * it was given.
 */
#include "online_order_module/view/widgets/reservation/reservation_cells.h"

#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace onlineorder {

namespace {

constexpr int kAnswerGap = 10;

// A colour moved `amount` of the way towards white.
QColor towardsWhite(const QColor &color, double amount)
{
    // At 0.5 a channel of 55 becomes 55 + 200 * 0.5 = 155, while 255 stays as it is. Fractions are
    // cut off.
    const auto mix = [amount](int channel) { return int(channel + (255 - channel) * amount); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

}   // namespace

namespace reservationrows {

QString statusText(int accept)
{
    if (accept == 0)
        return l10n::tr("online_order_pending");
    if (accept == 1)
        return l10n::tr("online_order_accepted");
    // The shared "declined" key is the desk's success toast; the chip and
    // the filter say the status itself.
    return l10n::tr("online_order_reservation_declined");
}

// Branches on the same values as statusText(); a new status needs a case in both, or its colour
// and text will not agree.
QColor statusColor(int accept)
{
    if (accept == 0)
        return towardsWhite(QColor(Qt::yellow), 0.6);
    if (accept == 1)
        return towardsWhite(theme::color(theme::kSuccessGreen), 0.7);
    return towardsWhite(theme::color(theme::kBrandOrange), 0.7);
}

QString when(const TableReservationModel &reservation)
{
    return AppUtils::formatDateString(reservation.reservationDate) + QLatin1Char(' ') + reservation.reservationTime;
}

QString fullName(const TableReservationModel &reservation)
{
    // The blank is added even when one of the names is empty.
    return reservation.firstName + QLatin1Char(' ') + reservation.lastName;
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}   // namespace reservationrows

namespace {

using Column = RecordColumn<TableReservationModel>;

// The order of this list must match the enum Column, because setRequests() and headerData()
// address the last column by its number, Answer.
QList<Column> reservationColumns()
{
    using namespace reservationrows;
    const Column whenColumn{QStringLiteral("online_order_date_and_time"),
                            [](const TableReservationModel &r) { return when(r); }};
    const Column nameColumn{QStringLiteral("online_order_name"),
                            [](const TableReservationModel &r) { return fullName(r); }};
    const Column emailColumn{QStringLiteral("online_order_email"),
                             [](const TableReservationModel &r) { return orDash(r.email); }};
    const Column mobileColumn{QStringLiteral("online_order_mobile_number"),
                              [](const TableReservationModel &r) { return orDash(r.mobileNumber); }};
    const Column notesColumn{QStringLiteral("online_order_notes"),
                             [](const TableReservationModel &r) { return orDash(r.description); }};
    const Column guestsColumn{QStringLiteral("online_order_no_of_persons"),
                              [](const TableReservationModel &r) { return QString::number(r.noGuest); }};
    const Column answerColumn{QStringLiteral("online_order_status"),
                              [](const TableReservationModel &r) { return statusText(r.accept); }};
    return {whenColumn, nameColumn, emailColumn, mobileColumn, notesColumn, guestsColumn, answerColumn};
}

}   // namespace

ReservationTableModel::ReservationTableModel(QObject *parent)
    : RecordTableModel<TableReservationModel>(
        reservationColumns(), [](const TableReservationModel &r) { return QString::number(r.trId); }, parent)
{
}

// Announces only the header and the cells of the last column, the only things that depend on the
// section. Row heights are not announced, so a view whose rows depend on it has to lay itself out
// again.
void ReservationTableModel::setRequests(bool requests)
{
    if (requests == m_requests)
        return;
    m_requests = requests;
    emit headerDataChanged(Qt::Horizontal, Answer, Answer);
    // An empty model has no valid first and last index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0, Answer), index(rowCount() - 1, Answer));
}

QVariant ReservationTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the title shown for the Answer column is replaced; other roles and sections keep the
    // base model's answer.
    if (section == Answer && orientation == Qt::Horizontal && role == Qt::DisplayRole && m_requests)
        return l10n::tr("online_order_accept_and_decline");
    return RecordTableModel<TableReservationModel>::headerData(section, orientation, role);
}

namespace reservationpaint {

void paintGlyph(QPainter *painter, const QRectF &box, Glyph glyph, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The glyph is drawn in the largest square that fits, centred in the box, so it is not
    // stretched when the box is wider than high.
    const qreal s = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // The line grows with the glyph but stays at least 1.5 wide: 18 gives 1.5 and 24 gives 2.
    QPen pen(color, std::max(1.5, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Maps fractions of the square to points: in a square of 20 at the origin, at(0.15, 0.4) is
    // (3, 8).
    const auto at = [&b](qreal x, qreal y) { return QPointF(b.left() + x * b.width(), b.top() + y * b.height()); };
    switch (glyph) {
    case Glyph::calendar:
        painter->drawRoundedRect(QRectF(at(0.15, 0.22), at(0.85, 0.85)), s / 14, s / 14);
        painter->drawLine(at(0.15, 0.40), at(0.85, 0.40));
        painter->drawLine(at(0.35, 0.12), at(0.35, 0.28));
        painter->drawLine(at(0.65, 0.12), at(0.65, 0.28));
        break;
    case Glyph::close:
        painter->drawLine(at(0.25, 0.25), at(0.75, 0.75));
        painter->drawLine(at(0.75, 0.25), at(0.25, 0.75));
        break;
    case Glyph::person:
        painter->drawEllipse(QRectF(at(0.35, 0.12), at(0.65, 0.42)));
        // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the
        // ellipse, the shoulders. The rectangle reaches below the square, to 1.12, but the drawn
        // half ends at its middle, 0.82.
        painter->drawArc(QRectF(at(0.18, 0.52), at(0.82, 1.12)), 0, 180 * 16);
        break;
    case Glyph::email:
        painter->drawRect(QRectF(at(0.12, 0.25), at(0.88, 0.75)));
        painter->drawPolyline(QPolygonF({at(0.12, 0.25), at(0.5, 0.52), at(0.88, 0.25)}));
        break;
    case Glyph::phone:
        painter->drawRoundedRect(QRectF(at(0.3, 0.1), at(0.7, 0.9)), s / 12, s / 12);
        painter->drawLine(at(0.45, 0.78), at(0.55, 0.78));
        break;
    case Glyph::notes:
        painter->drawRect(QRectF(at(0.2, 0.12), at(0.8, 0.88)));
        for (qreal y : {0.32, 0.5, 0.68})
            painter->drawLine(at(0.32, y), at(0.68, y));
        break;
    case Glyph::print:
        painter->drawRect(QRectF(at(0.3, 0.12), at(0.7, 0.38)));
        painter->drawRoundedRect(QRectF(at(0.12, 0.38), at(0.88, 0.7)), s / 14, s / 14);
        painter->drawRect(QRectF(at(0.3, 0.58), at(0.7, 0.88)));
        break;
    }
    painter->restore();
}

QIcon glyphIcon(Glyph glyph, const QColor &color, int size)
{
    // Twice the pixels at a device pixel ratio of 2 keep the icon sharp on dense screens. For size
    // 20 the pixmap has 40 pixels a side, while painting still uses coordinates from 0 to 20.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintGlyph(&painter, QRectF(0, 0, size, size), glyph, color);
    // Painting must be finished before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

void paintChip(QPainter *painter, const QRect &rect, int accept, const QFont &font)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(reservationrows::statusColor(accept));
    painter->drawRoundedRect(rect, 6, 6);
    QFont chip = font;
    chip.setWeight(QFont::DemiBold);
    painter->setFont(chip);
    painter->setPen(theme::color(theme::kTextPrimary));
    // Measured in the heavier font it is drawn in, with 4 left free on each side.
    const QString text =
        QFontMetrics(chip).elidedText(reservationrows::statusText(accept), Qt::ElideRight, rect.width() - 8);
    painter->drawText(rect, Qt::AlignCenter, text);
    painter->restore();
}

void paintSpinner(QPainter *painter, const QRect &area, int size, const QColor &color, int angle)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, size / 10.0);
    // Pulled in by half the pen on each side, because the stroke lies half outside its path; the
    // ring with its stroke is then exactly `size` wide.
    const QRectF box(area.center().x() - size / 2.0 + pen / 2, area.center().y() - size / 2.0 + pen / 2, size - pen,
                     size - pen);
    QColor track = color;
    track.setAlphaF(0.2f);
    painter->setPen(QPen(track, pen));
    painter->drawEllipse(box);
    painter->setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Positive angles run anticlockwise in Qt, so the minus sign makes a growing angle turn the
    // arc clockwise. The arc spans 100 degrees over the fainter full ring.
    painter->drawArc(box, -angle * 16, 100 * 16);
    painter->restore();
}

void paintAnswerButton(QPainter *painter, const QRect &rect, Answer answer, bool busy, int angle, const QFont &font)
{
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor red = theme::color(theme::kFailureRed);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (answer == Answer::accept) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(busy ? towardsWhite(teal, 0.3) : teal);
    } else {
        // Decline keeps its white fill when busy and only its outline turns paler; accept has no
        // outline, so its fill does.
        painter->setPen(QPen(busy ? towardsWhite(red, 0.4) : red, 1));
        painter->setBrush(Qt::white);
    }
    painter->drawRoundedRect(box, theme::kCornerRadius, theme::kCornerRadius);
    const QColor ink = answer == Answer::accept ? theme::color(theme::kWhite) : red;
    if (busy) {
        // The spinner shrinks to stay 3 clear of the top and bottom edges: a button 45 high allows
        // at most 39.
        paintSpinner(painter, rect, std::min(theme::kButtonSpinnerSize, rect.height() - 6), ink, angle);
    } else {
        painter->setFont(font);
        painter->setPen(ink);
        const QString label = l10n::tr(answer == Answer::accept ? "online_order_accept" : "online_order_decline");
        painter->drawText(rect, Qt::AlignCenter,
                          QFontMetrics(font).elidedText(label, Qt::ElideRight, rect.width() - 6));
    }
    painter->restore();
}

AnswerButtons answerButtons(const QRect &area, bool acceptFirst)
{
    // Both widths are rounded down and an odd pixel goes into the gap. An area 210 wide gives two
    // buttons of 100 with 10 between them; 211 gives the same buttons with 11 between.
    const int width = (area.width() - kAnswerGap) / 2;
    const QRect first(area.left(), area.top(), width, area.height());
    const QRect second(area.right() + 1 - width, area.top(), width, area.height());
    // The fields are filled in the order accept, decline, so only the places change and callers
    // can go by name.
    return acceptFirst ? AnswerButtons{first, second} : AnswerButtons{second, first};
}

// The 0 for a miss is not the pending status 0; callers must drop it instead of sending it on as
// an answer.
int answerAt(const AnswerButtons &buttons, const QPoint &at)
{
    if (buttons.accept.contains(at))
        return 1;
    return buttons.decline.contains(at) ? 2 : 0;
}

}   // namespace reservationpaint

}   // namespace onlineorder
