/*
 * Spreads a one-time code over single-digit boxes and reports it as one string. User edits arrive
 * through textEdited in onEdited(), which keeps the digits, fills boxes from the edited one, moves
 * the focus and then emits the signals. Backspace in an empty box is caught earlier, in
 * eventFilter(), because it changes no text and so causes no edit.
 */
#include "authentication/view/shared/otp_code_field.h"

#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

OtpCodeField::OtpCodeField(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    for (int i = 0; i < kLength; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("otpBox%1").arg(i));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(44, 50);
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        // Not 1, because the line edit would cut a pasted code to its first character before
        // onEdited() saw it.
        box->setMaxLength(kLength);
        AppTextStyles::semiBold(20).applyTo(box);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString &text) { onEdited(i, text); });
        m_boxes.append(box);
        row->addWidget(box);
    }
    row->addStretch(1);
}

QString OtpCodeField::code() const
{
    QString digits;
    // Empty boxes add nothing, so the length tells how many are filled but not where the gaps are.
    for (const QLineEdit *box : m_boxes)
        digits += box->text();
    return digits;
}

void OtpCodeField::clear()
{
    for (QLineEdit *box : std::as_const(m_boxes)) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    m_boxes.first()->setFocus();
}

void OtpCodeField::onEdited(int index, const QString &text)
{
    // Other characters are dropped: "12-34" pasted into box 0 puts 1, 2, 3 and 4 into boxes 0 to 3
    // and focuses box 4. Digits past the last box are discarded, and text without digits empties
    // the box and leaves the focus there.
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // A box holds one digit; the rest of a paste runs on into the next boxes.
    int at = index;
    {
        const QSignalBlocker quiet(m_boxes[at]);
        m_boxes[at]->setText(digits.left(1));
    }
    for (qsizetype i = 1; i < digits.size() && at + 1 < kLength; ++i) {
        ++at;
        const QSignalBlocker quiet(m_boxes[at]);
        m_boxes[at]->setText(digits.mid(i, 1));
    }
    if (!digits.isEmpty() && at + 1 < kLength)
        m_boxes[at + 1]->setFocus();
    const QString entered = code();
    emit codeChanged(entered);
    // Comes after codeChanged(), and again for each later edit that leaves all the boxes filled.
    if (entered.size() == kLength)
        emit completed(entered);
}

bool OtpCodeField::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Typing into a filled box replaces its digit.
        auto *box = static_cast<QLineEdit *>(watched);
        // Queued, so that the selection is made after a mouse press that gave the focus has been
        // handled; the press would otherwise clear it.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace) {
        const qsizetype index = m_boxes.indexOf(static_cast<QLineEdit *>(watched));
        // A filled box handles Backspace itself and reports it through onEdited(). The first box
        // has no box before it.
        if (index > 0 && m_boxes[index]->text().isEmpty()) {
            m_boxes[index - 1]->setFocus();
            const QSignalBlocker quiet(m_boxes[index - 1]);
            m_boxes[index - 1]->clear();
            emit codeChanged(code());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
