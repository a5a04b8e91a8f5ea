#pragma once

#include "authentication/data/login_models.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The two-way pill of the restaurant login form: restaurant or partner.
// It shows the mode it is given and reports a tap on the other half; it
// never changes the mode itself.
class LoginModeToggle : public QWidget {
    Q_OBJECT

public:
    LoginModeToggle(LoginMode mode, std::function<void(LoginMode)> onChanged, QWidget *parent = nullptr);

    LoginMode mode() const { return m_mode; }
    void setMode(LoginMode mode);
    void setCompact(bool compact);

    QAbstractButton *restaurantSegment() const { return m_restaurant; }
    QAbstractButton *partnerSegment() const { return m_partner; }
    // Where the thumb sits: 0 under the start half, 1 under the end half.
    double thumbPosition() const { return m_thumb; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    LoginMode m_mode;
    std::function<void(LoginMode)> m_onChanged;
    QAbstractButton *m_restaurant;
    QAbstractButton *m_partner;
    double m_thumb = 0;
    bool m_compact = false;
    QVariantAnimation m_slide;
};
