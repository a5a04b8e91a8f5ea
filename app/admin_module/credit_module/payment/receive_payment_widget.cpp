/*
 * Builds the form that takes a payment from one customer against what they owe, and the success
 * view that later covers it. The provider is shared state: it holds the payment methods, the
 * submitting and recorded flags and the unknown outcomes, and its changed signal drives follow(),
 * which refreshes the controls and swaps the pages. The form keeps its own copy of the payment
 * row, with the outstanding amount rounded. submit() checks the input, stores the figures for the
 * success view, waits for the provider and then either takes the new balance or runs the refresh
 * hook. presentReceivePayment() supplies the close callback that fits a page or a dialog.
 */
#include "admin_module/credit_module/payment/receive_payment_widget.h"

#include "admin_module/credit_module/payment/credit_row_painting.h"
#include "admin_module/credit_module/payment/receive_payment_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_keys.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"
#include "shared/theme/app_style.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace credit {

namespace {

constexpr QRgb kTeal = theme::kBrandTeal;
constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kGreen = 0xFF4CAF50;

// The text style is applied first and the font read back from the label, so the bold step changes
// the weight and keeps the size the style gave.
QLabel *textLabel(const QString &text, double size, bool bold, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    (bold ? AppTextStyles::semiBold(size, theme::color(colour)) : AppTextStyles::body(size, theme::color(colour)))
        .applyTo(label);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    return textLabel(text, 14, false, 0xFF000000, parent);
}

// The picture is drawn for the parent's pixel ratio, so it stays sharp on dense screens. The
// parent is read for that, so it must not be null.
QLabel *iconLabel(const QString &asset, int size, std::optional<QColor> tint, QWidget *parent)
{
    auto *icon = new QLabel(parent);
    icon->setPixmap(svgPixmap(asset, QSize(size, size), tint, parent->devicePixelRatioF()));
    icon->setFixedSize(size, size);
    return icon;
}

// A small icon beside a dark grey text.
QWidget *infoChip(const QString &asset, const QString &text, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(iconLabel(asset, 14, theme::color(0xFF616161), chip));
    row->addWidget(textLabel(text, 12, false, 0xFF616161, chip));
    return chip;
}

// The status with its dot: green while active, red otherwise.
QWidget *activeBadge(const QString &status, QWidget *parent)
{
    // An empty status counts as active. The comparison ignores case, so "ACTIVE" and "active" are
    // both green, and other text, such as "Blocked", is red.
    const QString shown = status.isEmpty() ? QStringLiteral("Active") : status;
    const QRgb colour = shown.toLower() == QLatin1String("active") ? kGreen : kRed;
    auto *badge = new QWidget(parent);
    badge->setObjectName(QStringLiteral("receivePaymentStatus"));
    auto *row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *dot = new QLabel(badge);
    dot->setFixedSize(7, 7);
    dot->setPixmap(rows::roundPicture(7, theme::color(colour), badge->devicePixelRatioF()));
    row->addWidget(dot);
    row->addWidget(textLabel(shown, 13, true, colour, badge));
    return badge;
}

// One figure of the summary: its caption over the value.
QFrame *summaryBox(const QString &caption, QLabel **value, QRgb colour, QWidget *parent)
{
    // The value label is handed back through `value` with no text in it. showOutstanding() and
    // showSummary() fill it later, so the caller must keep the pointer.
    auto *box = new QFrame(parent);
    box->setProperty("role", "panel");
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    QLabel *captionLabel = textLabel(caption, 12, false, theme::kGrey500, box);
    // The boxes share one row, so a long translated caption breaks into lines instead of widening
    // its box.
    captionLabel->setWordWrap(true);
    column->addWidget(captionLabel);
    *value = textLabel(QString(), 18, true, colour, box);
    column->addWidget(*value);
    return box;
}

}   // namespace

// Rounds the debt first, then the share of it, and formats the smaller of the two. With two
// decimals, a debt of 80.40 and a share of 0.5 give 40.20. A debt of zero or less gives a
// formatted zero, so a customer in credit never puts a negative amount in the field.
QString quickAmountText(double outstanding, double share, int decimals)
{
    const double owed = AppUtils::roundPrice(outstanding, decimals);
    if (owed <= 0)
        return AppUtils::formatPrice(0, decimals);
    // The cap matters where rounding goes up: with no decimals and a debt of 1, the half is 0.5,
    // and whichever way that rounds the result is at most 1.
    return AppUtils::formatPrice(std::min(owed, AppUtils::roundPrice(owed * share, decimals)), decimals);
}

// Shows only the values it is given and reads nothing from the provider, so later changes there do
// not alter the confirmation. The two buttons just emit signals; ReceivePaymentWidget decides what
// closing means.
ReceivePaymentSuccessView::ReceivePaymentSuccessView(bool isMobile, int customerId, const QString &customerName,
                                                     double amount, const QString &paymentMethodName,
                                                     double newOutstanding, QWidget *parent)
    : QWidget(parent), m_customerId(customerId)
{
    setObjectName(QStringLiteral("ReceivePaymentSuccessView"));
    auto *column = new QVBoxLayout(this);
    const int margin = isMobile ? 16 : 24;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(12);
    // This stretch and the one at the end share the spare height, which keeps the content in the
    // middle.
    column->addStretch(1);
    column->addWidget(iconLabel(QStringLiteral("assets/credit_module/payment_received.svg"), 68, std::nullopt, this), 0,
                      Qt::AlignHCenter);
    QLabel *title = textLabel(l10n::tr("credit_customer_payment_recorded"), 20, true, 0xFF000000, this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    const QString name = customerName.isEmpty() ? l10n::tr("credit_customer_guest") : customerName;
    // The amount, name and method are filled in by named tokens, so a translation can put them in
    // any order.
    m_line = textLabel(
        l10n::fillTokens(
            l10n::tr("credit_customer_amount_received_from_via"),
            {{"{amount}", CurrencyFormatter::toCurrency(amount)}, {"{name}", name}, {"{method}", paymentMethodName}}),
        14, false, theme::kGrey500, this);
    m_line->setObjectName(QStringLiteral("receivePaymentSuccessLine"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    column->addWidget(m_line);

    auto *card = new QFrame(this);
    card->setProperty("role", "panel");
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 12, 16, 12);
    cardRow->addWidget(textLabel(l10n::tr("credit_customer_new_outstanding"), 14, false, 0xFF424242, card), 1);
    m_newOutstanding = textLabel(CurrencyFormatter::toCurrency(newOutstanding), 16, true, 0xFF000000, card);
    m_newOutstanding->setObjectName(QStringLiteral("receivePaymentNewOutstanding"));
    cardRow->addWidget(m_newOutstanding);
    column->addWidget(card);

    m_viewLedger = new QPushButton(l10n::tr("credit_customer_view_ledger"), this);
    m_viewLedger->setObjectName(QStringLiteral("receivePaymentViewLedger"));
    m_viewLedger->setProperty("variant", "outlined");
    m_done = new QPushButton(l10n::tr("credit_customer_done"), this);
    m_done->setObjectName(QStringLiteral("receivePaymentDone"));
    m_done->setProperty("variant", "primary");
    for (QPushButton *button : {m_viewLedger, m_done}) {
        button->setMinimumHeight(48);
        // Inside a QDialog, Enter can press a push button that is auto-default. Turning this off
        // means a button runs only when it is pressed itself.
        button->setAutoDefault(false);
    }
    // The cast gives both branches one common pointer type. Phones stack the two buttons, wider
    // layouts place them side by side.
    auto *actions = isMobile ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    actions->setSpacing(12);
    actions->addWidget(m_viewLedger, 1);
    actions->addWidget(m_done, 1);
    column->addLayout(actions);
    column->addStretch(1);
    connect(m_viewLedger, &QPushButton::clicked, this, [this] { emit viewLedgerRequested(m_customerId); });
    connect(m_done, &QPushButton::clicked, this, &ReceivePaymentSuccessView::doneRequested);
}

// The outstanding amount is rounded here once, so the placeholder, the quick amounts, the summary
// and the limit in submit() all start from the same figure. The provider is kept by reference and
// must outlive the form.
ReceivePaymentWidget::ReceivePaymentWidget(ReceivePaymentProvider &provider, ReceivePaymentModel payment, bool isMobile,
                                           PaymentHooks hooks, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_payment(payment.copyWith(roundedOutstanding(payment.outstandingAmount))),
      m_mobile(isMobile), m_hooks(std::move(hooks)), m_close(std::move(close))
{
    setObjectName(QStringLiteral("ReceivePaymentWidget"));
    m_pages = new QStackedLayout(this);
    // The form page has to exist before the show calls below, since they write to controls that it
    // creates. The header is left out on phones, where the page's app bar has the title and the
    // way back.
    m_pages->addWidget(buildFormView(!isMobile));
    connect(&m_provider, &ReceivePaymentProvider::changed, this, &ReceivePaymentWidget::follow);
    // A flag left set by an earlier payment must not open on the success view.
    QTimer::singleShot(0, this, [this] {
        // This runs from the event loop, after the constructor has returned. The form is the
        // timer's context, so the call is dropped if the form is deleted first.
        m_provider.setPaymentRecorded(false);
        m_provider.loadPaymentMethods();
    });
    // The first picture uses what the provider holds now; follow() brings the methods and the
    // button up to date when something changes.
    showOutstanding();
    showRecordButton();
    showMethods();
}

// Creates the form controls that the other methods write to, from top to bottom, and returns the
// scroll area that holds them. A window too short for the form scrolls down to the record button.
// It is meant to run once, from the constructor, because it overwrites the member pointers.
QWidget *ReceivePaymentWidget::buildFormView(bool showHeader)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    scroll->setWidget(form);
    auto *column = new QVBoxLayout(form);
    const int margin = m_mobile ? 16 : 24;
    const int gap = m_mobile ? 12 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);

    if (showHeader) {
        auto *header = new QHBoxLayout;
        header->addWidget(textLabel(l10n::tr("credit_customer_receive_payment"), 18, true, 0xFF000000, form), 1);
        QToolButton *cross = dialogparts::circleCloseButton(form);
        cross->setObjectName(QStringLiteral("receivePaymentClose"));
        connect(cross, &QToolButton::clicked, this, [this] {
            // The callback may be empty, and calling an empty std::function throws, so each place
            // that closes the form tests it first.
            if (m_close)
                m_close();
        });
        header->addWidget(cross);
        column->addLayout(header);
        column->addSpacing(m_mobile ? 16 : 20);
    }

    column->addWidget(sectionLabel(l10n::tr("credit_customer_customer"), form));
    column->addSpacing(6);
    column->addWidget(customerCard(form));
    column->addSpacing(gap);

    auto *amountCaption = sectionLabel(
        l10n::tr("credit_customer_amount_received") + QStringLiteral(" <span style='color:#F44336'>*</span>"), form);
    // Set outright so that the span is drawn as a red star and does not depend on Qt guessing the
    // text format.
    amountCaption->setTextFormat(Qt::RichText);
    column->addWidget(amountCaption);
    column->addSpacing(6);
    auto *amountBox = new QFrame(form);
    amountBox->setProperty("role", "panel");
    amountBox->setFixedHeight(52);
    auto *amountRow = new QHBoxLayout(amountBox);
    amountRow->setContentsMargins(12, 0, 12, 0);
    // Without a stored currency this label is simply empty.
    amountRow->addWidget(textLabel(AppPref::getShopCurrency().value_or(QString()), 16, true, 0xFF424242, amountBox));
    m_amount = new QLineEdit(amountBox);
    m_amount->setObjectName(QStringLiteral("receivePaymentAmount"));
    m_amount->setFrame(false);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Allows digits with at most one dot, so a minus sign cannot be typed. An empty field, "12."
    // and a lone "." also match, which is why a text that passes here may still not be a number
    // and submit() checks the value again.
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), m_amount));
    amountRow->addWidget(m_amount, 1);
    column->addWidget(amountBox);
    column->addSpacing(8);
    auto *quick = new QHBoxLayout;
    quick->setSpacing(8);
    m_full = new QPushButton(form);
    m_full->setObjectName(QStringLiteral("receivePaymentFull"));
    m_half = new QPushButton(form);
    m_half->setObjectName(QStringLiteral("receivePaymentHalf"));
    for (QPushButton *chip : {m_full, m_half}) {
        chip->setProperty("variant", "outlined");
        chip->setMinimumHeight(36);
        chip->setAutoDefault(false);
        quick->addWidget(chip);
    }
    quick->addStretch(1);
    // The debt is read at the moment of the tap, so after followUnknownOutcome() the quick buttons
    // write from the new balance. Setting the text also emits textChanged, which updates the
    // summary and the record button.
    connect(m_full, &QPushButton::clicked, this,
            [this] { m_amount->setText(quickAmountText(m_payment.outstandingAmount, 1.0, AppUtils::decimalPoint())); });
    connect(m_half, &QPushButton::clicked, this,
            [this] { m_amount->setText(quickAmountText(m_payment.outstandingAmount, 0.5, AppUtils::decimalPoint())); });
    column->addLayout(quick);
    column->addSpacing(gap);

    column->addWidget(sectionLabel(l10n::tr("payment_method"), form));
    column->addSpacing(6);
    m_methods = new QComboBox(form);
    m_methods->setObjectName(QStringLiteral("receivePaymentMethod"));
    m_methods->setFixedHeight(48);
    // QComboBox emits activated only for a choice the user makes. showMethods() can therefore set
    // the index from code without sending that choice back to the provider.
    connect(m_methods, &QComboBox::activated, this, [this](int index) {
        // The box is filled in the order of the provider's list, so the index fits both. The range
        // is still checked, as the list belongs to the provider and can change apart from the box.
        if (index >= 0 && index < m_provider.paymentMethods().size())
            m_provider.selectPaymentMethod(m_provider.paymentMethods().at(index));
    });
    // Stands in for the box while there are no methods. Both have the same height, so the fields
    // below do not jump when showMethods() swaps them.
    m_noMethods = textLabel(l10n::tr("credit_customer_no_payment_methods_found"), 14, false, theme::kGrey500, form);
    m_noMethods->setObjectName(QStringLiteral("receivePaymentNoMethods"));
    m_noMethods->setFixedHeight(48);
    column->addWidget(m_methods);
    column->addWidget(m_noMethods);
    column->addSpacing(gap);

    column->addWidget(sectionLabel(l10n::tr("credit_customer_notes_optional"), form));
    column->addSpacing(6);
    m_notes = new QLineEdit(form);
    m_notes->setObjectName(QStringLiteral("receivePaymentNotes"));
    m_notes->setPlaceholderText(l10n::tr("credit_customer_enter_notes"));
    m_notes->setMinimumHeight(44);
    column->addWidget(m_notes);
    column->addSpacing(gap);

    column->addWidget(summary(form));
    column->addSpacing(m_mobile ? 20 : 24);

    m_record = new BusyButton(l10n::tr("credit_customer_record_payment"), QStringLiteral("primary"), form);
    m_record->setObjectName(QStringLiteral("receivePaymentRecord"));
    m_record->setFixedHeight(52);
    QFont recordFont = m_record->font();
    recordFont.setPixelSize(16);
    recordFont.setBold(true);
    m_record->setFont(recordFont);
    connect(m_record, &QPushButton::clicked, this, [this] {
        // Stops a second tap from starting another payment while one is being sent.
        if (!m_record->isEnabled() || m_provider.isSubmitting())
            return;
        // The task runs on its own after the tap. The empty callback is enough because submit()
        // deals with its own results.
        QCoro::connect(submit(), this, [] {});
    });
    column->addWidget(m_record);
    column->addStretch(1);

    // Connected last, because the handler writes to the summary labels and the record button,
    // which have to exist by then.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        showSummary();
        showRecordButton();
    });
    return scroll;
}

QWidget *ReceivePaymentWidget::customerCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("role", "panel");
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto *avatar = new QLabel(card);
    avatar->setFixedSize(42, 42);
    avatar->setPixmap(rows::roundPicture(42, theme::color(kTeal), card->devicePixelRatioF(),
                                         QStringLiteral("assets/credit_module/person.svg")));
    row->addWidget(avatar, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QString name = m_payment.customerName.isEmpty() ? l10n::tr("credit_customer_guest") : m_payment.customerName;
    QLabel *nameLabel = textLabel(name, 15, true, 0xFF000000, card);
    nameLabel->setObjectName(QStringLiteral("receivePaymentCustomerName"));
    texts->addWidget(nameLabel);
    auto *chips = new QWidget(card);
    auto *wrap = new WrapLayout(12, 4, chips);
    wrap->addWidget(infoChip(
        QStringLiteral("assets/credit_module/person.svg"),
        m_payment.customerType.isEmpty() ? l10n::tr("credit_customer_individual") : m_payment.customerType, chips));
    wrap->addWidget(infoChip(QStringLiteral("assets/credit_module/phone.svg"),
                             m_payment.phoneNumber.isEmpty() ? QStringLiteral("-") : m_payment.phoneNumber, chips));
    if (!m_payment.gstNumber.isEmpty())
        wrap->addWidget(infoChip(QStringLiteral("assets/credit_module/tax.svg"), m_payment.gstNumber, chips));
    texts->addWidget(chips);
    row->addLayout(texts, 1);
    row->addWidget(activeBadge(m_payment.status, card), 0, Qt::AlignTop);
    return card;
}

// Lays out the three figures and stores their labels in the members. In the wide layout all three
// share a row; on phones the last gets a line of its own below the other two. Both branches must
// set m_afterValue, since it is used right after them and by showSummary().
QWidget *ReceivePaymentWidget::summary(QWidget *parent)
{
    auto *host = new QWidget(parent);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(summaryBox(l10n::tr("credit_customer_outstanding_before"), &m_beforeValue, kRed, host), 1);
    row->addWidget(summaryBox(l10n::tr("credit_customer_amount_received"), &m_receivedValue, kTeal, host), 1);
    m_receivedValue->setObjectName(QStringLiteral("receivePaymentReceivedValue"));
    if (!m_mobile) {
        row->addWidget(summaryBox(l10n::tr("credit_customer_outstanding_after"), &m_afterValue, 0xFF000000, host), 1);
        column->addLayout(row);
    } else {
        column->addLayout(row);
        auto *after = new QFrame(host);
        after->setProperty("role", "panel");
        auto *line = new QHBoxLayout(after);
        line->setContentsMargins(12, 10, 12, 10);
        line->addWidget(textLabel(l10n::tr("credit_customer_outstanding_after"), 13, false, theme::kGrey500, after), 1);
        m_afterValue = textLabel(QString(), 18, true, 0xFF000000, after);
        line->addWidget(m_afterValue);
        column->addWidget(after);
    }
    m_afterValue->setObjectName(QStringLiteral("receivePaymentAfterValue"));
    return host;
}

double ReceivePaymentWidget::enteredAmount() const
{
    // Commas are dropped before parsing, so "1,250.50" reads as 1250.5. An empty field or a lone
    // dot does not parse and reads as 0, which submit() refuses.
    bool ok = false;
    const double value = QString(m_amount->text()).remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? value : 0;
}

// Must run again each time the outstanding amount in m_payment changes, as nothing else rewrites
// the placeholder, the captions of the quick buttons and the figure before payment.
void ReceivePaymentWidget::showOutstanding()
{
    const double owed = m_payment.outstandingAmount;
    const int decimals = AppUtils::decimalPoint();
    m_amount->setPlaceholderText(AppUtils::formatPrice(owed, decimals));
    m_full->setText(
        l10n::fillTokens(l10n::tr("credit_customer_full_amount"), {{"{amount}", CurrencyFormatter::toCurrency(owed)}}));
    // The caption goes through the same function as the tap, so both round alike. Half of 75.25 is
    // 37.625, and the button promises exactly the rounded amount it will write.
    m_half->setText(l10n::fillTokens(
        l10n::tr("credit_customer_half_amount"),
        {{"{amount}", CurrencyFormatter::toCurrency(quickAmountText(owed, 0.5, decimals).toDouble())}}));
    m_beforeValue->setText(CurrencyFormatter::toCurrency(owed));
    // The figure after payment also depends on the debt, so it has to follow.
    showSummary();
}

// Runs after a payment whose outcome is unknown, and again after the tap that downloads the
// balance. While the outcome stays unknown the old debt is kept. Once it is settled, the
// customer's row gives the new one: a row owing 40 sets 40, no row sets 0.
void ReceivePaymentWidget::followUnknownOutcome()
{
    const int id = m_payment.tablorixCustomerId;
    if (!m_provider.isOutcomeUnknown(id)) {
        const std::optional<ReceivePaymentModel> row = m_provider.owingRow(id);
        // Gone from those who owe: the payment cleared the balance.
        m_payment = m_payment.copyWith(row ? row->outstandingAmount : 0.0);
    }
    // Clearing a field that is already empty emits no textChanged, so the two calls below are
    // needed to refresh the figures and the button in that case.
    m_amount->clear();
    showOutstanding();
    showRecordButton();
}

// Recomputes the figures from the text in the field. With a debt of 100, an entry of 30 shows 70
// left. An entry of 130 shows 0 rather than -30, although submit() will refuse it.
void ReceivePaymentWidget::showSummary()
{
    const double entered = enteredAmount();
    m_receivedValue->setText(CurrencyFormatter::toCurrency(entered));
    m_afterValue->setText(
        CurrencyFormatter::toCurrency(std::max(0.0, roundedOutstanding(m_payment.outstandingAmount - entered))));
}

// Any text that is not blank enables the button, even one that is no valid amount; submit() then
// explains what is wrong with a toast.
void ReceivePaymentWidget::showRecordButton()
{
    // While a payment's outcome is unknown the button downloads the balance.
    const bool enabled =
        (!m_amount->text().trimmed().isEmpty() || m_provider.isOutcomeUnknown(m_payment.tablorixCustomerId))
        && !m_provider.isSubmitting();
    // During a submission only the busy state is set. The enabled state is written once that is
    // over, after the busy state has been taken off.
    m_record->setBusy(m_provider.isSubmitting());
    if (!m_provider.isSubmitting())
        m_record->setEnabled(enabled);
}

// Brings the box in line with the provider's list and selection. It can run on every change
// signal, so it touches the entries only when it must.
void ReceivePaymentWidget::showMethods()
{
    const auto &methods = m_provider.paymentMethods();
    m_methods->setVisible(!methods.isEmpty());
    m_noMethods->setVisible(methods.isEmpty());
    QStringList names;
    for (const auto &method : methods)
        names << method.paymentMethodName;
    QStringList shown;
    for (int i = 0; i < m_methods->count(); ++i)
        shown << m_methods->itemText(i);
    // Refilling only when the names differ keeps an unchanged list, and a popup the user may have
    // open, from being cleared by an unrelated change.
    if (shown != names) {
        m_methods->clear();
        m_methods->addItems(names);
    }
    // The selection is found by comparing whole methods, not names. With no match the index stays
    // -1 and the box shows no choice.
    int current = -1;
    if (const auto &selected = m_provider.selectedPaymentMethod()) {
        for (int i = 0; i < methods.size(); ++i) {
            if (methods.at(i) == *selected)
                current = i;
        }
    }
    m_methods->setCurrentIndex(current);
}

// Answers each change signal of the provider. The success view can open only while submit() is
// still waiting, because m_submitting is cleared as soon as that wait ends. So the provider has to
// signal with the recorded flag set before its task finishes.
void ReceivePaymentWidget::follow()
{
    showRecordButton();
    showMethods();
    // The flag is shared: only this form's own payment leads to its success view.
    if (m_submitting && m_provider.paymentRecorded() && !m_success) {
        // Uses the figures that submit() stored before sending, not the fields, which could have
        // been edited during the wait. Setting m_success also keeps a later signal from building a
        // second view.
        m_success =
            new ReceivePaymentSuccessView(m_mobile, m_payment.tablorixCustomerId, m_payment.customerName,
                                          m_recordedAmount, m_recordedMethodName, m_recordedNewOutstanding, this);
        connect(m_success, &ReceivePaymentSuccessView::viewLedgerRequested, this, [this](int customerId) {
            // The form goes first: nothing of it may stay behind the ledger.
            const auto viewLedger = m_hooks.viewLedger;
            if (m_close)
                m_close();
            // Uses the local copy, because closing may already have destroyed the form together
            // with m_hooks. No member may be touched after m_close().
            if (viewLedger)
                viewLedger(customerId);
        });
        connect(m_success, &ReceivePaymentSuccessView::doneRequested, this, [this] {
            if (m_close)
                m_close();
        });
        // Without a ledger to lead to, the way there is not offered.
        m_success->viewLedgerButton()->setVisible(bool(m_hooks.viewLedger));
        // The form page stays in the stack, hidden behind the success view, so its controls remain
        // valid for later calls.
        m_pages->addWidget(m_success);
        m_pages->setCurrentWidget(m_success);
    }
}

// Settles an unknown earlier outcome first. Otherwise it checks in turn that there is an amount,
// that it is above zero, that it does not exceed the debt and that a method is selected. Each
// failed check shows its own toast and ends the run with nothing sent.
QCoro::Task<> ReceivePaymentWidget::submit()
{
    // The form can be closed and deleted during a wait. After each wait on the provider this
    // pointer is tested before a member is used.
    const QPointer<ReceivePaymentWidget> self(this);
    ReceivePaymentProvider *provider = &m_provider;
    // This comes before the checks on the amount, because followUnknownOutcome() has emptied the
    // field and they would stop the download.
    if (provider->isOutcomeUnknown(m_payment.tablorixCustomerId)) {
        // Sends nothing: downloads the balance first.
        auto reloading = provider->submitPayment(m_payment, QString(), QString(), 0);
        co_await std::move(reloading);
        if (self)
            followUnknownOutcome();
        co_return;
    }
    if (m_amount->text().trimmed().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_please_enter_amount_received"));
        co_return;
    }
    const double amount = enteredAmount();
    if (amount <= 0) {
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_please_enter_valid_amount"));
        co_return;
    }
    // Paying the exact debt is allowed: with 50 owed, 50 passes and 50.01 is refused. The limit is
    // the rounded debt that the form also shows.
    if (amount > m_payment.outstandingAmount) {
        CustomToast::showDetailedFailedCustomToast(
            l10n::fillTokens(l10n::tr("credit_customer_amount_exceeds_outstanding"),
                             {{"{amount}", CurrencyFormatter::toCurrency(m_payment.outstandingAmount)}}));
        co_return;
    }
    // Taken as a copy, so a different choice made during the wait does not change the payment
    // being sent.
    const std::optional<shop::OfflinePaymentMethodDataModel> method = m_provider.selectedPaymentMethod();
    if (!method) {
        CustomToast::showFailedCustomToast(l10n::tr("credit_customer_please_select_payment_method"));
        co_return;
    }
    // Stored before the send, since follow() may build the success view from these members while
    // this coroutine is still waiting. With 100 owed and 30 paid, the new outstanding amount is
    // 70.
    m_recordedAmount = amount;
    m_recordedMethodName = method->paymentMethodName;
    m_recordedNewOutstanding = std::max(0.0, roundedOutstanding(m_payment.outstandingAmount - amount));
    // These copies live in the coroutine itself. They keep the refresh callable alive until the
    // reload is done, even if the form is closed while it runs.
    const ReceivePaymentModel payment = m_payment;
    const PaymentHooks hooks = m_hooks;
    // Must be set before the provider starts, so that a change signal sent from within
    // submitPayment() already counts as this form's own.
    m_submitting = true;
    auto submitting = provider->submitPayment(payment, method->paymentMethodName, m_notes->text().trimmed(), amount);
    const PaymentSubmission submission = co_await std::move(submitting);
    // A form closed meanwhile reloads nothing.
    if (!self)
        co_return;
    m_submitting = false;
    // The amount is emptied and the known balance shown, so a further tap downloads or starts
    // afresh instead of repeating the payment.
    if (submission == PaymentSubmission::unknown)
        followUnknownOutcome();
    // Any other result that is not recorded ends here too. Apart from the unknown case, the
    // entered values stay in place for another try.
    if (submission != PaymentSubmission::recorded)
        co_return;
    // The hook is optional. The reload runs behind the success view, which may be open by now.
    if (hooks.refresh) {
        auto refreshing = hooks.refresh(payment.tablorixCustomerId);
        co_await std::move(refreshing);
    }
}

// Both branches give the form a close callback that holds only a guarded pointer, so calling it
// after the page or dialog is gone does nothing. The returned form belongs to that page or dialog
// and must not be kept beyond it.
ReceivePaymentWidget *presentReceivePayment(ReceivePaymentProvider &provider, const ReceivePaymentModel &payment,
                                            PaymentHooks hooks, QWidget *host)
{
    if (Responsive::isMobile(host)) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("ReceivePaymentPage"));
        AppStyle::paintWhite(page);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        MobileAppBarOptions bar;
        bar.title = l10n::tr("credit_customer_receive_payment");
        const QPointer<QWidget> guard(page);
        const auto close = [guard] {
            // The page may have left the navigator already, so its presence is checked first.
            // Whatever lies above it is popped, then the page itself.
            if (guard && navigatorKey().contains(guard)) {
                navigatorKey().popUntil(guard);
                navigatorKey().pop();
            }
        };
        bar.onBack = close;
        column->addWidget(new CustomMobileAppBar(bar, {}, page));
        auto *form = new ReceivePaymentWidget(provider, payment, true, std::move(hooks), close, page);
        column->addWidget(form, 1);
        navigatorKey().push(page);
        return form;
    }
    auto *dialog = new QDialog(host ? host->window() : nullptr);
    dialog->setObjectName(QStringLiteral("ReceivePaymentDialog"));
    // Closing deletes the dialog and the form inside it, so the caller has nothing to free.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    const QPointer<QDialog> guard(dialog);
    auto *form = new ReceivePaymentWidget(
        provider, payment, false, std::move(hooks),
        [guard] {
            if (guard)
                guard->reject();
        },
        dialog);
    column->addWidget(form);
    const QWidget *window = host ? host->window() : nullptr;
    // Leaves a margin around the dialog in small windows. A window of 500 by 600 gives 420 by 552,
    // and one of 1280 by 900 gives the full 600 by 760. Without a window the size is 600 by 720.
    const int width = window ? std::min(600, window->width() - 80) : 600;
    const int height = window ? std::min(760, window->height() - 48) : 720;
    dialog->setFixedSize(width, height);
    dialogparts::presentDismissible(dialog, host);
    return form;
}

}   // namespace credit
