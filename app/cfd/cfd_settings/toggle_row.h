#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class ToggleSwitch;

namespace cfd {

// A framed row with a title, an optional subtitle under it and a switch at
// the right. Operating the switch calls the handler with the new value;
// setValue() only shows a value.
class ToggleRow : public QFrame {
    Q_OBJECT

public:
    ToggleRow(const QString &title, const QString &subtitle, std::function<void(bool)> onChange,
              QWidget *parent = nullptr);

    void setValue(bool on);
    bool value() const;
    ToggleSwitch *toggle() const { return m_switch; }

private:
    ToggleSwitch *m_switch = nullptr;
};

}   // namespace cfd
