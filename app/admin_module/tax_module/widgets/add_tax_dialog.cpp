/*
 * Builds the form for a store tax and the small notice that opens over it when the name is taken.
 * The constructor lays out one of two shapes: two selectable type cards for a new tax, or a locked
 * type box for an existing one, so the pointers of the other shape stay null. Submitting runs the
 * field checks, marks the form busy, sends a record built from the fields and then picks an
 * outcome from the words of the reply. That wait can outlast the form, so everything after it goes
 * through a guarded pointer and the m_closed flag.
 */
#include "admin_module/tax_module/widgets/add_tax_dialog.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/widgets/tax_dialog_parts.h"
#include "admin_module/tax_module/widgets/tax_view_rules.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

namespace tax {

namespace {

constexpr int kWidestForm = 450;
constexpr int kWidestNotice = 350;

// Refuses an edit that would leave anything but a blank field or a rate of
// at most two decimals; the field then keeps what it had.
class PercentageInputValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Never answers Intermediate, so QLineEdit undoes a refused edit at once instead of holding a
    // half-valid text. The cursor position is left alone.
    State validate(QString &input, int &) const override
    {
        return rules::isPercentageInput(input) ? Acceptable : Invalid;
    }
};

// Shared by the selectable cards and the locked box, so a type reads the same in both. A type
// other than inclusive gets the exclusive title.
QString titleKeyOf(TaxType type)
{
    return QString::fromLatin1(type == TaxType::inclusive ? "inclusive_on_items" : "exclusive_on_items");
}

// One choice of the tax type: a radio mark, the type's title and what it
// means; the chosen one has a teal outline on a teal tint.
class TaxTypeCard : public QAbstractButton {
public:
    TaxTypeCard(TaxType type, QWidget *parent) : QAbstractButton(parent), m_type(type)
    {
        setObjectName(type == TaxType::inclusive ? QStringLiteral("inclusiveCard") : QStringLiteral("exclusiveCard"));
        // Checkable only to hold the chosen state. The cards do not exclude each other by
        // themselves; AddTaxDialog::selectType keeps exactly one checked.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setText(l10n::tr(titleKeyOf(type)));
        m_subtitle =
            l10n::tr(type == TaxType::inclusive ? "tax_included_in_item_price" : "tax_excluded_from_item_price");
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // With the Fixed vertical policy the 64 is the card's real height in a layout, while the 200
    // is just a preferred width that the layout may stretch or shrink.
    QSize sizeHint() const override { return QSize(200, 64); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor teal = theme::color(theme::kBrandTeal);
        const bool chosen = isChecked();
        const double pen = chosen ? 1.5 : 1.0;
        painter.setPen(QPen(chosen ? teal : theme::color(theme::kGrey300), pen));
        painter.setBrush(chosen ? CustomColors::liteFrom(teal) : theme::color(theme::kWhite));
        // A stroke is centred on its path, so the rectangle shrinks by half the pen on each side.
        // With the chosen card's 1.5 pen that is 0.75, which keeps the outline from being cut off
        // at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 8, 8);

        // An 18 pixel radio mark, centred vertically: at a height of 64 its top is 32 - 9 = 23.
        // The ring is inset by 1 to fit its 2 pixel pen, and the dot by 5, which leaves it 8
        // pixels wide.
        const QRectF mark(14, height() / 2.0 - 9, 18, 18);
        painter.setPen(QPen(chosen ? teal : theme::color(theme::kGrey500), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(teal);
            painter.drawEllipse(mark.adjusted(5, 5, -5, -5));
        }

        // The mark ends at 14 + 18 = 32, so the text starts at 44. A card 200 pixels wide then has
        // 200 - 44 - 12 = 144 pixels for text, and longer titles or subtitles are elided.
        const int left = int(mark.right()) + 12;
        const QRect text(left, 10, width() - left - 12, height() - 20);
        const QFont title = AppTextStyles::semiBold(14).font;
        const QFont subtitle = AppTextStyles::body(12).font;
        painter.setFont(title);
        painter.setPen(theme::color(theme::kTextPrimary));
        const QFontMetrics titleMetrics(title);
        painter.drawText(QRect(text.left(), text.top(), text.width(), titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(this->text(), Qt::ElideRight, text.width()));
        painter.setFont(subtitle);
        painter.setPen(theme::color(theme::kGrey500));
        const QFontMetrics subtitleMetrics(subtitle);
        painter.drawText(
            QRect(text.left(), text.top() + titleMetrics.height() + 2, text.width(), subtitleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, text.width()));
    }

private:
    TaxType m_type;
    QString m_subtitle;
};

}   // namespace

// Edit mode needs both the flag and a tax, so m_tax may be dereferenced wherever m_isEdit is true.
// Asking for an edit without a tax gives the form for adding one.
AddTaxDialog::AddTaxDialog(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, bool isEdit,
                           std::optional<FoodShopTaxModel> tax, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_menuSync(menuSync), m_isEdit(isEdit && tax.has_value()),
      m_tax(std::move(tax))
{
    setObjectName(QStringLiteral("addTaxDialog"));
    const QString title = l10n::tr(m_isEdit ? "update_tax" : "add_taxes");
    setWindowTitle(title);
    QVBoxLayout *column = dialogbits::cardColumn(this, kWidestForm, parent);
    QWidget *page = column->parentWidget();

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(dialogbits::picture(m_isEdit ? QStringLiteral("assets/tax/pencil.svg")
                                                    : QStringLiteral("assets/tax/percent.svg"),
                                           22, theme::color(theme::kBrandTeal), page));
    m_title = new QLabel(title, page);
    m_title->setObjectName(QStringLiteral("addTaxTitle"));
    AppTextStyles::semiBold(18).applyTo(m_title);
    heading->addWidget(m_title, 1);
    m_close = dialogbits::closeButton(this, page);
    heading->addWidget(m_close);
    column->addLayout(heading);
    column->addSpacing(8);

    column->addWidget(dialogbits::caption(l10n::tr("tax_name") + QLatin1Char('*'), page));
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("taxNameField"));
    m_name->setMinimumHeight(42);
    m_name->setPlaceholderText(l10n::tr("enter_tax_name"));
    dialogbits::addWithMessage(column, m_name, page);

    column->addWidget(dialogbits::caption(l10n::tr("tax") + QStringLiteral("%*"), page));
    m_percentage = new QLineEdit(page);
    m_percentage->setObjectName(QStringLiteral("taxPercentageField"));
    m_percentage->setMinimumHeight(42);
    m_percentage->setPlaceholderText(QStringLiteral("0.00"));
    // The hint only influences which on-screen keyboard appears; typed and pasted text is filtered
    // by the validator.
    m_percentage->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_percentage->setValidator(new PercentageInputValidator(m_percentage));
    auto *suffix = new QLabel(QStringLiteral("%"), m_percentage);
    suffix->setObjectName(QStringLiteral("taxPercentageSuffix"));
    suffix->setProperty("role", "hint");
    // The percent sign is a label laid over the field, not part of its text. The right margin of
    // 22 keeps long input from running underneath it, and text() returns the number without the
    // sign.
    m_percentage->setTextMargins(0, 0, 22, 0);
    auto *suffixRow = new QHBoxLayout(m_percentage);
    suffixRow->setContentsMargins(0, 0, 12, 0);
    suffixRow->addStretch(1);
    suffixRow->addWidget(suffix);
    dialogbits::addWithMessage(column, m_percentage, page);

    column->addWidget(dialogbits::caption(l10n::tr("tax_type"), page));
    if (m_isEdit) {
        // Used for display and for selectedType() only. The save sends the stored type text, so a
        // value that does not map cleanly onto the enum is not rewritten.
        m_type = rules::typeOf(m_tax->taxType);
        m_lockedType = dialogbits::roundedBox(theme::color(theme::kGrey100), theme::color(theme::kGrey300), page);
        m_lockedType->setObjectName(QStringLiteral("lockedTaxType"));
        m_lockedType->setMinimumHeight(46);
        auto *locked = new QHBoxLayout(m_lockedType);
        locked->setContentsMargins(12, 8, 12, 8);
        locked->setSpacing(10);
        locked->addWidget(dialogbits::picture(QStringLiteral("assets/tax/lock.svg"), 18, theme::color(theme::kGrey500),
                                              m_lockedType));
        m_lockedTypeText = new QLabel(l10n::tr(titleKeyOf(m_type)), m_lockedType);
        AppTextStyles::semiBold(14, theme::color(theme::kGrey500)).applyTo(m_lockedTypeText);
        locked->addWidget(m_lockedTypeText, 1);
        column->addWidget(m_lockedType);
    } else {
        m_inclusive = new TaxTypeCard(TaxType::inclusive, page);
        m_exclusive = new TaxTypeCard(TaxType::exclusive, page);
        // A click has already flipped the card's checked state when this runs. Setting both cards
        // again through selectType means that clicking the chosen card leaves it chosen rather
        // than clearing the choice.
        connect(m_inclusive, &QAbstractButton::clicked, this, [this] { selectType(TaxType::inclusive); });
        connect(m_exclusive, &QAbstractButton::clicked, this, [this] { selectType(TaxType::exclusive); });
        column->addWidget(m_inclusive);
        column->addWidget(m_exclusive);
    }

    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = dialogbits::cancelButton(this, page);
    m_submit = new BusyButton(l10n::tr(m_isEdit ? "update" : "add"), QStringLiteral("primary"), page);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setMinimumHeight(44);
    // The click handler does not wait for the save: submit() runs on as a coroutine, and the empty
    // continuation only gives its task an owner. What must happen after the reply is inside
    // submit() itself.
    connect(m_submit, &QPushButton::clicked, this, [this] { QCoro::connect(submit(), this, [] {}); });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 2);
    column->addLayout(buttons);
    column->addStretch(1);

    if (m_isEdit) {
        m_name->setText(m_tax->taxName.value_or(QString()));
        // Filled in as stored, past the typing filter: 12.345 stays 12.345.
        m_percentage->setText(rules::realText(m_tax->taxPercentage.value_or(0.0)));
    }
    // Puts the first check mark on the inclusive card of a new tax, since m_type starts there.
    // When editing it returns without touching the null cards.
    selectType(m_type);
    // Accepting, rejecting and closing all emit finished. The flag covers the time when the form
    // is closed but its object still exists, which a QPointer alone would not reveal to submit().
    connect(this, &QDialog::finished, this, [this] { m_closed = true; });
    dialogbits::fitHeight(this, parent);
}

AddTaxDialog::~AddTaxDialog() = default;

// The form is parented to the host's top-level window, not to the host, so that window owns it.
// Without a host it has no parent.
AddTaxDialog *AddTaxDialog::present(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, bool isEdit,
                                    std::optional<FoodShopTaxModel> tax, QWidget *host)
{
    auto *dialog = new AddTaxDialog(provider, menuSync, isEdit, std::move(tax), host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

QString AddTaxDialog::lockedTypeText() const
{
    return m_lockedTypeText ? m_lockedTypeText->text() : QString();
}

QString AddTaxDialog::errorOf(const QWidget *field) const
{
    return dialogbits::messageOf(field);
}

// Keeps m_type and both check marks in step. The early return is required when editing, because
// the two cards do not exist then and the type must stay as stored.
void AddTaxDialog::selectType(TaxType type)
{
    if (m_isEdit)
        return;
    m_type = type;
    m_inclusive->setChecked(type == TaxType::inclusive);
    m_exclusive->setChecked(type == TaxType::exclusive);
}

bool AddTaxDialog::validate()
{
    // Both checks run whatever the first one finds: joining them with && would skip the rate after
    // a bad name and leave an outdated message under it.
    bool passed = dialogbits::showMessage(m_name, rules::nameError(m_name->text()));
    passed &= dialogbits::showMessage(m_percentage, rules::percentageError(m_percentage->text()));
    return passed;
}

// Reads the fields as they are now, so submit() calls it after validate() has passed.
FoodShopTaxModel AddTaxDialog::recordToSave() const
{
    FoodShopTaxModel record;
    // An id of 0 goes out for a new tax, and also for a stored tax that carries no id.
    record.foodShopTaxId = m_isEdit ? m_tax->foodShopTaxId.value_or(0) : 0;
    record.foodCountryTaxId = QString();
    bool isNumber = false;
    const int shopId = AppPref::getShopId().value_or(QString()).toInt(&isNumber);
    // A missing shop id or one that is not a number becomes 0.
    record.shopId = isNumber ? shopId : 0;
    record.taxName = m_name->text().trimmed();
    record.taxPercentage = textform::decimalOfText(m_percentage->text()).value_or(0.0);
    if (m_isEdit) {
        // Carried over because the form has no control for it; a new record keeps the model's
        // default.
        record.isActive = m_tax->isActive;
        // The type cannot be changed here: the stored one goes back as it is,
        // even one this program does not know.
        record.taxType = m_tax->taxType;
    } else {
        record.taxType = taxTypeWire(m_type);
    }
    return record;
}

// Locks submit and cancel but not the close button or the fields. The form can therefore be closed
// during a save, which is why submit() checks m_closed afterwards.
void AddTaxDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

QCoro::Task<> AddTaxDialog::submit()
{
    // Guards calls that do not come from the button as well, so one form never has two saves under
    // way.
    if (m_busy)
        co_return;
    if (!validate()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_fill_all_required_fields"));
        co_return;
    }
    // Held apart from the dialog, which may be gone when the reply comes.
    TaxProvider *provider = &m_provider;
    menusync::MenuSyncProvider *menuSync = &m_menuSync;
    setBusy(true);
    // A snapshot of the fields: typing during the wait does not change what is sent.
    const FoodShopTaxModel record = recordToSave();
    QPointer<AddTaxDialog> self(this);
    // New and edited taxes go through the same call; the id inside the record is what differs
    // between them.
    auto saving = provider->addNewTax(record);
    // Lower-cased so that the word tests below ignore the reply's capitals.
    const QString reply = (co_await std::move(saving)).toLower();
    if (!self || self->m_closed)
        co_return;
    // Unlocks the form before the outcomes are told apart, so it is usable again after a duplicate
    // name or a failure.
    self->setBusy(false);
    // Tested before "success", so a reply holding both words counts as a duplicate. "exist" also
    // matches "exists" and "existing".
    if (reply.contains(QLatin1String("exist"))) {
        self->showAlreadyExists();
        co_return;
    }
    if (!reply.contains(QLatin1String("success"))) {
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("tax_added"));
    // Closes the form before the reload, so the user does not wait for it. From here on only the
    // local pointers are used, as the form may be deleted during either wait; both providers must
    // outlive them.
    self->accept();
    auto reloading = provider->refreshStoreTaxes();
    co_await std::move(reloading);
    // Sent once the reload has finished, not alongside it.
    auto announcing = menuSync->updateMenuChange();
    co_await std::move(announcing);
}

void AddTaxDialog::showAlreadyExists()
{
    auto *notice = new TaxAlreadyExistsDialog(this);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setModal(true);
    // open() returns at once, so submit() ends while the notice is still showing. The notice
    // deletes itself when closed, or goes with the form that is its parent.
    notice->open();
}

TaxAlreadyExistsDialog::TaxAlreadyExistsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("taxAlreadyExistsDialog"));
    setWindowTitle(l10n::tr("this_tax_already_exists"));
    QVBoxLayout *column = dialogbits::cardColumn(this, kWidestNotice, parent);
    QWidget *page = column->parentWidget();
    column->setSpacing(12);

    // A warning sign in a tinted circle.
    auto *badge = new QLabel(page);
    badge->setFixedSize(64, 64);
    // Sized in device pixels and then given the ratio, so drawing stays in 64 by 64 units: at a
    // ratio of 2 the pixmap is 128 by 128 and the circle stays sharp.
    QPixmap disc(QSize(64, 64) * devicePixelRatioF());
    disc.setDevicePixelRatio(devicePixelRatioF());
    // A new pixmap's content is undefined; without this the corners outside the circle could show
    // garbage.
    disc.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CustomColors::liteFrom(theme::color(theme::kFailureRed)));
        painter.drawEllipse(QRectF(0, 0, 64, 64));
        rules::paint::picture(&painter, QRect(16, 14, 32, 32), QStringLiteral("assets/tax/warning.svg"),
                              theme::color(theme::kFailureRed));
    }
    badge->setPixmap(disc);
    column->addWidget(badge, 0, Qt::AlignHCenter);

    auto *title = new QLabel(l10n::tr("this_tax_already_exists"), page);
    title->setObjectName(QStringLiteral("alreadyExistsTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    AppTextStyles::semiBold(17).applyTo(title);
    column->addWidget(title);
    auto *text = new QLabel(l10n::tr("create_a_different_tax") + QLatin1Char('.'), page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(text);
    column->addWidget(text);
    column->addSpacing(4);
    m_ok = new QPushButton(l10n::tr("ok"), page);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setProperty("variant", "primary");
    // Push buttons in a QDialog are auto-default, which would let Enter press this one.
    m_ok->setAutoDefault(false);
    m_ok->setMinimumHeight(44);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_ok);
    dialogbits::fitHeight(this, parent);
}

}   // namespace tax
