/*
 * Takes the amount a customer hands over, shows the change due and reports the settlement to the
 * caller. On-screen keys and the physical keyboard both end in pressKey, which computes the next
 * text with TenderedKeypad and writes it to the field. The field's textChanged signal then drives
 * the rest: parsing, change calculation and the state of the settle button. Signals from the
 * checkout, order, payment method and printer objects refresh the labels or the button in between.
 */
#include "ordering_module/checkout/view/widgets/settle_payment_widget.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "shared/controls/busy_button.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/theme/app_theme.h"
#include "shared/controls/keypad_host.h"
#include "shared/icons.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TenderedKeypad TenderedKeypad::press(const QString &key) const
{
    // The state is not altered in place: a new one is returned with the replace flag cleared, so
    // only the first key after a pre-fill can replace the text.
    TenderedKeypad next{text, false};
    const bool back = key == QLatin1String("back");
    // Backspace is exempt from the replacement, so a pre-filled 12.50 becomes 12.5 while the key 5
    // turns it into 5.
    if (replaceOnNextKey && !back)
        next.text.clear();
    if (back) {
        if (!next.text.isEmpty())
            next.text.chop(1);
    } else if (key == QLatin1String(".")) {
        // A second point is ignored, and a point on empty text becomes "0." so the amount has a
        // leading digit. A point pressed on the pre-filled amount also gives "0.", since the text
        // was cleared just above.
        if (!next.text.contains(QLatin1Char('.')))
            next.text = next.text.isEmpty() ? QStringLiteral("0.") : next.text + QLatin1Char('.');
    } else {
        next.text += key;
    }
    return next;
}

SettlePaymentWidget::SettlePaymentWidget(CheckOutProvider &checkout, const ordering::OrderParts &orders,
                                         print::OrderPrinter *printer, Settle settle, QWidget *parent)
    : QWidget(parent), m_checkout(checkout), m_orders(orders), m_printer(printer), m_onSettle(std::move(settle))
{
    setObjectName(QStringLiteral("settlePaymentWidget"));
    auto *outer = new QHBoxLayout(this);
    auto *card = new QFrame(this);
    card->setMaximumWidth(400);
    outer->addStretch();
    outer->addWidget(card, 1);
    outer->addStretch();
    auto *column = new QVBoxLayout(card);

    auto *header = new QHBoxLayout;
    auto *back = new QToolButton(card);
    back->setObjectName(QStringLiteral("paymentBack"));
    showBackArrow(back);
    // Only the screen index is set here; SettleInteractivePanel reacts to the checkout change by
    // going back to the details page.
    connect(back, &QToolButton::clicked, this, [this] { m_checkout.setScreenIndex(0); });
    header->addWidget(back);
    m_due = new QLabel(card);
    m_due->setObjectName(QStringLiteral("toBePaid"));
    m_due->setAlignment(Qt::AlignCenter);
    m_due->setProperty("role", QStringLiteral("title"));
    header->addWidget(m_due, 1);
    column->addLayout(header);

    column->addWidget(new QLabel(l10n::tr("Settle_print_enter_amount_paid_by_customer"), card));
    m_tendered = new QLineEdit(card);
    m_tendered->setObjectName(QStringLiteral("tenderedField"));
    m_tendered->setPlaceholderText(QStringLiteral("0.00"));
    m_tendered->setMinimumHeight(44);
    // The keypad and the keyboard's digits go through the same keys; the
    // cursor stays visible.
    m_tendered->setReadOnly(true);
    m_tendered->installEventFilter(this);
    m_tendered->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), m_tendered));
    column->addWidget(m_tendered);

    auto *keys = new QGridLayout;
    const QStringList labels{"1", "2", "3", "4", "5", "6", "7", "8", "9", "back", "0", "."};
    for (int i = 0; i < labels.size(); ++i) {
        const QString key = labels.at(i);
        // The word back serves as the key's value and object name, while the button shows the
        // erase symbol.
        auto *button = new QPushButton(key == QLatin1String("back") ? QStringLiteral("\u232B") : key, card);
        button->setObjectName(QStringLiteral("key_") + key);
        button->setMinimumSize(50, 50);
        // The buttons refuse focus so that it stays in the field, where the event filter picks up
        // keyboard input.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        // Three keys to a row: index 9, back, lands in row 3, column 0, and index 11, the point,
        // in row 3, column 2.
        keys->addWidget(button, i / 3, i % 3);
    }
    column->addWidget(keypadHost(keys, card));

    m_change = new QLabel(card);
    m_change->setObjectName(QStringLiteral("changeDue"));
    column->addWidget(m_change);
    m_insufficient = new QLabel(l10n::tr("order_detail_insufficient"), card);
    m_insufficient->setProperty("role", QStringLiteral("error"));
    m_insufficient->hide();
    column->addWidget(m_insufficient);

    m_settle = new BusyButton(l10n::tr("Settle_print_settle_and_print_order"), QStringLiteral("primary"), card);
    m_settle->setObjectName(QStringLiteral("settleAndPrint"));
    m_settle->setMinimumHeight(44);
    // Method and amount are read at the moment of the click, so the caller gets the current
    // selection and not the one from construction.
    connect(m_settle, &QPushButton::clicked, this, [this] {
        if (m_onSettle)
            m_onSettle(m_orders.payments.selectedPaymentMethod(), m_tenderedAmount);
    });
    column->addWidget(m_settle);
    column->addStretch();

    connect(m_tendered, &QLineEdit::textChanged, this, &SettlePaymentWidget::onTenderedChanged);
    // The total may change while this step is open, so both the amount due and the change are
    // shown anew.
    connect(&m_checkout, &CheckOutProvider::changed, this, [this] {
        refreshDue();
        refreshChange();
    });
    connect(&m_orders.active, &ordering::ActiveOrderProvider::changed, this, &SettlePaymentWidget::refreshButton);
    connect(&m_orders.payments, &ordering::PaymentMethodsProvider::changed, this, &SettlePaymentWidget::refreshButton);
    // The printer is optional; without one, only a loading order store makes the button busy.
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &SettlePaymentWidget::refreshButton);
    refreshDue();
    // An exact payment is pre-filled; the first key replaces it.
    m_keypad = {AppUtils::formatPrice(m_checkout.roundedTotal()), true};
    m_tendered->setText(m_keypad.text);
    // Called directly as well, because setText sends no signal when the text is unchanged, and the
    // tendered amount, change and button must be set once in any case.
    onTenderedChanged();
}

bool SettlePaymentWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The filter handles key presses on the tendered field; other objects and events take the
    // default path.
    if (watched != m_tendered || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (key->key() == Qt::Key_Backspace) {
        pressKey(QStringLiteral("back"));
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter settles only when the button would accept a click, and is consumed either way.
        if (m_settle->isEnabled())
            m_settle->click();
        return true;
    }
    // Only a single digit or point is taken. Tab, shortcuts and other keys carry on to their
    // normal handling.
    if (text.size() == 1 && (text.front().isDigit() || text == QLatin1String("."))) {
        pressKey(text);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SettlePaymentWidget::pressKey(const QString &key)
{
    // The new state is stored before the field is written, because setText runs onTenderedChanged
    // at once and that copies the field's text back into m_keypad.
    m_keypad = m_keypad.press(key);
    m_tendered->setText(m_keypad.text);
    m_tendered->setCursorPosition(int(m_keypad.text.size()));
}

void SettlePaymentWidget::onTenderedChanged()
{
    // Only the text is copied, so the replace flag set with the pre-filled amount survives this
    // call and still acts on the first key.
    m_keypad.text = m_tendered->text();
    bool ok = false;
    const double typed = m_keypad.text.toDouble(&ok);
    // Text that is not a number, such as a field emptied with backspace, counts as exact payment
    // of the rounded total.
    m_tenderedAmount = ok ? typed : m_checkout.roundedTotal();
    // The change must be calculated before refreshChange, which reads the result back from the
    // checkout.
    m_checkout.calculateChange(m_tenderedAmount);
    refreshChange();
    refreshButton();
}

void SettlePaymentWidget::refreshDue()
{
    m_due->setText(l10n::tr("Settle_print_to_be_paid") + QStringLiteral(": ")
                   + CurrencyFormatter::toCurrency(m_checkout.roundedTotal()));
}

void SettlePaymentWidget::refreshChange()
{
    // A negative change is treated as too little money: it takes the error style and brings up the
    // insufficient message, while zero counts as enough.
    const double change = m_checkout.changeAmount();
    m_change->setText(l10n::tr("Settle_print_change_due") + QStringLiteral(": ")
                      + CurrencyFormatter::toCurrency(change));
    m_change->setProperty("role", change < 0 ? QStringLiteral("error") : QStringLiteral("accent"));
    // A style sheet rule that depends on a dynamic property is not applied again by itself when
    // the property changes, so the label is unpolished and polished to pick up its new role.
    m_change->style()->unpolish(m_change);
    m_change->style()->polish(m_change);
    m_insufficient->setVisible(change < 0);
}

void SettlePaymentWidget::refreshButton()
{
    const bool busy =
        m_orders.active.isLoading() || (m_printer && (m_printer->isBillPrinting() || m_printer->isKotPrinting()));
    // The busy state is set first, so that once work has ended the payment check decides whether
    // the button is enabled. During work that check is skipped, and the signal sent at the end of
    // it runs this method again.
    m_settle->setBusy(busy);
    if (!busy)
        m_settle->setEnabled(m_checkout.isValidPayment(m_tenderedAmount));
}
