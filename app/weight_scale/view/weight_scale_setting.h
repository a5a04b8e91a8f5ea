#pragma once

#include <QWidget>

namespace weightscale {

class WeightScaleController;
class ScaleConnectScreen;
class ScaleTestScreen;

// The weighing scale's settings: connect panel and test panel, one above the
// other on a phone, side by side otherwise. It keeps nothing: the link made
// here stays open for the ordering screens when it closes.
class WeightScaleSetting : public QWidget {
    Q_OBJECT

public:
    explicit WeightScaleSetting(WeightScaleController &controller, QWidget *parent = nullptr);

    ScaleConnectScreen *connectPanel() const { return m_connect; }
    ScaleTestScreen *testPanel() const { return m_test; }

private:
    WeightScaleController &m_controller;
    ScaleConnectScreen *m_connect;
    ScaleTestScreen *m_test;
};

}   // namespace weightscale
