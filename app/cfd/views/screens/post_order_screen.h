#pragma once

#include "cfd/views/screens/cfd_screen_view.h"

class QLabel;

namespace cfd {

class CfdMark;
class CfdPill;
class CfdQr;
class TablorixBadge;

// After the thanks: a call to action with its QR code (by default, a
// review of the restaurant).
class PostOrderScreen : public CfdScreenView {
public:
    PostOrderScreen(const CustomerDisplayProvider &display, CfdLinks links, QWidget *parent = nullptr);

    void refresh() override;

    QString pillText() const;
    bool pillHasStar() const;
    QString title() const;
    bool showsStars() const;
    QString qrLine() const;
    // Empty when not shown.
    QString secondLine() const;
    const CfdQr &qr() const { return *m_qr; }
    bool showsCornerBadge() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CfdLinks m_links;
    CfdPill *m_pill;
    QLabel *m_title;
    QLabel *m_stars;
    CfdQr *m_qr;
    CfdMark *m_scanner;
    QLabel *m_qrLine;
    QLabel *m_secondLine;
    TablorixBadge *m_badge;
};

}   // namespace cfd
