#pragma once

#include "online_order_module/reservation/table_reservation_model.h"
#include "shared/table/record_table_model.h"

#include <QColor>
#include <QIcon>
#include <QRect>
#include <QString>

class QPainter;

namespace onlineorder {

// What the table and the cards show of a reservation.
namespace reservationrows {

// The answer chip: pending, accepted, and anything else as declined.
QString statusText(int accept);
QColor statusColor(int accept);
// The booked day in the shop's pattern and the time, one blank apart.
QString when(const TableReservationModel &reservation);
QString fullName(const TableReservationModel &reservation);
// "-" in place of an empty text.
QString orDash(const QString &text);

}   // namespace reservationrows

// The reservations on screen, in the order of the list they come from. Its
// last column answers a request in the New requests section and shows the
// chip elsewhere, under a header to match.
class ReservationTableModel : public RecordTableModel<TableReservationModel> {
public:
    enum Column { When, Name, Email, Mobile, Notes, Guests, Answer };

    explicit ReservationTableModel(QObject *parent = nullptr);

    void setRequests(bool requests);
    bool showsRequests() const { return m_requests; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool m_requests = true;
};

// Painting shared by the table's cells and the phone cards.
namespace reservationpaint {

enum class Glyph { calendar, close, person, email, phone, notes, print };

void paintGlyph(QPainter *painter, const QRectF &box, Glyph glyph, const QColor &color);
QIcon glyphIcon(Glyph glyph, const QColor &color, int size = 20);
void paintChip(QPainter *painter, const QRect &rect, int accept, const QFont &font);
// A turning arc, as the shared spinner draws it, `size` wide in `area`'s centre.
void paintSpinner(QPainter *painter, const QRect &area, int size, const QColor &color, int angle);

// Accept is filled teal, decline outlined red; a busy button shows a spinner
// in place of its label.
enum class Answer { accept, decline };
void paintAnswerButton(QPainter *painter, const QRect &rect, Answer answer, bool busy, int angle, const QFont &font);

struct AnswerButtons {
    QRect accept;
    QRect decline;
};
// Two buttons of equal width, 10 apart, across `area`: accept first in the
// table, decline first on the cards.
AnswerButtons answerButtons(const QRect &area, bool acceptFirst);
// The answer of a click at `at`: 1 accept, 2 decline, 0 neither.
int answerAt(const AnswerButtons &buttons, const QPoint &at);

}   // namespace reservationpaint

}   // namespace onlineorder
