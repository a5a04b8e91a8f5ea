#pragma once

#include <QListView>
#include <QTimer>

#include <functional>

namespace onlineorder {

class ReservationTableModel;
struct TableReservationModel;

// The reservations of narrow windows: one painted card each, in a list that
// scrolls up and down. A card gives the day and time, the persons, the name
// (with the chip outside the New requests section), the e-mail address, the
// phone number, the notes when there are any and, for a request, its
// decline and accept buttons.
class ReservationCard : public QListView {
    Q_OBJECT

public:
    ReservationCard(ReservationTableModel *model, std::function<bool(int id)> busy, QWidget *parent = nullptr);

    // The height of one card in the section shown.
    static int cardHeight(const TableReservationModel &reservation, bool requests);
    // Where the buttons of `row` stand, in the viewport; empty when none.
    QRect acceptRect(int row) const;
    QRect declineRect(int row) const;

    void refresh();

signals:
    void answered(int id, int status);

private:
    ReservationTableModel *m_model;
    std::function<bool(int)> m_busy;
    QTimer m_spin;
    int m_angle = 0;
};

}   // namespace onlineorder
