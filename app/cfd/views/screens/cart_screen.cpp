/*
 * Draws the running order from the display state. refresh() reads the provider, turns it into
 * texts and rows and hands them to the header band, the list and the totals panel; the band and
 * the panel keep their copy and paint from it, so a repaint does not go back to the provider. The
 * text and row rules are static functions that need no widget. prepare() can run on a hidden
 * screen, to have fonts and glyphs loaded before the first refresh with a cart.
 */
#include "cfd/views/screens/cart_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "localization/app_localizations.h"

#include <QFontMetrics>
#include <QPainter>

namespace cfd {

namespace {

constexpr int kHeaderHeight = 96;
constexpr double kListShare = 0.62;
constexpr int kTotalsPadding = 32;

}   // namespace

// The coloured strip with the initial, the restaurant's name and the order pill. It is marked
// opaque, so Qt does not clear it first and paintEvent has to fill the whole rectangle before it
// draws the rest. Its fonts are made once, and fonts() gives the same ones to prepare(), so the
// glyphs loaded ahead are those drawn later.
class CartHeaderBand : public QWidget {
public:
    explicit CartHeaderBand(QWidget *parent)
        : QWidget(parent), m_letterFont(cfdFont(26, QFont::Bold)), m_nameFont(cfdFont(26, QFont::Bold)),
          m_pillFont(cfdFont(16, QFont::DemiBold))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void set(const QColor &color, const QString &name, const QString &pill)
    {
        m_color = color;
        m_name = name;
        m_pill = pill;
        update();
    }
    const QString &pill() const { return m_pill; }
    QList<QFont> fonts() const { return {m_letterFont, m_nameFont, m_pillFont}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        painter.setRenderHint(QPainter::Antialiasing);
        const int tile = 56;
        const QRectF tileRect(kTotalsPadding - 4, (height() - tile) / 2.0, tile, tile);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 56));
        painter.drawRoundedRect(tileRect, 14, 14);
        painter.setPen(Qt::white);
        painter.setFont(m_letterFont);
        painter.drawText(tileRect, Qt::AlignCenter, initialOf(m_name, QStringLiteral("R")));

        // The pill is laid out from the right edge first and the name gets what is left. In a band
        // 1190 wide, a pill text of 200 makes a pill of 236 from 922 to 1158; the name then runs
        // from 102 to 906 and is elided beyond that. Without a pill it may run to 1158.
        int right = width() - kTotalsPadding;
        if (!m_pill.isEmpty()) {
            const QFontMetrics metrics(m_pillFont);
            // 18 pixels of padding on each side of the text, but at most half the band, so a long
            // order text cannot push the name out.
            const int pillWidth = std::min(metrics.horizontalAdvance(m_pill) + 36, width() / 2);
            const QRectF pillRect(right - pillWidth, (height() - 40) / 2.0, pillWidth, 40);
            paintPill(painter, pillRect, QColor(255, 255, 255, 56), Qt::white, m_pillFont, m_pill);
            right = int(pillRect.left()) - 16;
        }
        const int nameLeft = int(tileRect.right()) + 18;
        painter.setPen(Qt::white);
        painter.setFont(m_nameFont);
        painter.drawText(QRect(nameLeft, 0, std::max(0, right - nameLeft), height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(m_nameFont).elidedText(m_name, Qt::ElideRight, std::max(0, right - nameLeft)));
    }

private:
    QColor m_color;
    QString m_name;
    QString m_pill;
    QFont m_letterFont;
    QFont m_nameFont;
    QFont m_pillFont;
};

// The right-hand column: rows run down from the top, while the box with the amount to pay is fixed
// to the bottom and does not move as rows come and go. Opaque like the header band, so the first
// fill has to cover it all.
class CartTotalsPanel : public QWidget {
public:
    explicit CartTotalsPanel(QWidget *parent)
        : QWidget(parent), m_rowFont(cfdFont(18, QFont::Medium)), m_smallFont(cfdFont(15, QFont::Normal)),
          m_labelFont(cfdFont(18, QFont::Medium)), m_totalFont(cfdFont(52, QFont::Bold))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void set(const CfdColors &colors, QList<CfdTotalsRow> rows, const QString &total)
    {
        m_colors = colors;
        m_rows = std::move(rows);
        m_total = total;
        update();
    }
    const QList<CfdTotalsRow> &rows() const { return m_rows; }
    QList<QFont> fonts() const { return {m_rowFont, m_smallFont, m_labelFont, m_totalFont}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colors.lite);
        const int inner = width() - 2 * kTotalsPadding;
        int y = kTotalsPadding;
        // as_const keeps the loop from detaching the list, which may be shared with a caller of
        // shownTotals(). Heights add up as it goes: one normal and two small rows start at 32, 74
        // and 108.
        for (const CfdTotalsRow &row : std::as_const(m_rows)) {
            const QFont &font = row.small ? m_smallFont : m_rowFont;
            const QFontMetrics metrics(font);
            const int rowHeight = row.small ? 34 : 42;
            const int valueWidth = metrics.horizontalAdvance(row.value);
            // The value is drawn whole and the label gives way: in a panel 380 wide the inner
            // width is 316, so a value of 100 leaves the label 200 after the gap of 16.
            const int labelWidth = std::max(0, inner - valueWidth - 16);
            painter.setFont(font);
            painter.setPen(row.color.isValid() ? row.color : QColor::fromRgba(kCfdInk));
            painter.drawText(QRect(kTotalsPadding, y, labelWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                             metrics.elidedText(row.label, Qt::ElideRight, labelWidth));
            painter.drawText(QRect(kTotalsPadding, y, inner, rowHeight), Qt::AlignVCenter | Qt::AlignRight, row.value);
            y += rowHeight;
        }
        const int boxHeight = 150;
        // Measured from the bottom edge: in a panel 600 high the box starts at 418. The label sits
        // at the top of its content and the amount at the bottom, sharing 110 pixels of height.
        const QRectF box(kTotalsPadding, height() - kTotalsPadding - boxHeight, inner, boxHeight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colors.primary);
        painter.drawRoundedRect(box, 20, 20);
        painter.setPen(Qt::white);
        painter.setFont(m_labelFont);
        const QRect content = box.toRect().adjusted(24, 20, -24, -20);
        painter.drawText(content, Qt::AlignTop | Qt::AlignLeft, l10n::tr("cfd_total_to_pay"));
        painter.setFont(fittedFont(m_totalFont, m_total, content.width()));
        painter.drawText(content, Qt::AlignBottom | Qt::AlignLeft, m_total);
    }

private:
    CfdColors m_colors;
    QList<CfdTotalsRow> m_rows;
    QString m_total;
    QFont m_rowFont;
    QFont m_smallFont;
    QFont m_labelFont;
    QFont m_totalFont;
};

CartScreen::CartScreen(const CustomerDisplayProvider &display, QWidget *parent)
    : CfdScreenView(display, Background::none, parent), m_header(new CartHeaderBand(this)),
      m_list(new CfdCartList(CfdCartList::Style::full, this)), m_totals(new CartTotalsPanel(this))
{
}

// Looks for "take" first, then "dine", anywhere in the lower-cased type, so "DINE_IN" and
// "dine-in" give the same label. Whatever matches neither, an empty type included, is labelled as
// delivery. The table number is used for dine-in alone.
QString CartScreen::orderTypeLabel(const QString &orderType, const QString &tableNo)
{
    const QString type = orderType.toLower();
    if (type.contains(QLatin1String("take")))
        return l10n::tr("cfd_take_away");
    if (type.contains(QLatin1String("dine"))) {
        const QString dineIn = l10n::tr("cfd_dine_in");
        return tableNo.isEmpty() ? dineIn : dineIn + QStringLiteral(" · #") + tableNo;
    }
    return l10n::tr("cfd_delivery");
}

// Order number 12 with the label of a dine-in at table 5 gives the translated order word followed
// by " #12 · " and that label; without a number the label stands alone.
QString CartScreen::orderPillText(const QString &orderNo, const QString &orderType, const QString &tableNo)
{
    const QString label = orderTypeLabel(orderType, tableNo);
    if (orderNo.isEmpty())
        return label;
    return l10n::tr("cfd_order") + QStringLiteral(" #") + orderNo + QStringLiteral(" · ") + label;
}

// Subtotal first, then the discount, charges and taxes. The discount is held as a positive amount
// and gets its minus sign here; at zero or below it has no row. Charges and taxes are listed even
// at zero, with a translated word where their label is empty. The total is not among the rows:
// refresh() passes it on separately for the box.
QList<CfdTotalsRow> CartScreen::totalsRows(const CustomerDisplayProvider &display)
{
    const QString &currency = display.currency();
    QList<CfdTotalsRow> rows{{l10n::tr("cfd_subtotal"), money(currency, display.subtotal()), {}, false}};
    if (display.discount() > 0)
        rows.append({l10n::tr("cfd_discount"), QStringLiteral("− ") + money(currency, display.discount()),
                     QColor::fromRgba(kCfdGreen), false});
    for (const CfdAmountRow &charge : display.charges())
        rows.append(
            {charge.label.isEmpty() ? l10n::tr("cfd_charge") : charge.label, money(currency, charge.amount), {}, true});
    for (const CfdAmountRow &tax : display.taxes())
        rows.append({tax.label.isEmpty() ? l10n::tr("cfd_tax") : tax.label, money(currency, tax.amount), {}, true});
    return rows;
}

// Sets all three parts anew from the provider, whatever changed, so it can be called at any time
// and as often as needed.
void CartScreen::refresh()
{
    const CustomerDisplayProvider &d = display();
    m_header->set(colors().primary, d.restaurantName(), orderPillText(d.orderNo(), d.orderType(), d.tableNo()));
    m_list->setColors(colors().primary, Qt::white);
    m_list->setRows(CfdCartList::rowsOf(d.items(), d.currency(), CfdCartList::Style::full));
    m_totals->set(colors(), totalsRows(d), money(d.currency(), d.total()));
}

void CartScreen::prepare()
{
    // The letters, digits and signs of item names, extras and amounts.
    static const QStringList pieces{QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("NOPQRSTUVWXYZ"),
                                    QStringLiteral("abcdefghijklm"), QStringLiteral("nopqrstuvwxyz"),
                                    QStringLiteral("0123456789.,:"), QStringLiteral("()#%&+-'/×−·…")};
    // A copy, because the currency can differ from call to call while the pieces are shared by all
    // of them.
    QStringList texts = pieces;
    texts << display().currency();
    loadGlyphs(m_header->fonts() + m_list->fonts() + m_totals->fonts(), texts);
    // Settles style and font now; Qt would otherwise do it when the screen is first shown.
    ensurePolished();
}

QString CartScreen::pillText() const
{
    return m_header->pill();
}

const QList<CfdCartRow> &CartScreen::rows() const
{
    return m_list->rows();
}

QList<CfdTotalsRow> CartScreen::shownTotals() const
{
    return m_totals->rows();
}

// The children have no layout and get their places here. A width of 1920 gives 1190 to the left
// and the remaining 730 to the totals, so rounding leaves no gap.
void CartScreen::resizeEvent(QResizeEvent *)
{
    const int left = int(width() * kListShare);
    m_header->setGeometry(0, 0, left, kHeaderHeight);
    m_list->setGeometry(0, kHeaderHeight, left, height() - kHeaderHeight);
    m_totals->setGeometry(left, 0, width() - left, height());
}

}   // namespace cfd
