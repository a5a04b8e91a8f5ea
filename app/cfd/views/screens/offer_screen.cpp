/*
 * Lays out two panes side by side, the offer and a compact cart, and fills both from the provider
 * on each refresh(). The constructor fixes the structure, fonts and constant colours; texts, rows
 * and theme colours are set again each time, so a changed language or theme needs no rebuilding
 * here. The total under the cart is painted by a small widget of its own, which keeps the colour
 * and the formatted amount between paints.
 */
#include "cfd/views/screens/offer_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/cfd_pane.h"
#include "cfd/views/widgets/cfd_pill.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace cfd {

// The total of the compact cart, white on the theme colour.
class OfferTotalBar : public QWidget {
public:
    explicit OfferTotalBar(QWidget *parent) : QWidget(parent), m_font(cfdFont(20, QFont::Bold)) { setFixedHeight(64); }

    // Keeps the values and asks for a repaint; the drawing itself happens later in paintEvent().
    void set(const QColor &color, const QString &amount)
    {
        m_color = color;
        m_amount = amount;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // No pen while the bar is filled, or it would get an outline; the white pen set afterwards
        // is for the text.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
        painter.setPen(Qt::white);
        painter.setFont(m_font);
        // Label and amount share this one rectangle, 20 in from either side, and differ only in
        // alignment.
        const QRect inner = rect().adjusted(20, 0, -20, 0);
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, l10n::tr("cfd_total"));
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, m_amount);
    }

private:
    QColor m_color;
    QString m_amount;
    QFont m_font;
};

OfferScreen::OfferScreen(const CustomerDisplayProvider &display, QWidget *parent)
    : CfdScreenView(display, Background::none, parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *offerPane = new CfdPane(this);
    offerPane->setFill(QColor::fromRgba(kCfdFaintAmber));
    auto *offerColumn = new QVBoxLayout(offerPane);
    offerColumn->setContentsMargins(48, 48, 48, 48);
    offerColumn->setSpacing(24);
    offerColumn->addStretch(1);
    m_pill = new CfdPill(offerPane);
    m_pill->setFont(cfdFont(18, QFont::Bold));
    m_pill->setColors(QColor::fromRgba(kCfdAmber), Qt::white);
    offerColumn->addWidget(m_pill, 0, Qt::AlignHCenter);
    m_offer = cfdLabel(offerPane, 44, QFont::Bold, QColor::fromRgba(kCfdInk), Qt::AlignCenter, true);
    offerColumn->addWidget(m_offer);
    m_ask = cfdLabel(offerPane, 18, QFont::Medium, QColor::fromRgba(kCfdGreyText), Qt::AlignCenter, true);
    offerColumn->addWidget(m_ask);
    offerColumn->addStretch(1);
    // Stretch 3 here against 2 for the cart: a screen 1000 wide gives 600 to the offer and 400 to
    // the cart, as far as the contents allow.
    row->addWidget(offerPane, 3);

    m_cartPane = new CfdPane(this);
    auto *cartColumn = new QVBoxLayout(m_cartPane);
    cartColumn->setContentsMargins(28, 32, 28, 28);
    cartColumn->setSpacing(12);
    m_yourOrder = cfdLabel(m_cartPane, 22, QFont::Bold, QColor::fromRgba(kCfdInk), Qt::AlignLeft);
    cartColumn->addWidget(m_yourOrder);
    m_list = new CfdCartList(CfdCartList::Style::compact, m_cartPane);
    // The list takes all spare height, which holds the total at the bottom of the pane.
    cartColumn->addWidget(m_list, 1);
    m_total = new OfferTotalBar(m_cartPane);
    cartColumn->addWidget(m_total);
    row->addWidget(m_cartPane, 2);
}

void OfferScreen::refresh()
{
    const CustomerDisplayProvider &d = display();
    m_pill->setText(l10n::tr("cfd_todays_offer"));
    // Only the first offer is shown. The test for an empty list must come before first(), which
    // needs an element.
    m_offer->setText(d.offers().isEmpty() ? QString() : d.offers().first());
    m_ask->setText(l10n::tr("cfd_ask_cashier_to_add"));
    m_cartPane->setFill(colors().lite);
    m_yourOrder->setText(l10n::tr("cfd_your_order"));
    m_list->setColors(colors().primary, colors().lite);
    m_list->setRows(CfdCartList::rowsOf(d.items(), d.currency(), CfdCartList::Style::compact));
    m_total->set(colors().primary, money(d.currency(), d.total()));
}

QString OfferScreen::offerText() const
{
    return m_offer->text();
}

// Returned by reference, so a caller that needs the rows beyond this screen's life must copy them.
const QList<CfdCartRow> &OfferScreen::rows() const
{
    return m_list->rows();
}

}   // namespace cfd
