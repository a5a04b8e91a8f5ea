/*
 * Builds a small form that takes a refund reason and hands it back to a coroutine caller. Each
 * edit runs limitText(), which cuts the text to the limit and refreshes the counter. The button
 * runs submit(), which stores the trimmed reason and accepts the dialog. ask() then reads the
 * stored value, so a dialog closed in another way yields nothing.
 */
#include "shared/dialogs/refund_order_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

RefundOrderDialog::RefundOrderDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(l10n::tr("online_order_refund_order"));
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    m_close = dialogparts::addTitleRow(
        this, layout, l10n::tr("online_order_refund_order"),
        dialogparts::tintedIcon(style(), QStyle::SP_BrowserReload, theme::color(theme::kBrandTeal), 22));

    auto *label = new QLabel(l10n::tr("online_order_refund_order_reason_label"), this);
    AppTextStyles::body(14).applyTo(label);
    layout->addWidget(label);

    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("reasonField"));
    m_field->setPlaceholderText(l10n::tr("setting_enter_reason"));
    // Tab moves on to the next control instead of putting a tab character into the reason.
    m_field->setTabChangesFocus(true);
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    // Room for three lines plus 16 pixels for frame and margins: a line spacing of 17 gives 3 * 17
    // + 16 = 67.
    m_field->setFixedHeight(lineHeight * 3 + 16);
    // limitText() writes to m_counter, which is created further down, so the text must not change
    // before the constructor has got there.
    connect(m_field, &QPlainTextEdit::textChanged, this, &RefundOrderDialog::limitText);
    layout->addWidget(m_field);

    m_counter = new QLabel(QStringLiteral("0/%1").arg(kMaxReasonLength), this);
    m_counter->setAlignment(Qt::AlignRight);
    m_counter->setProperty("role", "hint");
    layout->addWidget(m_counter);

    m_refund = new QPushButton(l10n::tr("online_order_refund"), this);
    m_refund->setObjectName(QStringLiteral("refundButton"));
    m_refund->setProperty("variant", "primary");
    m_refund->setMinimumHeight(theme::kFullWidthButtonHeight);
    // Keeps the button from becoming the dialog's default, which Enter would press.
    m_refund->setAutoDefault(false);
    connect(m_refund, &QPushButton::clicked, this, &RefundOrderDialog::submit);
    layout->addWidget(m_refund);
}

QCoro::Task<std::optional<QString>> RefundOrderDialog::ask(QWidget *parent)
{
    return askDialog(new RefundOrderDialog(parent), [](const RefundOrderDialog &dialog) { return dialog.reason(); });
}

void RefundOrderDialog::limitText()
{
    QString text = m_field->toPlainText();
    if (text.size() > kMaxReasonLength) {
        // Typing or pasting past the limit has no effect beyond it.
        QTextCursor cursor = m_field->textCursor();
        // The cursor is read before the text is replaced, as setPlainText() puts it back at the
        // start. Pasting 5 characters at position 10 into 98 gives 103 with the cursor at 15: the
        // last 3 are cut and the cursor stays at 15. At the end, 103 becomes 100.
        const int position = qMin(cursor.position(), kMaxReasonLength);
        text.truncate(kMaxReasonLength);
        // setPlainText() emits textChanged, which would call this method again from within itself.
        const QSignalBlocker blocker(m_field);
        m_field->setPlainText(text);
        cursor = m_field->textCursor();
        cursor.setPosition(position);
        m_field->setTextCursor(cursor);
    }
    // `text` is the shortened copy here, so the counter stops at 100/100. It counts blanks at both
    // ends, which submit() trims.
    m_counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxReasonLength));
}

void RefundOrderDialog::submit()
{
    // Trimming first means a reason of blanks alone is refused, with the dialog left open for
    // another try.
    const QString reason = m_field->toPlainText().trimmed();
    if (reason.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_reason_cannot_be_empty"));
        return;
    }
    // Stored before accept(), because code that reacts to the closing reads reason().
    m_reason = reason;
    accept();
}
