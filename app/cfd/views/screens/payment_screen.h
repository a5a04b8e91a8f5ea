#pragma once

#include "cfd/views/screens/cfd_screen_view.h"

class QLabel;
class QVBoxLayout;

namespace cfd {

class CfdPane;
class CfdPill;
class CfdQr;
class FitLabel;
class PaymentStatusLine;

// The amount due on the left; on the right the payment QR code when there
// is one, else what to do for the payment method; under either, the status.
class PaymentScreen : public CfdScreenView {
public:
    explicit PaymentScreen(const CustomerDisplayProvider &display, QWidget *parent = nullptr);

    void refresh() override;

    static QString statusText(const QString &status);

    bool showsQr() const;
    QString heading() const;
    QString methodSymbol() const;
    QString methodMessage() const;
    QString shownStatus() const;
    bool statusIsRed() const;
    bool showsMethodBadge() const;
    QStringList splitRows() const;
    QString orderLine() const;
    const CfdQr &qr() const { return *m_qr; }

private:
    CfdPane *m_left;
    FitLabel *m_amount;
    QLabel *m_totalLabel;
    QWidget *m_splits;
    QVBoxLayout *m_splitLayout;
    CfdPill *m_badge;
    QLabel *m_order;
    QWidget *m_qrSide;
    QLabel *m_heading;
    CfdQr *m_qr;
    PaymentStatusLine *m_qrStatus;
    QWidget *m_methodSide;
    QLabel *m_symbol;
    QLabel *m_message;
    PaymentStatusLine *m_methodStatus;
};

}   // namespace cfd
