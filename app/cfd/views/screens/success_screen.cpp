/*
 * Builds the screen shown once an order is paid and keeps it in step with the display provider.
 * refresh() rereads the provider, sets the texts and the theme colour, and compares a fresh list
 * of chips with the one kept in m_chips. Only when they differ does SuccessChipFlow replace its
 * child widgets and lay them out again. Each SuccessChip fixes its own size from its texts, and
 * the flow relies on those sizes to break rows and to answer the layout's question of how high it
 * must be at a given width.
 */
#include "cfd/views/screens/success_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/cfd_mark.h"
#include "localization/app_localizations.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace cfd {

// A small card: the label above the value.
class SuccessChip : public QWidget {
public:
    SuccessChip(const CfdChip &chip, QWidget *parent)
        : QWidget(parent), m_chip(chip), m_labelFont(cfdFont(14, QFont::Medium)), m_valueFont(cfdFont(22, QFont::Bold))
    {
        // The wider of the two texts decides the width. The 48 added here are the 24 pixels that
        // paintEvent takes off on each side, so the two must change together.
        const int wide = std::max(QFontMetrics(m_labelFont).horizontalAdvance(chip.label),
                                  QFontMetrics(m_valueFont).horizontalAdvance(chip.value));
        setFixedSize(wide + 48, 84);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, rect(), 16);
        const QRect inner = rect().adjusted(24, 14, -24, -14);
        painter.setFont(m_labelFont);
        painter.setPen(QColor::fromRgba(kCfdGreyText));
        painter.drawText(inner, Qt::AlignTop | Qt::AlignHCenter, m_chip.label);
        painter.setFont(m_valueFont);
        painter.setPen(QColor::fromRgba(kCfdInk));
        painter.drawText(inner, Qt::AlignBottom | Qt::AlignHCenter, m_chip.value);
    }

private:
    CfdChip m_chip;
    QFont m_labelFont;
    QFont m_valueFont;
};

// The chips side by side, centred, going on in a new row where the width
// ends.
class SuccessChipFlow : public QWidget {
public:
    static constexpr int kGap = 16;

    explicit SuccessChipFlow(QWidget *parent) : QWidget(parent)
    {
        // The height follows from the width: a narrower flow fits fewer chips in a row and needs
        // more rows.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setChips(const QList<CfdChip> &chips)
    {
        // The old chips are deleted at once, so the list is cleared before anything can read the
        // dangling pointers.
        qDeleteAll(m_chips);
        m_chips.clear();
        for (const CfdChip &chip : chips) {
            m_chips.append(new SuccessChip(chip, this));
            // A child added to a parent that is already visible stays hidden until it is shown.
            m_chips.last()->show();
        }
        updateGeometry();
        // Placed here as well as in resizeEvent, since new chips may leave the flow's size as it
        // was and then no resize follows.
        place(width());
    }

    bool hasHeightForWidth() const override { return true; }
    // The cast is sound because place() moves no chip when `move` is false; it only adds up
    // heights.
    int heightForWidth(int width) const override { return const_cast<SuccessChipFlow *>(this)->place(width, false); }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(width()); }

private:
    // Lays the rows out (or only measures them); the height they take.
    int place(int width, bool move = true)
    {
        int top = 0;
        for (qsizetype first = 0; first < m_chips.size();) {
            // A row takes its first chip without a width check, so a chip wider than the flow
            // still gets a row and the loop moves on. With a width of 400 and three chips of 150,
            // two fit (316 with the gap), a third would need 482, so it starts the second row.
            qsizetype last = first;
            int rowWidth = m_chips.at(first)->width();
            while (last + 1 < m_chips.size() && rowWidth + kGap + m_chips.at(last + 1)->width() <= width)
                rowWidth += kGap + m_chips.at(++last)->width();
            // Centres the row, 42 from the left for a row of 316 in 400. A row that is too wide
            // starts at 0, which keeps its beginning in view.
            int x = std::max(0, (width - rowWidth) / 2);
            int rowHeight = 0;
            for (qsizetype i = first; i <= last; ++i) {
                if (move)
                    m_chips.at(i)->move(x, top);
                x += m_chips.at(i)->width() + kGap;
                rowHeight = std::max(rowHeight, m_chips.at(i)->height());
            }
            top += rowHeight + kGap;
            first = last + 1;
        }
        // Takes off the gap added after the last row: two rows of 84 give 184. With no chips the
        // sum would be -16, hence the floor of 0.
        return std::max(0, top - kGap);
    }

    QList<QWidget *> m_chips;
};

SuccessScreen::SuccessScreen(const CustomerDisplayProvider &display, QWidget *parent)
    : CfdScreenView(display, Background::gradient, parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(18);
    // This stretch and the equal one at the end keep the content in the middle of the height.
    column->addStretch(1);
    m_check = new CfdMark(CfdMark::Kind::check, 128, this);
    column->addWidget(m_check, 0, Qt::AlignHCenter);
    m_title = cfdLabel(this, 40, QFont::Bold, QColor::fromRgba(kCfdInk));
    column->addWidget(m_title);
    m_subtitle = cfdLabel(this, 22, QFont::Medium, QColor::fromRgba(kCfdGreyText), Qt::AlignCenter, true);
    column->addWidget(m_subtitle);
    m_chipFlow = new SuccessChipFlow(this);
    column->addWidget(m_chipFlow);
    column->addStretch(1);
}

QString SuccessScreen::subtitleFor(const CustomerDisplayProvider &display)
{
    // Takeaway is tested first, so such an order gets the call to listen even when a customer name
    // could be shown.
    if (display.orderType() == QLatin1String("takeaway"))
        return l10n::tr("cfd_thank_you_listen_for_order");
    // The translated thanks loses its exclamation mark so that the name can go before a new one:
    // "Thank you!" and "Ana" become "Thank you, Ana!".
    if (display.showCustomerName() && display.customerName())
        return l10n::tr("cfd_thank_you").remove(QLatin1Char('!')) + QStringLiteral(", ") + *display.customerName()
               + QLatin1Char('!');
    return l10n::tr("cfd_thank_you_for_your_order");
}

QList<CfdChip> SuccessScreen::chipsFor(const CustomerDisplayProvider &display)
{
    QList<CfdChip> chips;
    const QString &orderNo = display.orderNo();
    if (!orderNo.isEmpty())
        chips.append({l10n::tr("cfd_order_no"), QLatin1Char('#') + orderNo});
    chips.append({l10n::tr("cfd_paid"), money(display.currency(), display.total())});
    // Pickup needs a number to listen for, so a takeaway order without one shows only the paid
    // chip.
    if (display.orderType() == QLatin1String("takeaway") && !orderNo.isEmpty())
        chips.append({l10n::tr("cfd_pickup"), l10n::tr("cfd_listen_for") + QStringLiteral(" #") + orderNo});
    return chips;
}

void SuccessScreen::refresh()
{
    m_check->setColor(colors().primary);
    m_title->setText(l10n::tr("cfd_payment_successful"));
    m_subtitle->setText(subtitleFor(display()));
    const QList<CfdChip> chips = chipsFor(display());
    // Unchanged chips keep their widgets. The first refresh gets past this check, since m_chips
    // starts empty and chipsFor always returns at least the paid amount.
    if (chips == m_chips)
        return;
    m_chips = chips;
    m_chipFlow->setChips(m_chips);
}

QString SuccessScreen::title() const
{
    return m_title->text();
}

QString SuccessScreen::subtitle() const
{
    return m_subtitle->text();
}

}   // namespace cfd
