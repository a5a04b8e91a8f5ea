/*
 * Works out the cash the drawer should hold, compares it with the counted cash and closes the day.
 * The opening balance and the expense setting are read from the preferences at each calculation,
 * so the expected cash follows a correction once the provider signals a change. Each edit of the
 * count updates the difference. submit() checks the count, has the provider settle the day, prints
 * the summary if the close was accepted, and then opens the login options. A busy button blocks a
 * second close in the meantime.
 */
#include "end_day_report_module/view/widgets/end_day_form_widget.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/text_form.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "end_day_report_module/view/widgets/end_day_panel_parts.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace endday {

namespace {

constexpr int kWideButtonWidth = 400;

QString invalidCountText()
{
    return l10n::tr("end_day_enter_valid_amount");
}

}   // namespace

// Only the first record is asked, and the sum itself is the record's own work. The empty case must
// be caught beforehand, because first() on an empty list is undefined.
double expectedCash(const QList<EndDayPaymentModel> &paymentSummary, const std::optional<QString> &openingBalance,
                    bool mergeExpense)
{
    if (paymentSummary.isEmpty())
        return 0;
    return paymentSummary.first().expectedCash(amountOf(openingBalance), mergeExpense);
}

// The sign tells a surplus from a shortage: a count of "150" against an expected 120 gives 30, and
// "100" gives -20, each written by formatPrice().
QString differenceText(const QString &actualCash, double expected)
{
    if (actualCash.isEmpty())
        return QStringLiteral("0");
    return AppUtils::formatPrice(amountOf(actualCash) - expected);
}

bool isCountedCashValid(const QString &actualCash)
{
    const QString text = actualCash.trimmed();
    if (text.isEmpty())
        return false;
    // The input field lets a lone point through, so it is tested apart and accepted whatever
    // decimalOfText() makes of it. "12.5" passes as a number; spaces alone were turned away above.
    return text == QLatin1String(".") || textform::decimalOfText(text).has_value();
}

EndDayFormWidget::EndDayFormWidget(bool narrow, QList<EndDayOrderModel> orderSummary,
                                   QList<EndDayPaymentModel> paymentSummary, const EndDayViewServices &services,
                                   QWidget *parent)
    : QWidget(parent), m_orderSummary(std::move(orderSummary)), m_paymentSummary(std::move(paymentSummary)),
      m_services(services)
{
    setObjectName(QStringLiteral("EndDayFormWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *fields = new QBoxLayout(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    fields->setSpacing(16);
    // Builds one captioned field and adds it to the row or column. A caller that passes below also
    // gets a hidden error label under the field; the two read-only fields pass null and have none.
    const auto addField = [this, fields](const char *caption, const QString &name, QLabel **below) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(6);
        cell->addWidget(boldLabel(l10n::tr(caption), this));
        QLineEdit *field = amountField(this);
        field->setObjectName(name);
        cell->addWidget(field);
        if (below) {
            *below = new QLabel(this);
            (*below)->setProperty("role", "error");
            (*below)->setObjectName(name + QStringLiteral("Error"));
            (*below)->hide();
            cell->addWidget(*below);
        }
        cell->addStretch(1);
        fields->addLayout(cell, 1);
        return field;
    };
    m_expected = addField("end_day_reports_expected_cash", QStringLiteral("expectedCashField"), nullptr);
    m_expected->setReadOnly(true);
    m_actual = addField("end_day_reports_actual_cash", QStringLiteral("actualCashField"), &m_error);
    m_actual->setPlaceholderText(l10n::tr("end_day_reports_enter_actual_cash"));
    m_difference = addField("end_day_reports_difference", QStringLiteral("differenceField"), nullptr);
    m_difference->setReadOnly(true);
    m_difference->setText(QStringLiteral("0"));
    column->addLayout(fields);

    m_button = new BusyButton(l10n::tr("end_day_reports_end_of_the_day"), QStringLiteral("primary"), this);
    m_button->setObjectName(QStringLiteral("endDayButton"));
    m_button->setFixedHeight(theme::kFullWidthButtonHeight);
    if (narrow)
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        m_button->setFixedWidth(kWideButtonWidth);
    // With no alignment the button fills the width of a narrow form; centring makes a wide form
    // keep the fixed width set above.
    column->addWidget(m_button, 0, narrow ? Qt::Alignment() : Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &EndDayFormWidget::submit);
    connect(m_actual, &QLineEdit::textChanged, this, &EndDayFormWidget::onActualCashChanged);

    // Has to follow the creation of the fields: it uses m_expected and m_actual, which the header
    // leaves without an initial value.
    refreshExpected();
    if (m_services.provider)
        connect(m_services.provider, &EndDayReportProvider::changed, this, [this] {
            refreshBusy();
            // A corrected opening balance changes what the drawer should hold.
            refreshExpected();
        });
    if (m_services.printer)
        connect(m_services.printer, &EndDaySummaryPrinter::changed, this, &EndDayFormWidget::refreshBusy);
    refreshBusy();
}

double EndDayFormWidget::currentExpected() const
{
    return expectedCash(m_paymentSummary, AppPref::getOpenBalance(), AppPref::getIsMergeExpense());
}

void EndDayFormWidget::refreshExpected()
{
    const double expected = currentExpected();
    // The placeholder test lets the first call through. m_expectedCash starts at 0, so a day with
    // an expected cash of 0 would otherwise look unchanged and leave the field blank.
    if (expected == m_expectedCash && !m_expected->placeholderText().isEmpty())
        return;
    m_expectedCash = expected;
    // The amount is a placeholder, so the field's text() stays empty; submit() therefore
    // calculates the expected cash again instead of reading it here.
    m_expected->setPlaceholderText(AppUtils::formatPrice(expected));
    // A new expectation also changes the difference for a count already typed. With no count the
    // difference stays "0".
    if (!m_actual->text().isEmpty())
        onActualCashChanged(m_actual->text());
}

void EndDayFormWidget::onActualCashChanged(const QString &text)
{
    m_difference->setText(differenceText(text, m_expectedCash));
    // Typing can only clear the error, once the count has become valid; raising it is left to
    // submit(), so a half-typed amount is not marked.
    if (m_error->isVisible() && isCountedCashValid(text)) {
        m_error->hide();
        AppStyle::setLook(m_actual, "invalid", false);
    }
}

void EndDayFormWidget::refreshBusy()
{
    const bool closing = m_services.provider && m_services.provider->isClosing();
    const bool printing = m_services.printer && m_services.printer->isEndDayPrinting();
    // m_submitting covers the moments when neither service reports work, such as between the
    // accepted close and the start of printing.
    m_button->setBusy(m_submitting || closing || printing);
}

void EndDayFormWidget::submit()
{
    if (m_button->isBusy())
        return;
    if (!isCountedCashValid(m_actual->text())) {
        m_error->setText(invalidCountText());
        m_error->show();
        AppStyle::setLook(m_actual, "invalid", true);
        return;
    }
    // Only figures that loaded may be closed on.
    if (!m_services.provider || !m_services.provider->hasFigures())
        return;
    // Set before the coroutine starts, because its first part runs inside this call and may
    // already signal a change that refreshes the button.
    m_submitting = true;
    refreshBusy();
    // Everything comes in as a parameter and nothing is captured: a coroutine keeps its parameters
    // in its own frame, while captures live in the lambda object, which is gone when submit()
    // returns.
    const auto run = [](QPointer<EndDayFormWidget> self, EndDayViewServices services,
                        QList<EndDayOrderModel> orderSummary, QList<EndDayPaymentModel> paymentSummary,
                        QString difference, QString actual) -> QCoro::Task<> {
        // Worked out before the close is sent, from the same preferences as the amount on screen.
        const QString expected = AppUtils::formatPrice(
            expectedCash(paymentSummary, AppPref::getOpenBalance(), AppPref::getIsMergeExpense()));
        auto closing = services.provider->settleEndDayReport(expected, actual, difference);
        const bool accepted = co_await std::move(closing);
        // Printed once, for the close the back end took: a refused close
        // that is tried again does not leave a slip for each try. A print
        // that fails is only logged.
        if (accepted && services.printer) {
            auto printing = services.printer->printEndDaySummary(difference, orderSummary, paymentSummary);
            co_await std::move(printing);
        }
        // The form may have been deleted during either wait. Up to here only the parameters are
        // used, so the close and the print finish without it.
        if (!self)
            co_return;
        // Released after a refused close as well, so the user can try again.
        self->m_submitting = false;
        self->refreshBusy();
        // The user is logged out now: the login options replace everything.
        if (accepted && self->isVisible())
            nav::registry().callIfOffered<nav::Id::OpenRestaurantLoginOptions>();
    };
    // The texts are copied now, so edits made during the waits do not change what is sent or
    // printed.
    auto submitting = run(this, m_services, m_orderSummary, m_paymentSummary, m_difference->text(), m_actual->text());
    Q_UNUSED(submitting);
}

}   // namespace endday
