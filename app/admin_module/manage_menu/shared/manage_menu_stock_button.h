#pragma once

#include <QAbstractButton>
#include <QTimer>

namespace managemenu {

// The available / sold-out button as a control of its own, for rows made of
// widgets: it shows the state it is given and reports taps; the owner flips
// the state. While busy it shows a spinner and takes no taps.
class ManageMenuStockButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ManageMenuStockButton(QWidget *parent = nullptr);

    void setAvailable(bool available);
    bool isAvailable() const { return m_available; }
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_available = true;
    bool m_busy = false;
    QTimer m_spin;
};

}   // namespace managemenu
