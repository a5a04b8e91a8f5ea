#pragma once

#include <QWidget>

class QLabel;

namespace weightscale {

class WeightScaleController;

// The test panel: the live reading in a large box and the testing guide.
class ScaleTestScreen : public QWidget {
    Q_OBJECT

public:
    explicit ScaleTestScreen(WeightScaleController &controller, QWidget *parent = nullptr);

    QLabel *liveReading() const { return m_live; }

private:
    void refresh();

    WeightScaleController &m_controller;
    QLabel *m_live;
};

}   // namespace weightscale
