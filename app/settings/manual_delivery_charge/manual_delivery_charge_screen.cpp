/*
 * Shows the delivery amounts with their switch, the field for a new amount and a bar for saving.
 * User actions go to the provider; its changed signal leads back to sync, which sets the controls
 * from the provider's state and has the rows rebuilt when they differ from what is shown. The only
 * edit state kept here is the text of the row being edited, so it survives a rebuild. The record
 * is loaded once, after the first show, and leaving goes through a guard that knows about unsaved
 * changes.
 */
#include "settings/manual_delivery_charge/manual_delivery_charge_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"
#include "settings/view/leave_guard.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QAbstractButton>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

namespace settings {

namespace {

// The values are positions in m_pages, so they must follow the order in which the constructor adds
// the loader and the scroller.
enum Page { LoaderPage = 0, ContentPage = 1 };

constexpr int kSaveBarHeight = 50;
constexpr int kActionSize = 35;
constexpr int kIconSize = 25;
constexpr int kPictureSize = 48;

const QString kTitleKey = QStringLiteral("setting_manual_delivery_charge");

// Digits with at most one decimal point, the leading part of what is typed.
QRegularExpressionValidator *amountValidator(QObject *parent)
{
    // Lets "12", "12.5" and ".5" through and stops at the second point of "1.2.3". A lone "." can
    // be typed as well and is turned down later by the provider. Callers pass the field as the
    // parent, so the validator is deleted with it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d*")), parent);
}

// Takes a translation key and not a finished text, which is the form the provider's refusals come
// in.
void failWith(const QString &key)
{
    CustomToast::showFailedCustomToast(l10n::tr(key));
}

// A 35 x 35 white circle with a 1-pixel outline and a 25-pixel icon, both in
// the row's colour; it reacts only while the feature is on.
class ActionButton : public QAbstractButton {
public:
    // Colour, cursor and enabled state are settled here from `on` and not updated later. The rows
    // are rebuilt when the feature is switched, and that replaces the buttons.
    ActionButton(const QString &name, const QString &icon, bool on, QRgb colour, QWidget *parent)
        : QAbstractButton(parent), m_colour(QColor::fromRgba(on ? colour : theme::kGrey500))
    {
        setObjectName(name);
        setFixedSize(kActionSize, kActionSize);
        setEnabled(on);
        setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Drawn once for the current pixel ratio, so painting only has to copy it.
        m_icon = svgPixmap(icon, QSize(kIconSize, kIconSize), m_colour, devicePixelRatioF());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 1));
        painter.setBrush(Qt::white);
        // A pen is centred on its path, so the circle is drawn half a pixel inside the widget:
        // from 0.5 to 34.5 the 1-pixel line fills exactly the outermost pixels of the 35 and is
        // not cut off.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // The pixmap's size counts device pixels, while the painter works in logical ones. At a
        // ratio of 2, a 50-pixel pixmap is 25 wide and starts at (35 - 25) / 2 = 5.
        const QSizeF size = QSizeF(m_icon.size()) / m_icon.devicePixelRatio();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), m_icon);
    }

private:
    QColor m_colour;
    QPixmap m_icon;
};

// Asks before an amount is removed; accepted on "delete".
class DeleteDeliveryChargeDialog : public QDialog {
public:
    // Only asks; the removal itself hangs on the accepted signal, which askDelete connects.
    explicit DeleteDeliveryChargeDialog(QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("deleteDeliveryChargeDialog"));
        setModal(true);
        setFixedWidth(400);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        auto *icon = new QLabel(this);
        icon->setPixmap(svgPixmap(QStringLiteral("assets/settings/delete_outline.svg"),
                                  QSize(kPictureSize, kPictureSize), QColor::fromRgba(theme::kFailureRed),
                                  devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        column->addWidget(icon);
        auto *title = new QLabel(l10n::tr("setting_delete_delivery_charge"), this);
        title->setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(18).applyTo(title);
        column->addWidget(title);
        auto *message = new QLabel(l10n::tr("setting_are_you_sure_you_want_to_delete_this_delivery_charge"), this);
        message->setAlignment(Qt::AlignCenter);
        // The width is fixed at 400, so a long translation grows downwards instead of being cut.
        message->setWordWrap(true);
        column->addWidget(message);
        dialogparts::addAnswerButtons(this, column, l10n::tr("setting_cancel"), l10n::tr("setting_delete"),
                                      QStringLiteral("deleteButton"), "danger");
    }
};

}   // namespace

// Defined where SettingsAppBars is a complete type, which destroying m_appBars requires.
ManualDeliveryChargeScreen::~ManualDeliveryChargeScreen() = default;

// Builds the column from top to bottom: bars, pages, save bar. The build helpers also fill the
// members that sync and fitWidth use, so the first sync can only come after all of them.
ManualDeliveryChargeScreen::ManualDeliveryChargeScreen(ManualDeliveryChargeProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ManualDeliveryChargeScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Unsaved changes of a switched-off list are dropped without a question.
    m_leaving = new LeaveGuard(
        this, [this] { return m_provider.hasUnsavedDeliveryCharges() && m_provider.isDeliveryChargeEnabled(); });
    SettingsAppBars::Options bars;
    // The bar's back action asks the guard first instead of closing the screen directly.
    bars.onBack = [this] { requestBack(); };
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr(kTitleKey), column, this, bars);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(commonLoader(m_pages));
    auto *scroller = new QScrollArea(m_pages);
    scroller->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the scroller's width; with the horizontal bar switched off, wider
    // content could not be reached.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroller);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(24, 16, 24, 16);
    body->setSpacing(16);
    body->addWidget(buildSwitchCard(content));
    body->addWidget(buildAmountField(content));
    m_rowsHolder = new QWidget(content);
    m_rows = new QVBoxLayout(m_rowsHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    body->addWidget(m_rowsHolder);
    // Takes up the spare height, so a short list stays at the top instead of spreading out.
    body->addStretch(1);
    scroller->setWidget(content);
    m_pages->addWidget(scroller);
    column->addWidget(m_pages, 1);

    m_saveBar = new QWidget(this);
    auto *barRow = new QHBoxLayout(m_saveBar);
    barRow->setContentsMargins(16, 8, 16, 12);
    m_save = new QPushButton(l10n::tr("setting_save_changes"), m_saveBar);
    m_save->setObjectName(QStringLiteral("saveChargesButton"));
    m_save->setProperty("variant", QStringLiteral("primary"));
    m_save->setFixedHeight(kSaveBarHeight);
    connect(m_save, &QPushButton::clicked, this, &ManualDeliveryChargeScreen::save);
    barRow->addWidget(m_save, 0, Qt::AlignHCenter);
    column->addWidget(m_saveBar);

    connect(&m_provider, &ManualDeliveryChargeProvider::changed, this, &ManualDeliveryChargeScreen::sync);
    // Nothing has been announced yet, so the first state is drawn by hand.
    sync();
}

QWidget *ManualDeliveryChargeScreen::buildSwitchCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("deliverySwitchCard"));
    card->setStyleSheet(QStringLiteral("#deliverySwitchCard { background: white; border: 1px solid %1;"
                                       " border-radius: 10px; }")
                            .arg(QColor::fromRgba(theme::kBrandTeal).name()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    m_picture = new QLabel(card);
    m_picture->setPixmap(
        svgPixmap(QStringLiteral("assets/delivery.svg"), QSize(kPictureSize, kPictureSize), {}, devicePixelRatioF()));
    row->addWidget(m_picture);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(l10n::tr("setting_enable_manual_delivery_charge"), card);
    AppTextStyles::semiBold(16).applyTo(title);
    texts->addWidget(title);
    m_switchNote = new QLabel(l10n::tr("setting_allow_cashier_waiter_to_add_delivery_charge"), card);
    m_switchNote->setWordWrap(true);
    texts->addWidget(m_switchNote);
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(card);
    m_switch->setObjectName(QStringLiteral("deliveryChargeSwitch"));
    // Checkable, so that clicked carries the position the user asked for on to flipSwitch.
    m_switch->setCheckable(true);
    // Connected to clicked and not toggled: sync sets the position from code, which emits toggled
    // but not clicked. With toggled, a change arriving from the server would start a save.
    connect(m_switch, &QAbstractButton::clicked, this, &ManualDeliveryChargeScreen::flipSwitch);
    row->addWidget(m_switch);
    return card;
}

QWidget *ManualDeliveryChargeScreen::buildAmountField(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new QLabel(l10n::tr("setting_predefined_amount"), holder));
    auto *row = new QHBoxLayout;
    m_newAmount = new QLineEdit(holder);
    m_newAmount->setObjectName(QStringLiteral("newAmountField"));
    m_newAmount->setPlaceholderText(l10n::tr("setting_enter_amount"));
    m_newAmount->setValidator(amountValidator(m_newAmount));
    m_newAmount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textChanged also fires when the code clears the field after an add, and that is what
    // disables the Add button again.
    connect(m_newAmount, &QLineEdit::textChanged, this, &ManualDeliveryChargeScreen::sync);
    // Enter does not pass through the button, so addTyped tests for itself whether adding is
    // allowed.
    connect(m_newAmount, &QLineEdit::returnPressed, this, &ManualDeliveryChargeScreen::addTyped);
    row->addWidget(m_newAmount, 1);
    m_add = new QPushButton(l10n::tr("setting_add"), holder);
    m_add->setObjectName(QStringLiteral("addAmountButton"));
    m_add->setProperty("variant", QStringLiteral("primary"));
    connect(m_add, &QPushButton::clicked, this, &ManualDeliveryChargeScreen::addTyped);
    row->addWidget(m_add);
    column->addLayout(row);
    return holder;
}

void ManualDeliveryChargeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitWidth();
    if (m_started)
        return;
    // Set before the load is queued, so hiding and showing the screen again does not download over
    // local edits.
    m_started = true;
    // After the first frame: the server's record, then no row in edit mode.
    QTimer::singleShot(0, this, [this] {
        // The callback ignores the result: a row left in edit mode by an earlier visit is closed
        // after a failed download too. With the screen as context, the callback is dropped if the
        // screen is gone by then.
        QCoro::connect(m_provider.getManualDeliveryCharge(true), this,
                       [this](bool) { m_provider.setSelectedDeliveryChargeIndex(std::nullopt); });
    });
}

void ManualDeliveryChargeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

// Widths are set by hand because they depend on the kind of window. On a phone 400 wide the save
// button gets 368, the width less the bar's two margins of 16, and the rows get 352, less the
// content's two margins of 24. On a wide window of 1000 both get 500.
void ManualDeliveryChargeScreen::fitWidth()
{
    const bool phone = Responsive::isMobile(this);
    m_appBars->showFor(phone);
    m_switchNote->setVisible(!phone);
    m_picture->setVisible(!phone);
    m_save->setFixedWidth(phone ? width() - 32 : width() / 2);
    const int rowWidth = phone ? width() - 48 : width() / 2;
    for (QWidget *row :
         m_rowsHolder->findChildren<QWidget *>(QStringLiteral("deliveryChargeRow"), Qt::FindDirectChildrenOnly))
        row->setFixedWidth(std::max(rowWidth, 200));
}

// Brings the controls in line with the provider. It runs on the provider's changed signal and on
// keystrokes in the new-amount field, so it has to be cheap and must not start an action itself.
void ManualDeliveryChargeScreen::sync()
{
    const bool loading = m_provider.isDeliveryChargeLoading();
    m_pages->setCurrentIndex(loading ? LoaderPage : ContentPage);
    const bool on = m_provider.isDeliveryChargeEnabled();
    const bool saving = m_provider.isDeliveryChargeSaving();
    // The switch shows the server's position; a flip shows only once saved.
    m_switch->setChecked(on);
    // Locked while a save runs, since the provider would turn a second one away.
    m_switch->setEnabled(!saving);
    // Only emptiness is tested here; a wrong, repeated or surplus amount gets its message when Add
    // is pressed.
    m_add->setEnabled(on && !m_newAmount->text().isEmpty());
    // Hidden while the feature is off, even with unsaved amounts, which matches the guard's
    // condition for asking.
    m_saveBar->setVisible(on && m_provider.hasUnsavedDeliveryCharges());
    m_save->setText(l10n::tr(saving ? "setting_saving_changes" : "setting_save_changes"));
    m_save->setEnabled(!saving);
    rebuildRows();
}

void ManualDeliveryChargeScreen::rebuildRows()
{
    const bool on = m_provider.isDeliveryChargeEnabled();
    const std::optional<int> editing = m_provider.selectedDeliveryChargeIndex();
    // A text that stands for what the rows depend on: the amounts, the row in edit mode and the
    // switch. Amounts 10 and 12.5 with row 1 being edited and the feature on give "[10.0,
    // 12.5]1+"; with no edit and the feature off it is "[10.0, 12.5]-1-". Anything new that
    // changes how a row looks has to go in here, or the rows would stay as they were.
    const QString shown = ManualDeliveryChargeProvider::amountsText(m_provider.deliveryCharges())
                          + QString::number(editing.value_or(-1)) + (on ? u'+' : u'-');
    // Rebuilt only when what the rows show changed: a keystroke in the
    // field being edited must keep its focus.
    if (shown == m_shownRows)
        return;
    m_shownRows = shown;
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Hidden at once because the deletion waits for the event loop; until then the old
            // rows would show through the new ones.
            widget->hide();
            // Not deleted directly: a click on a button inside the row can lead here through the
            // provider's signal, and that button is still handling its click.
            widget->deleteLater();
        }
        // takeAt hands over the layout item, which is separate from the widget and has to be
        // deleted on its own.
        delete item;
    }
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    const QList<double> &amounts = m_provider.deliveryCharges();
    for (int i = 0; i < amounts.size(); ++i) {
        auto *row = new QFrame(m_rowsHolder);
        row->setObjectName(QStringLiteral("deliveryChargeRow"));
        row->setProperty("index", i);
        row->setStyleSheet(QStringLiteral("#deliveryChargeRow { background: white; border: 1px solid %1;"
                                          " border-radius: 8px; }")
                               .arg(QColor::fromRgba(theme::kGrey300).name()));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 6, 6, 6);
        line->addWidget(new QLabel(currency, row));
        // An empty selection equals no row number, so without an edit all rows take the label
        // branch.
        const bool inEdit = editing == i;
        if (inEdit) {
            // Starts from the kept text and not from the stored amount, so what was typed survives
            // when the rows are rebuilt mid-edit, for example after a new amount was added.
            auto *field = new QLineEdit(m_editText, row);
            field->setObjectName(QStringLiteral("rowAmountField"));
            field->setFrame(false);
            field->setValidator(amountValidator(field));
            // Only remembers the text. The provider is not told, so typing causes no rebuild.
            connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { m_editText = text; });
            // Enter does the same as the check mark.
            connect(field, &QLineEdit::returnPressed, this, [this, i] { toggleRowEdit(i); });
            line->addWidget(field, 1);
            // Put off until the row has been placed in the layout. The field is the context, so
            // the call lapses if another rebuild deletes it first.
            QTimer::singleShot(0, field, [field] { field->setFocus(); });
        } else {
            auto *amount = new QLabel(ManualDeliveryChargeProvider::amountText(amounts.at(i)), row);
            amount->setObjectName(QStringLiteral("rowAmount"));
            line->addWidget(amount, 1);
        }
        auto *panel = new QFrame(row);
        panel->setObjectName(QStringLiteral("rowActions"));
        panel->setStyleSheet(QStringLiteral("#rowActions { background: %1; border-radius: 8px; }")
                                 .arg(on ? QStringLiteral("#D9F2F0") : QStringLiteral("#F5F5F5")));
        auto *actions = new QHBoxLayout(panel);
        actions->setContentsMargins(6, 4, 6, 4);
        auto *edit = new ActionButton(QStringLiteral("editAmountButton"),
                                      inEdit ? QStringLiteral("assets/settings/check.svg")
                                             : QStringLiteral("assets/settings/edit.svg"),
                                      on, theme::kBrandTeal, panel);
        // The row number is captured by value; it stays right because a change of the list builds
        // new rows with new connections.
        connect(edit, &QAbstractButton::clicked, this, [this, i] { toggleRowEdit(i); });
        actions->addWidget(edit);
        auto *remove =
            new ActionButton(QStringLiteral("deleteAmountButton"), QStringLiteral("assets/settings/delete_outline.svg"),
                             on, theme::kFailureRed, panel);
        // Deleting goes through a question first, and the number is passed on to it.
        connect(remove, &QAbstractButton::clicked, this, [this, i] { askDelete(i); });
        actions->addWidget(remove);
        line->addWidget(panel);
        // Left-aligned, so the row keeps the fixed width from fitWidth instead of being stretched
        // over the column.
        m_rows->addWidget(row, 0, Qt::AlignLeft);
    }
    // The new rows have no width yet; otherwise they would wait for the next resize to get one.
    fitWidth();
}

void ManualDeliveryChargeScreen::addTyped()
{
    if (!m_add->isEnabled())
        return;
    const QString text = m_newAmount->text();
    // The check comes first because addDeliveryCharge drops a wrong or repeated amount without a
    // message. After a refusal the field keeps its text, so it can be corrected.
    if (const QString refusal = m_provider.refusalOfNewAmount(text); !refusal.isEmpty()) {
        failWith(refusal);
        return;
    }
    m_provider.addDeliveryCharge(text);
    m_newAmount->clear();
}

// One button with two roles: on a row not being edited it opens the edit, on the row being edited
// it confirms it.
void ManualDeliveryChargeScreen::toggleRowEdit(int index)
{
    if (!m_provider.isDeliveryChargeEnabled())
        return;
    if (m_provider.selectedDeliveryChargeIndex() != index) {
        // Another row's unconfirmed text is dropped.
        m_editText = ManualDeliveryChargeProvider::amountText(m_provider.deliveryCharges().value(index));
        // Comes after the text is set: the provider emits changed at once, and the rebuild that
        // follows fills the new field from m_editText.
        m_provider.setSelectedDeliveryChargeIndex(index);
        return;
    }
    if (const QString refusal = m_provider.confirmEdit(index, m_editText); !refusal.isEmpty()) {
        // The edit is still open at this point, with its field and text untouched, so the user can
        // correct the amount.
        failWith(refusal);
        return;
    }
    // Cleared only after the edit was accepted, since confirmEdit reads this very string by
    // reference.
    m_editText.clear();
}

void ManualDeliveryChargeScreen::askDelete(int index)
{
    if (!m_provider.isDeliveryChargeEnabled())
        return;
    auto *dialog = new DeleteDeliveryChargeDialog(window());
    // The dialog is made anew for every question and disposes of itself once answered.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, index] { m_provider.deleteDeliveryCharge(index); });
    // Returns at once without waiting for the answer, so the removal has to happen in the accepted
    // handler above.
    dialog->open();
}

void ManualDeliveryChargeScreen::flipSwitch(bool on)
{
    // Back to the saved position until the server took the new one.
    m_switch->setChecked(m_provider.isDeliveryChargeEnabled());
    // The save carries the whole list along with the switch, so flipping it also sends amounts
    // that were still unsaved.
    QCoro::connect(m_provider.addManualDeliveryCharge(on), this, [](bool) {});
}

void ManualDeliveryChargeScreen::save()
{
    // Uses the default status of true. The save bar shows only while the feature is on, so the
    // switch keeps its position.
    QCoro::connect(m_provider.addManualDeliveryCharge(), this, [](bool) {});
}

// Shared way out of the screen: the guard looks at the unsaved state at this moment, not when it
// was created.
void ManualDeliveryChargeScreen::requestBack()
{
    m_leaving->requestBack();
}

}   // namespace settings
