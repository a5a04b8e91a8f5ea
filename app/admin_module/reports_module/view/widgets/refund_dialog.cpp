/*
 * Asks whether an order should be refunded, showing its id and amount in a one-row table between
 * the question and the two answers. The static ask function builds the dialog over the caller's
 * window and turns its result into a bool. The amount arrives as plain text and is parsed, rounded
 * and given the shop's currency before it is displayed. Nothing here carries out the refund; that
 * is up to whoever awaits the answer.
 */
#include "admin_module/reports_module/view/widgets/refund_dialog.h"

#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace refund_parts {

// The row type of the table; both values are ready-made text, so the columns only have to pick
// one.
struct RefundLine {
    QString orderId;
    QString amount;
};

// The pointer to member selects which text the column shows, so one helper serves both columns.
RecordColumn<RefundLine> lineColumn(const char *key, QString RefundLine::*text)
{
    RecordColumn<RefundLine> column;
    column.headerKey = QString::fromLatin1(key);
    column.text = [text](const RefundLine &line) { return line.*text; };
    column.alignment = Qt::AlignCenter;
    return column;
}

}   // namespace refund_parts

// Draws in logical pixels on a bitmap scaled for the screen. Size 56 at ratio 2 makes a bitmap of
// 112 by 112, while the drawing still uses 56: the picture is 28 wide and starts at 14, which
// centres it on the disc.
QPixmap circledIcon(const QString &asset, int size, qreal devicePixelRatio)
{
    QPixmap disc(QSize(size, size) * devicePixelRatio);
    disc.setDevicePixelRatio(devicePixelRatio);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor pale = theme::color(theme::kBrandTeal);
    // An alpha of 40 out of 255 leaves roughly a sixth of the colour, so the full-strength picture
    // stands out on it.
    pale.setAlpha(40);
    painter.setBrush(pale);
    painter.drawEllipse(QRectF(0, 0, size, size));
    const int inner = size / 2;
    const QPixmap picture = svgPixmap(asset, QSize(inner, inner), theme::color(theme::kBrandTeal), devicePixelRatio);
    painter.drawPixmap(QPoint((size - inner) / 2, (size - inner) / 2), picture);
    return disc;
}

RefundDialog::RefundDialog(QString orderId, QString amountText, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("refundDialog"));
    setModal(true);
    const bool phone = Responsive::isMobile(parent);
    setFixedWidth(phone ? 300 : 400);
    const int body = phone ? 13 : 15;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(circledIcon(QStringLiteral("assets/chrome/sync.svg"), 56, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("refund_confirmation"), this);
    QFont bold = AppTextStyles::semiBold(phone ? 16 : 18, theme::color(theme::kTextPrimary)).font;
    // The text style supplies size and family, and only its weight is raised.
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("are_you_sure_you_want_to_refund_this_order"), this);
    AppTextStyles::body(body, theme::color(theme::kTextPrimary)).applyTo(message);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);

    QList<RecordColumn<refund_parts::RefundLine>> columns;
    columns.append(refund_parts::lineColumn("order_id", &refund_parts::RefundLine::orderId));
    columns.append(refund_parts::lineColumn("refund_amount", &refund_parts::RefundLine::amount));
    auto *table = new ReportTable<refund_parts::RefundLine>(std::move(columns), {}, this);
    table->setObjectName(QStringLiteral("refundTable"));
    table->setSortingEnabled(false);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two columns share the width equally, so no sideways scrolling is needed.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setRows({refund_parts::RefundLine{std::move(orderId), refundAmountText(amountText)}});
    m_table = table;
    column->addWidget(table);

    auto *answers = new QHBoxLayout;
    answers->setSpacing(10);
    m_cancel = confirmationButtons("cancelFilled", l10n::tr("cancel"), false);
    m_yes = confirmationButtons("primary", l10n::tr("yes"), true);
    answers->addWidget(m_cancel, 1);
    answers->addWidget(m_yes, 1);
    column->addLayout(answers);
}

// Creates either answer, with the flag deciding both the object name and whether a click accepts
// or rejects.
QPushButton *RefundDialog::confirmationButtons(const char *variant, const QString &label, bool accepted)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(accepted ? QStringLiteral("refundYes") : QStringLiteral("refundCancel"));
    button->setProperty("variant", variant);
    // Without auto-default on either button, pressing Enter in the dialog does not confirm a
    // refund by accident.
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    connect(button, &QPushButton::clicked, this, accepted ? &QDialog::accept : &QDialog::reject);
    return button;
}

QCoro::Task<bool> RefundDialog::ask(QWidget *context, QString orderId, QString amountText)
{
    // Anything but an accepted result counts as no, including closing the dialog with Escape.
    return askDialog(new RefundDialog(std::move(orderId), std::move(amountText), context ? context->window() : nullptr),
                     [](const RefundDialog &dialog) { return dialog.result() == QDialog::Accepted; });
}

QString RefundDialog::refundAmountText(const QString &amountText)
{
    bool number = false;
    // Parsing uses the C locale whatever the system's language, so " 12.5 " reads as 12.5, while
    // "1,234.5" or other unreadable text is shown as 0.00.
    const double amount = amountText.trimmed().toDouble(&number);
    // With no currency set, the text starts with the blank that would have followed it.
    return AppPref::getShopCurrency().value_or(QString()) + QLatin1Char(' ')
           + QString::number(number ? amount : 0.0, 'f', 2);
}

}   // namespace reports
