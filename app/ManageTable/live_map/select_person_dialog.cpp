/*
 * Asks for the number of guests at a table through an on-screen keypad. Each key button goes
 * through pressKey, which changes the keypad's text first and then refreshes the field and the
 * start button from it. The keypad's text is the only source of the count; the field merely shows
 * it. Start stores the answer and accepts, while the close button rejects and leaves the answer
 * unset.
 */
#include "ManageTable/live_map/select_person_dialog.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/controls/keypad_host.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace managetable {

// Starting from the preset "1", the keys 2 and 5 give "2" and then "25", because only the first
// key replaces the text. Keys are not checked, so callers must pass only the names the header
// lists.
void GuestKeypad::press(const QString &key)
{
    if (key == QLatin1String("clear")) {
        m_text.clear();
        m_replaceOnNextKey = false;
        return;
    }
    // Edits are made on a copy, so a key that is refused further down leaves m_text as it was.
    QString current = m_text;
    if (m_replaceOnNextKey) {
        m_replaceOnNextKey = false;
        // Backspace as the first key edits the preset instead of replacing it, so "1" becomes
        // empty.
        if (key != QLatin1String("backspace"))
            current.clear();
    }
    if (key == QLatin1String("backspace")) {
        if (!current.isEmpty())
            m_text = current.chopped(1);
        return;
    }
    // A count can't begin with 0; zeros are accepted only after another digit, as in "10".
    if (current.isEmpty() && key == QLatin1String("0"))
        return;
    m_text = current + key;
}

// Empty text and numbers too large for 64 bits both fail to parse and give 0, which makes canStart
// false.
qint64 GuestKeypad::guestCount() const
{
    bool ok = false;
    const qint64 count = m_text.toLongLong(&ok);
    return ok ? count : 0;
}

SelectPersonDialog::SelectPersonDialog(const QString &tableNo, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(l10n::tr("order_detail_enter_number_of_guests"));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("order_detail_enter_number_of_guests"), this);
    title->setProperty("role", "dialogHeading");
    header->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *pill = new QLabel(l10n::tr("order_detail_table") + QStringLiteral(" : ") + tableNo, this);
    pill->setProperty("role", "tablePill");
    column->addWidget(pill, 0, Qt::AlignLeft);

    // The field is read only, so text can't be typed into it past the keypad's rules.
    m_field = new QLineEdit(m_keypad.text(), this);
    m_field->setReadOnly(true);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setFixedHeight(48);
    m_field->setPlaceholderText(l10n::tr("order_detail_enter_number_of_guests"));
    m_field->addAction(QIcon::fromTheme(QStringLiteral("system-users")), QLineEdit::LeadingPosition);
    column->addWidget(m_field);

    auto *keys = new QGridLayout;
    keys->setSpacing(8);
    // Listed row by row for a grid of three columns: index 9, backspace, lands in row 3, column 0,
    // with "0" beside it in the middle.
    const QStringList order{"1", "2", "3", "4", "5", "6", "7", "8", "9", "backspace", "0", "clear"};
    for (int i = 0; i < order.size(); ++i) {
        const QString key = order[i];
        auto *button = new QPushButton(key == QLatin1String("backspace") ? QStringLiteral("\u232B")
                                       : key == QLatin1String("clear")   ? QStringLiteral("C")
                                                                         : key,
                                       this);
        button->setObjectName(QStringLiteral("key"));
        button->setProperty("variant", "guestKey");
        button->setProperty("danger", key == QLatin1String("clear"));
        // The key is captured by copy because the loop variable is gone by the time the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        keys->addWidget(button, i / 3, i % 3);
    }
    column->addWidget(keypadHost(keys, this));

    // It needs no disabling here, since the preset "1" already allows a start.
    m_start = new QPushButton(l10n::tr("order_detail_start_order"), this);
    m_start->setFixedHeight(48);
    m_start->setProperty("variant", "startOrder");
    connect(m_start, &QPushButton::clicked, this, [this] {
        // The count is 64 bits wide and the answer an int, so it is capped before the cast:
        // 3000000000 gives 2147483647. The answer is set before accept so that it is in place when
        // the dialog finishes.
        m_answer = int(std::min<qint64>(m_keypad.guestCount(), std::numeric_limits<int>::max()));
        accept();
    });
    column->addWidget(m_start);

    // The dialog takes nine tenths of the screen's width, up to 400: a 360 wide screen gives 324.
    // Without a parent a width of 400 is assumed, which gives 360.
    const QScreen *screen = parent ? parent->screen() : nullptr;
    const int screenWidth = screen ? screen->availableGeometry().width() : 400;
    setFixedWidth(std::min(400, int(screenWidth * 0.9)));
}

void SelectPersonDialog::pressKey(const QString &key)
{
    m_keypad.press(key);
    m_field->setText(m_keypad.text());
    m_field->setCursorPosition(int(m_field->text().size()));
    m_start->setEnabled(m_keypad.canStart());
}

void SelectPersonDialog::keyPressEvent(QKeyEvent *event)
{
    // Only the close control dismisses the question.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

QCoro::Task<std::optional<int>> SelectPersonDialog::showSelectPersonDialog(QWidget *context, const QString &tableNo)
{
    return askDialog(new SelectPersonDialog(tableNo, context),
                     [](const SelectPersonDialog &dialog) { return dialog.answer(); });
}

}   // namespace managetable
