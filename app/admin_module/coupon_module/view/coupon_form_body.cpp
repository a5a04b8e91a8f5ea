/*
 * Builds the coupon form, keeps it in step with CouponProvider and sends what it holds. The texts
 * live in the line edits, while the discount kind, status, methods and place live in the provider:
 * a click writes to the provider, and its changed() signal repaints the buttons through
 * refreshChoices. A text change runs validate, and isFormValidChanged brings the result back to
 * the submit button. submit joins texts and choices into one coupon and saves it. The constructor
 * connects its handlers before it fills in an edited coupon, so they already run during the
 * filling.
 */
#include "admin_module/coupon_module/view/coupon_form_body.h"

#include "admin_module/coupon_module/coupon_provider.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "local_database_source/models/order_method.h"
#include "shared/controls/busy_button.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace coupon {

namespace {

// The label of a field, with a red mark when it is required.
QLabel *formLabel(const QString &text, bool required, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The constructor looks up the discount label by this name to reword it later, so the two
    // names must stay equal.
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setTextFormat(Qt::RichText);
    // The label is rich text because of the red mark, so the text is escaped to keep a "&" or "<"
    // in a translation from being read as markup.
    label->setText(text.toHtmlEscaped()
                   + (required ? QStringLiteral("<span style=\"color:#F44336\"> *</span>") : QString()));
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    AppTextStyles::body(12, theme::color(theme::kFailureRed)).applyTo(label);
    label->hide();
    return label;
}

// A labelled one-line input, with its error line under it.
QWidget *textField(const QString &label, QLineEdit *edit, QLabel *error, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    column->addWidget(formLabel(label, true, box));
    column->addWidget(edit);
    if (error)
        column->addWidget(error);
    return box;
}

// The constructor casts the layout of these boxes back to QVBoxLayout to add rows under the label,
// so the layout set here must stay of that class.
QGroupBox *choiceBox(const QString &label, bool required, QWidget *parent)
{
    auto *box = new QGroupBox(parent);
    auto *column = new QVBoxLayout(box);
    column->addWidget(formLabel(label, required, box));
    return box;
}

bool isNumber(const QString &text)
{
    return textform::decimalOfText(text).has_value();
}

}   // namespace

CouponFormBody::CouponFormBody(CouponProvider &coupons, std::function<void()> close, QWidget *parent)
    : QWidget(parent), m_coupons(coupons), m_close(std::move(close))
{
    setObjectName(QStringLiteral("CouponFormBody"));
    const bool wide = !Responsive::isMobileWidth(Responsive::windowWidth(this));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(15);
    auto *title = new QLabel(l10n::tr("amount_percentage_discount_on_total_bill"), this);
    AppTextStyles::semiBold(16).applyTo(title);
    column->addWidget(title);
    auto *explanation = new QLabel(l10n::tr("amount_percentage_discount_on_total_bill_description"), this);
    explanation->setWordWrap(true);
    AppTextStyles::light(13).applyTo(explanation);
    column->addWidget(explanation);

    const auto lineEdit = [this](const char *name, const char *hint) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(l10n::tr(hint));
        return edit;
    };
    m_name = lineEdit("couponNameEdit", "enter_coupon_name");
    m_code = lineEdit("couponCodeEdit", "enter_coupon_code");
    m_description = lineEdit("couponDescriptionEdit", "enter_description");
    m_minimum = lineEdit("couponMinimumEdit", "enter_minimum_amount");
    m_discount = lineEdit("couponDiscountEdit", "enter_discount_amount");
    // Digits with at most one decimal point.
    const QRegularExpression decimal(QStringLiteral("^\\d*\\.?\\d*$"));
    // Typing can give "12", "12." or ".5" but not "-1" or "1.2.3". A validator does not stop
    // setText, so a stored text of another form can still appear, and refreshErrors checks the
    // number again.
    m_minimum->setValidator(new QRegularExpressionValidator(decimal, m_minimum));
    m_discount->setValidator(new QRegularExpressionValidator(decimal, m_discount));
    m_codeError = errorLabel(this);
    m_minimumError = errorLabel(this);
    m_discountError = errorLabel(this);

    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("couponFormFrame"));
    auto *form = new QVBoxLayout(frame);
    form->setContentsMargins(wide ? 16 : 0, wide ? 16 : 0, wide ? 16 : 0, wide ? 16 : 0);
    form->setSpacing(15);
    // Side by side in a wide window, stacked in a narrow one. The row has no parent yet; the
    // addLayout call that receives it takes ownership.
    const auto pair = [wide](QWidget *first, QWidget *second) {
        QBoxLayout *row = wide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
        row->setSpacing(10);
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        return row;
    };
    form->addLayout(pair(textField(l10n::tr("coupon_name"), m_name, nullptr, frame),
                         textField(l10n::tr("coupon_code"), m_code, m_codeError, frame)));
    form->addWidget(textField(l10n::tr("description"), m_description, nullptr, frame));

    QGroupBox *discountBox = choiceBox(l10n::tr("discount_in"), true, frame);
    auto *discountColumn = static_cast<QVBoxLayout *>(discountBox->layout());
    auto *kinds = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, so each group needs its own box as
    // parent; a shared one would let a status click untick the discount kind.
    m_amount = new QRadioButton(l10n::tr("in_amount"), discountBox);
    m_amount->setObjectName(QStringLiteral("inAmountChoice"));
    m_percentage = new QRadioButton(l10n::tr("in_percentage"), discountBox);
    m_percentage->setObjectName(QStringLiteral("inPercentageChoice"));
    kinds->addWidget(m_amount);
    kinds->addWidget(m_percentage);
    kinds->addStretch(1);
    discountColumn->addLayout(kinds);
    // The label starts empty because its wording depends on the discount kind; refreshChoices sets
    // it, red mark included.
    auto *discountField = textField(QString(), m_discount, m_discountError, discountBox);
    m_discountLabel = discountField->findChild<QLabel *>(QStringLiteral("fieldLabel"));
    discountColumn->addLayout(
        pair(textField(l10n::tr("minimum_order_amount"), m_minimum, m_minimumError, discountBox), discountField));
    form->addWidget(discountBox);
    for (QRadioButton *kind : {m_amount, m_percentage}) {
        // The handlers use clicked, which setChecked does not emit, so repainting the buttons from
        // the provider does not write back to it.
        connect(kind, &QRadioButton::clicked, this, [this, kind] {
            m_coupons.setDiscountType(kind == m_amount);
            // An amount of 150 would make no sense as a percentage, so the value is dropped with
            // the kind. Clearing an already empty field emits no textChanged, hence the explicit
            // validate after it.
            m_discount->clear();
            validate();
        });
    }

    QGroupBox *statusBox = choiceBox(l10n::tr("status"), false, frame);
    auto *statusRow = new QHBoxLayout;
    m_active = new QRadioButton(l10n::tr("active"), statusBox);
    m_inactive = new QRadioButton(l10n::tr("deactive"), statusBox);
    m_inactive->setObjectName(QStringLiteral("deactiveChoice"));
    statusRow->addWidget(m_active);
    statusRow->addWidget(m_inactive);
    statusRow->addStretch(1);
    static_cast<QVBoxLayout *>(statusBox->layout())->addLayout(statusRow);
    connect(m_active, &QRadioButton::clicked, this, [this] { m_coupons.setStatus(true); });
    connect(m_inactive, &QRadioButton::clicked, this, [this] { m_coupons.setStatus(false); });

    QGroupBox *methodBox = choiceBox(l10n::tr("method"), true, frame);
    auto *methodRow = new QHBoxLayout;
    const std::pair<orders::OrderMethod, const char *> methods[] = {
        {orders::OrderMethod::TakeAway, "take_away"},
        {orders::OrderMethod::DineIn, "dine_in"},
        {orders::OrderMethod::HomeDelivery, "home_delivery"}};
    for (const auto &[method, key] : methods) {
        // The enum's number is the id used throughout: in the box's object name, in the provider's
        // selection and in the ids that an edited coupon's order method is split into.
        const int id = int(method);
        auto *box = new QCheckBox(l10n::tr(key), methodBox);
        box->setObjectName(QStringLiteral("methodBox%1").arg(id));
        methodRow->addWidget(box);
        m_methods.append({id, box});
        connect(box, &QCheckBox::clicked, this, [this, id] {
            m_coupons.toggleMethod(id);
            validate();
        });
    }
    methodRow->addStretch(1);
    static_cast<QVBoxLayout *>(methodBox->layout())->addLayout(methodRow);

    QGroupBox *applicableBox = choiceBox(l10n::tr("applicable_for"), true, frame);
    auto *applicableColumn = new QVBoxLayout;
    // These numbers are the coupon's specificTo values, as fillFromEditedCoupon hands that field
    // straight to setApplicableFor. The local copy offers 1 and 3 at the counter, so a coupon
    // saved with 2 does not show up there.
    const std::pair<int, const char *> places[] = {{1, "pos"}, {2, "online_order"}, {3, "both"}};
    for (const auto &[value, key] : places) {
        auto *choice = new QRadioButton(l10n::tr(key), applicableBox);
        choice->setObjectName(QStringLiteral("applicableChoice%1").arg(value));
        applicableColumn->addWidget(choice);
        m_applicable.append({value, choice});
        connect(choice, &QRadioButton::clicked, this, [this, v = value] { m_coupons.setApplicableFor(v); });
    }
    static_cast<QVBoxLayout *>(applicableBox->layout())->addLayout(applicableColumn);

    auto *choices = new QGridLayout;
    choices->setSpacing(15);
    if (wide) {
        // 300 wide, or what the method names need.
        for (QGroupBox *box : {statusBox, methodBox, applicableBox})
            box->setMinimumWidth(300);
        choices->addWidget(statusBox, 0, 0);
        choices->addWidget(methodBox, 1, 0);
        // The box spans both rows of the second column, next to status and method; the empty third
        // column takes the spare width.
        choices->addWidget(applicableBox, 0, 1, 2, 1, Qt::AlignTop);
        choices->setColumnStretch(2, 1);
    } else {
        choices->addWidget(statusBox, 0, 0);
        choices->addWidget(methodBox, 1, 0);
        choices->addWidget(applicableBox, 2, 0);
    }
    form->addLayout(choices);

    m_submit = new BusyButton(QString(), QStringLiteral("primary"), this);
    m_submit->setObjectName(QStringLiteral("couponSubmitButton"));
    m_submit->setFixedHeight(50);
    m_submit->setSpinnerSize(20);
    form->addWidget(m_submit);
    column->addWidget(frame);
    column->addStretch(1);
    connect(m_submit, &QPushButton::clicked, this, &CouponFormBody::submit);

    for (QLineEdit *edit : {m_name, m_code, m_description, m_minimum, m_discount})
        connect(edit, &QLineEdit::textChanged, this, [this] { validate(); });
    // Just these three fields have an error line, so name and description need no refresh of the
    // errors.
    connect(m_code, &QLineEdit::textChanged, this, &CouponFormBody::refreshErrors);
    connect(m_minimum, &QLineEdit::textChanged, this, &CouponFormBody::refreshErrors);
    connect(m_discount, &QLineEdit::textChanged, this, &CouponFormBody::refreshErrors);
    // A change of the choices repaints everything, whereas a change of validity alone reaches only
    // the button, which spares a full repaint while typing.
    connect(&m_coupons, &CouponProvider::changed, this, [this] {
        refreshChoices();
        refreshSubmit();
    });
    connect(&m_coupons, &CouponProvider::isFormValidChanged, this, &CouponFormBody::refreshSubmit);

    // The code of an existing coupon cannot be retyped, but setText still works on a read-only
    // field, so the filling below can set it.
    m_code->setReadOnly(m_coupons.isEditMode());
    if (m_coupons.isEditMode() && m_coupons.editingCoupon())
        fillFromEditedCoupon();
    // Signals report later changes only, so the first state is painted by hand; until then the
    // submit button has no label.
    refreshChoices();
    refreshErrors();
    refreshSubmit();
}

// Gives null for an id that has no box, so callers have to check the result.
QCheckBox *CouponFormBody::methodBox(int id) const
{
    for (const auto &[method, box] : m_methods)
        if (method == id)
            return box;
    return nullptr;
}

void CouponFormBody::fillFromEditedCoupon()
{
    // The reference points into the provider's edited coupon, so nothing called below may reset
    // that coupon before the last field is read.
    const CouponModel &c = *m_coupons.editingCoupon();
    m_name->setText(c.type);
    m_code->setText(c.couponCode);
    m_description->setText(c.description);
    m_minimum->setText(c.minOrderAmount);
    m_discount->setText(c.discount);
    // In the stored coupon 0 stands for an amount here and for active in status, so both
    // comparisons turn 0 into true.
    m_coupons.setDiscountType(c.discountIn == 0);
    m_coupons.setStatus(c.status == 0);
    m_coupons.setApplicableFor(c.specificTo);
    // toggleMethod unticks an id that is already ticked, so a selection left over in the provider
    // must go first. After that "1, 2" splits into "1" and " 2", which is trimmed, and ticks both;
    // an empty text gives one part that is no number and ticks nothing.
    m_coupons.clearMethod();
    for (const QString &part : c.orderMethod.value_or(QString()).split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            m_coupons.toggleMethod(id);
    }
    // This comes last on purpose: the setText calls above already ran validate on a half-filled
    // form, and its results must not decide whether the button is enabled.
    m_coupons.setFormValid(true);
}

void CouponFormBody::validate()
{
    // The code goes before the name and the discount before the minimum, the reverse of
    // CouponFormTexts. As all of them are strings, a swap would compile unnoticed.
    m_coupons.validateForm(m_code->text(), m_name->text(), m_description->text(), m_discount->text(),
                           m_coupons.isAmountDiscount(), m_minimum->text());
}

void CouponFormBody::refreshChoices()
{
    const bool amount = m_coupons.isAmountDiscount();
    // Qt refuses to untick the ticked button of an exclusive group, so it is ticking the other one
    // that moves the mark; both calls are needed to cover either direction.
    m_amount->setChecked(amount);
    m_percentage->setChecked(!amount);
    if (m_discountLabel)
        m_discountLabel->setText(l10n::tr(amount ? "discount_in_amount" : "discount_in_percentage").toHtmlEscaped()
                                 + QStringLiteral("<span style=\"color:#F44336\"> *</span>"));
    m_discount->setPlaceholderText(l10n::tr(amount ? "enter_discount_amount" : "enter_discount_percentage"));
    m_active->setChecked(m_coupons.isStatusActive());
    m_inactive->setChecked(!m_coupons.isStatusActive());
    for (const auto &[value, choice] : m_applicable)
        choice->setChecked(value == m_coupons.applicableFor());
    for (const auto &[id, box] : m_methods)
        box->setChecked(m_coupons.selectedMethods().contains(id));
    // The kind decides whether 120 is a fair value or too high a percentage, so the error lines
    // follow the choices as well.
    refreshErrors();
}

void CouponFormBody::refreshErrors()
{
    // While editing, the coupon's own code is in the list and would be reported as its own
    // duplicate.
    const bool duplicate = !m_coupons.isEditMode() && m_coupons.hasCode(m_code->text());
    m_codeError->setText(l10n::tr("coupon_code_already_exists"));
    m_codeError->setVisible(duplicate);
    const QString minimum = m_minimum->text();
    m_minimumError->setText(l10n::tr("please_enter_valid_number"));
    m_minimumError->setVisible(!minimum.isEmpty() && !isNumber(minimum));
    const QString discount = m_discount->text();
    QString discountProblem;
    // An empty field shows no error. The first branch takes what is not a number, so the second
    // can read the parsed value directly: as a percentage "100" passes and "100.5" is refused,
    // while as an amount both pass.
    if (!discount.isEmpty() && !isNumber(discount))
        discountProblem = l10n::tr("please_enter_valid_number");
    else if (!discount.isEmpty() && !m_coupons.isAmountDiscount() && *textform::decimalOfText(discount) > 100)
        discountProblem = l10n::tr("percentage_cannot_exceed_100");
    m_discountError->setText(discountProblem);
    m_discountError->setVisible(!discountProblem.isEmpty());
}

void CouponFormBody::refreshSubmit()
{
    const bool busy = m_coupons.isSubmitLoading();
    m_submit->setLabel(l10n::tr(m_coupons.isEditMode() ? "update_coupon" : "add_coupon"));
    m_submit->setBusy(busy);
    // Busy wins over valid, so the button stays off during a save even if the texts change
    // meanwhile.
    m_submit->setEnabled(m_coupons.isFormValid() && !busy);
}

void CouponFormBody::clearForm()
{
    // Clearing the texts runs validate through textChanged, so the provider's validity is set
    // after this loop. The choices live in the provider and need their own reset to the values a
    // new provider starts with.
    for (QLineEdit *edit : {m_name, m_code, m_description, m_minimum, m_discount})
        edit->clear();
    m_coupons.setDiscountType(true);
    m_coupons.setStatus(true);
    m_coupons.setFormValid(false);
    m_coupons.setApplicableFor(1);
    m_coupons.clearMethod();
}

void CouponFormBody::submit()
{
    // One save at a time: a second press while the first runs would send the coupon twice.
    if (m_coupons.isSubmitLoading())
        return;
    // The method choice is not among the values passed to validateForm, so it is checked here and
    // the user is told why nothing is sent.
    if (m_coupons.selectedMethods().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_select_at_least_one_method"));
        return;
    }
    // The braces fill CouponFormTexts by position: name, code, description, minimum, discount. The
    // choices are added by the provider itself.
    const CouponModel coupon = m_coupons.couponFromForm(
        {m_name->text(), m_code->text(), m_description->text(), m_minimum->text(), m_discount->text()},
        appclock::now());
    // Kept from before the save, because a successful updateCoupon ends the edit mode and the
    // callback would then show the message for an added coupon and leave the page open.
    const bool editing = m_coupons.isEditMode();
    QPointer<CouponFormBody> self(this);
    auto saving = editing ? m_coupons.updateCoupon(coupon) : m_coupons.addCoupon(coupon);
    QCoro::connect(std::move(saving), this, [self, editing](bool saved) {
        if (!self)
            return;
        if (!saved) {
            // The texts stay as typed, for another try.
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
            return;
        }
        CustomToast::showCustomToast(l10n::tr(editing ? "coupon_updated_successfully" : "coupon_added_successfully"));
        self->clearForm();
        // After an add the page stays open with an empty form for the next coupon; after an edit
        // it closes. The close call comes last because it can take away the page that holds this
        // form.
        if (editing) {
            self->m_coupons.setIsEditMode(false);
            self->m_close();
        }
    });
}

}   // namespace coupon
