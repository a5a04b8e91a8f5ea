#pragma once

#include <QWidget>

class CustomDropdown;
class PrimaryButton;

namespace weightscale {

class WeightScaleController;

// The connect panel: the port list and the connect / disconnect button.
class ScaleConnectScreen : public QWidget {
    Q_OBJECT

public:
    explicit ScaleConnectScreen(WeightScaleController &controller, QWidget *parent = nullptr);

    CustomDropdown *portList() const { return m_ports; }
    PrimaryButton *button() const { return m_button; }

private:
    void refresh();

    WeightScaleController &m_controller;
    CustomDropdown *m_ports;
    PrimaryButton *m_button;
};

}   // namespace weightscale
