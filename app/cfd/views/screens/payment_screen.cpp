/*
 * Shows what is due and how to pay it. The constructor builds both versions of the right half, QR
 * code and payment method, and refresh() shows one and hides the other. Only the side on show gets
 * new texts, so the reading methods first ask showsQr() and then read that side. The parts of a
 * split payment are the exception to the fixed structure: their rows are deleted and made again on
 * every refresh().
 */
#include "cfd/views/screens/payment_screen.h"

#include "cfd/providers/customer_display_provider.h"
#include "cfd/views/widgets/cfd_pane.h"
#include "cfd/views/widgets/cfd_pill.h"
#include "cfd/views/widgets/cfd_qr.h"
#include "cfd/views/widgets/fit_label.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace cfd {

namespace {

constexpr int kPaymentQrSize = 300;

// The one test for failure, shared by the status text, its colour and the heading so that they
// agree. It is exact: "Failed" with a capital does not match.
bool isFailed(const QString &status)
{
    return status == QLatin1String("failed");
}

}   // namespace

// A dot and the payment's state, red when it failed.
class PaymentStatusLine : public QLabel {
public:
    explicit PaymentStatusLine(QWidget *parent) : QLabel(parent)
    {
        setFont(cfdFont(16, QFont::Medium));
        // Maximum makes the size hint the upper limit of the width, so the dot stays next to its
        // text when the line is centred.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // The text has to be in place before updateGeometry(), because sizeHint() measures it.
    // update() is for the colour, which may change the look without changing the size.
    void set(const QString &status)
    {
        m_red = isFailed(status);
        setText(PaymentScreen::statusText(status));
        updateGeometry();
        update();
    }
    bool red() const { return m_red; }

    QSize sizeHint() const override
    {
        // Of the 24, 20 are the text's offset from the left in paintEvent() and 4 are spare: a
        // text 200 wide asks for 224.
        return {fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 8};
    }

protected:
    // Replaces the label's own painting, so the text set on the label is drawn here, after the
    // dot.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = QColor::fromRgba(m_red ? kCfdRed : kCfdGreyText);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(0, (height() - 10) / 2.0, 10, 10));
        painter.setPen(color);
        painter.setFont(font());
        painter.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    bool m_red = false;
};

// One part of a split payment: its method and its amount.
class PaymentSplitRow : public QWidget {
public:
    // A row's values are fixed when it is made; a changed split gets new rows instead.
    PaymentSplitRow(const QString &method, const QString &amount, QWidget *parent)
        : QWidget(parent), m_method(method), m_amount(amount), m_font(cfdFont(18, QFont::Medium))
    {
        setFixedHeight(52);
    }
    QString text() const { return m_method + QLatin1Char(' ') + m_amount; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, rect(), 12);
        painter.setFont(m_font);
        const QRect inner = rect().adjusted(18, 0, -18, 0);
        painter.setPen(QColor::fromRgba(kCfdGreyText));
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft, m_method);
        painter.setPen(QColor::fromRgba(kCfdInk));
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, m_amount);
    }

private:
    QString m_method;
    QString m_amount;
    QFont m_font;
};

// Both right sides go into the same column, where a hidden widget takes no room, so the one on
// show has the half to itself.
PaymentScreen::PaymentScreen(const CustomerDisplayProvider &display, QWidget *parent)
    : CfdScreenView(display, Background::white, parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new CfdPane(this);
    m_left = left;
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(56, 48, 48, 48);
    leftColumn->setSpacing(18);
    leftColumn->addStretch(1);
    m_totalLabel = cfdLabel(left, 20, QFont::Medium, QColor::fromRgba(kCfdGreyText), Qt::AlignLeft);
    leftColumn->addWidget(m_totalLabel);
    m_amount = new FitLabel(left);
    m_amount->setFont(cfdFont(84, QFont::Bold));
    m_amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColor(m_amount, QColor::fromRgba(kCfdInk));
    leftColumn->addWidget(m_amount);
    m_splits = new QWidget(left);
    m_splitLayout = new QVBoxLayout(m_splits);
    m_splitLayout->setContentsMargins(0, 0, 0, 0);
    m_splitLayout->setSpacing(10);
    leftColumn->addWidget(m_splits);
    m_badge = new CfdPill(left);
    m_badge->setFont(cfdFont(18, QFont::DemiBold));
    leftColumn->addWidget(m_badge, 0, Qt::AlignLeft);
    m_order = cfdLabel(left, 18, QFont::Medium, QColor::fromRgba(kCfdGreyText), Qt::AlignLeft);
    leftColumn->addWidget(m_order);
    leftColumn->addStretch(1);
    row->addWidget(left, 1);

    auto *right = new QWidget(this);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(32, 32, 32, 32);

    m_qrSide = new QWidget(right);
    auto *qrColumn = new QVBoxLayout(m_qrSide);
    qrColumn->setSpacing(20);
    qrColumn->setAlignment(Qt::AlignCenter);
    m_heading = cfdLabel(m_qrSide, 26, QFont::Bold, QColor::fromRgba(kCfdInk));
    qrColumn->addWidget(m_heading);
    m_qr = new CfdQr(kPaymentQrSize, m_qrSide);
    qrColumn->addWidget(m_qr, 0, Qt::AlignHCenter);
    m_qrStatus = new PaymentStatusLine(m_qrSide);
    qrColumn->addWidget(m_qrStatus, 0, Qt::AlignHCenter);
    rightColumn->addWidget(m_qrSide);

    m_methodSide = new QWidget(right);
    auto *methodColumn = new QVBoxLayout(m_methodSide);
    methodColumn->setSpacing(20);
    methodColumn->setAlignment(Qt::AlignCenter);
    m_symbol = cfdLabel(m_methodSide, 96, QFont::Normal, QColor::fromRgba(kCfdInk));
    methodColumn->addWidget(m_symbol);
    m_message = cfdLabel(m_methodSide, 26, QFont::DemiBold, QColor::fromRgba(kCfdInk), Qt::AlignCenter, true);
    methodColumn->addWidget(m_message);
    m_methodStatus = new PaymentStatusLine(m_methodSide);
    methodColumn->addWidget(m_methodStatus, 0, Qt::AlignHCenter);
    rightColumn->addWidget(m_methodSide);
    row->addWidget(right, 1);
}

// A status that is none of the three known ones, the empty one included, reads as waiting for
// confirmation.
QString PaymentScreen::statusText(const QString &status)
{
    if (status == QLatin1String("processing"))
        return l10n::tr("cfd_processing_payment");
    if (isFailed(status))
        return l10n::tr("cfd_payment_failed_try_again");
    if (status == QLatin1String("success"))
        return l10n::tr("cfd_payment_successful");
    return l10n::tr("cfd_waiting_for_payment_confirmation");
}

void PaymentScreen::refresh()
{
    const CustomerDisplayProvider &d = display();
    m_left->setGradient(colors().lite);
    m_totalLabel->setText(l10n::tr("cfd_total_to_pay_label"));
    m_amount->setText(money(d.currency(), d.total()));

    // takeAt() hands the layout item to the caller, and the item does not own its widget, so both
    // are deleted here. The widget goes first because it is reached through the item. Without this
    // loop each refresh would add its rows below the old ones.
    while (QLayoutItem *item = m_splitLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const CfdAmountRow &split : d.splitPayments())
        m_splitLayout->addWidget(new PaymentSplitRow(split.label, money(d.currency(), split.amount), m_splits));
    // The split rows already name their methods, so the badge with the single method shows only
    // when there are none.
    const bool split = !d.splitPayments().isEmpty();
    m_splits->setVisible(split);
    m_badge->setVisible(!split);
    m_badge->setText(d.paymentMethod());
    m_badge->setColors(Qt::white, QColor::fromRgba(kCfdInk));
    m_badge->setLead(QStringLiteral("●"), colors().primary);
    // Without an order number the whole line goes, or it would end in a bare "#"; with number 42
    // it ends in "#42".
    m_order->setVisible(!d.orderNo().isEmpty());
    m_order->setText(l10n::tr("cfd_order") + QStringLiteral(" #") + d.orderNo());

    const std::optional<QString> &link = d.qrCodeUrl();
    // A missing link and an empty one both lead to the payment method side.
    const bool qr = link && !link->isEmpty();
    m_qrSide->setVisible(qr);
    m_methodSide->setVisible(!qr);
    const bool failed = isFailed(d.paymentStatus());
    if (qr) {
        m_heading->setText(failed ? l10n::tr("cfd_payment_failed") : l10n::tr("cfd_scan_to_pay"));
        // Set on every pass in both directions, so the heading turns dark again when a new attempt
        // follows a failed one.
        setTextColor(m_heading, QColor::fromRgba(failed ? kCfdRed : kCfdInk));
        m_qr->setData(*link);
        m_qr->setFrameColor(colors().primary);
        m_qrStatus->set(d.paymentStatus());
    } else {
        // "card" first: a credit card is paid by card, not on account.
        const QString method = d.paymentMethod().toLower();
        // The name is searched in lower case for a part: "Credit Card" matches here, "Store
        // Credit" in the next branch, and "Cash" or an empty method ends in the last one.
        if (method.contains(QLatin1String("card"))) {
            m_symbol->setText(QStringLiteral("💳"));
            m_message->setText(l10n::tr("cfd_please_tap_insert_swipe_card"));
        } else if (method.contains(QLatin1String("credit"))) {
            m_symbol->setText(QStringLiteral("👤"));
            m_message->setText(l10n::tr("cfd_paying_via_credit_account"));
        } else {
            m_symbol->setText(QStringLiteral("💵"));
            m_message->setText(l10n::tr("cfd_please_pay_at_counter"));
        }
        m_methodStatus->set(d.paymentStatus());
    }
}

// Reads the flag refresh() set on the QR side itself, so it holds even while the window is not on
// screen.
bool PaymentScreen::showsQr() const
{
    return !m_qrSide->isHidden();
}

// The hidden side's labels keep the text of an earlier refresh, so this returns an empty string
// instead of a stale heading.
QString PaymentScreen::heading() const
{
    return showsQr() ? m_heading->text() : QString();
}

QString PaymentScreen::methodSymbol() const
{
    return showsQr() ? QString() : m_symbol->text();
}

QString PaymentScreen::methodMessage() const
{
    return showsQr() ? QString() : m_message->text();
}

QString PaymentScreen::shownStatus() const
{
    return showsQr() ? m_qrStatus->text() : m_methodStatus->text();
}

bool PaymentScreen::statusIsRed() const
{
    return showsQr() ? m_qrStatus->red() : m_methodStatus->red();
}

bool PaymentScreen::showsMethodBadge() const
{
    return !m_badge->isHidden();
}

// Goes through the layout in order and gives each row as method, space, amount. PaymentSplitRow
// declares no Q_OBJECT, hence dynamic_cast and not qobject_cast; items that are no such row are
// skipped.
QStringList PaymentScreen::splitRows() const
{
    QStringList rows;
    for (int i = 0; i < m_splitLayout->count(); ++i)
        if (auto *row = dynamic_cast<PaymentSplitRow *>(m_splitLayout->itemAt(i)->widget()))
            rows << row->text();
    return rows;
}

QString PaymentScreen::orderLine() const
{
    return m_order->isHidden() ? QString() : m_order->text();
}

}   // namespace cfd
