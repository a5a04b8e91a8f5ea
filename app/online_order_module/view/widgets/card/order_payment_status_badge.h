#pragma once

#include <QWidget>

namespace onlineorder {

// A dot and "Paid" in green, or "Unpaid" in red.
class OrderPaymentStatusBadge : public QWidget {
    Q_OBJECT

public:
    OrderPaymentStatusBadge(bool isPaid, bool isMobile, QWidget *parent = nullptr);

    bool isPaid() const { return m_isPaid; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isPaid;
    QString m_text;
};

}   // namespace onlineorder
