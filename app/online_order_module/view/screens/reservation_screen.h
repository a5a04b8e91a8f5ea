#pragma once

#include <QWidget>

namespace onlineorder {

// The web store's table reservations, by day, with their answers.
class ReservationScreen : public QWidget {
    Q_OBJECT

public:
    explicit ReservationScreen(bool showAppBar = true, QWidget *parent = nullptr);
};

}   // namespace onlineorder
