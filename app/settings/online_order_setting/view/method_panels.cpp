/*
 * Builds the panels that edit one ordering method's settings, along with the customer details
 * asked for on QR orders. The panels share one provider, which holds the stored values, the
 * pending ticks and the busy flags. Each constructor builds its controls, connects the provider's
 * changed signal to refresh() and calls refresh() once itself. Edits travel the other way, as
 * calls on the provider, and come back on screen through the next refresh. Typed text is the
 * exception: it lives in the field until Save, and refresh() does not touch it. Phone or wide
 * layout is chosen once, at construction.
 */
#include "settings/online_order_setting/view/method_panels.h"

#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/view/common_widgets.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace onlineordersetting {

namespace {

using Provider = OnlineOrdersSettingsProvider;

// Asked of the parent while the panel is being built; a missing parent counts as the wide layout.
// A later resize does not rearrange a panel that already exists.
bool phoneFor(QWidget *parent)
{
    return parent && Responsive::isMobile(parent);
}

// No margins, since the cards placed inside bring their own. It installs the panel's layout, so it
// may run only once for each panel.
QVBoxLayout *outerColumn(QFrame *panel)
{
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    return outer;
}

// The member pointer lets one helper read the label, the notes and both charge fields. A setting
// that is not loaded and a field without a value both give an empty string, and the field is only
// looked at once the setting is known to exist.
QString storedText(const std::optional<OrderMethodSetting> &setting, std::optional<QString> OrderMethodSetting::*field)
{
    return setting && (*setting.*field) ? *(*setting.*field) : QString();
}

// Starts hidden, so it takes no room until save() has a message to put in it.
QLabel *errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: #F44336; font-size: 12px;"));
    label->hide();
    return label;
}

// Runs a save of a panel and shows the success toast when it went through.
void saveWithToast(QWidget *panel, QCoro::Task<bool> saving, const char *successKey)
{
    // The lambda captures nothing on purpose: the closure is gone after this statement, while the
    // coroutine runs on with its parameters, which are kept in its own frame. The key is kept as a
    // bare pointer, so callers must pass a string literal or something that lives as long.
    [](QPointer<QWidget> owner, QCoro::Task<bool> task, const char *key) -> QCoro::Task<> {
        // The toast does not use the panel, so it can still appear after the panel has been
        // closed. A result of false shows nothing here.
        const bool saved = co_await std::move(task);
        if (saved)
            CustomToast::showCustomToast(l10n::tr(key));
        Q_UNUSED(owner);
    }(QPointer<QWidget>(panel), std::move(saving), successKey);
}

}   // namespace

// ---- payment methods ------------------------------------------------------

QString PaymentMethodsWidget::labelFor(int position, int methodPosition)
{
    // The place in the provider's list chooses the wording, not the payment method's id, so the
    // order of that list matters. An empty answer means that no tile is shown: place 3 has a label
    // for dine-in only, and places from 4 on have none.
    const QString method = Provider::getOrderTypeName(methodPosition);
    switch (position) {
    case 0:
        return l10n::fillTokens(l10n::tr("setting_cash_at_method"), {{"{method}", method}});
    case 1:
        return l10n::fillTokens(l10n::tr("setting_card_at_method"), {{"{method}", method}});
    case 2:
        return l10n::fillTokens(l10n::tr("setting_pay_online_at_method"), {{"{method}", method}});
    case 3:
        return methodPosition == Provider::kDineIn ? l10n::tr("setting_pay_at_counter") : QString();
    default:
        return QString();
    }
}

PaymentMethodsWidget::PaymentMethodsWidget(Provider &provider, QWidget *parent) : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PaymentMethodsWidget"));
    const bool phone = phoneFor(parent);
    // Made without a parent; the card takes it over as its trailing widget.
    m_save = new CommonSaveButton(QStringLiteral("paymentMethodSavebutton"));
    auto *card = new SettingCard(l10n::tr(phone ? "setting_select_payment_method" : "setting_payment_method"),
                                 phone ? QString() : l10n::tr("setting_choose_how_customers_can_pay_for_their_order"),
                                 m_save, this);
    outerColumn(this)->addWidget(card);
    m_cards = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_cards->setSpacing(12);
    card->body()->addLayout(m_cards);
    connect(m_save, &CommonSaveButton::pressed, this, [this] {
        // A QCoro task starts at once and runs on after the Task object is gone, so nothing waits
        // here. Progress and outcome reach the panel through the provider's state and refresh().
        auto saving = m_provider.savePaymentMethodChanges();
        Q_UNUSED(saving);
    });
    connect(&m_provider, &Provider::changed, this, &PaymentMethodsWidget::refresh);
    refresh();
}

void PaymentMethodsWidget::refresh()
{
    // Save can be pressed only while the provider has unsaved ticks and no save is running.
    m_save->setState(m_provider.hasUnsavedPaymentMethodChanges(), m_provider.paymentSaveBusy());
    const int methodPosition = m_provider.selectedorderingMethodsIndex();
    // Collects the ids that get a tile. Ids 4, 7, 8 and 9 give all four for dine-in but only 4, 7
    // and 8 for another method. Only the last place can drop out, so a tile's index still equals
    // its place in the provider's list; the labelFor calls below depend on that.
    QList<int> ids;
    const QList<PaymentMethod> &methods = m_provider.paymentMethods();
    for (int position = 0; position < methods.size() && position < 4; ++position)
        if (!labelFor(position, methodPosition).isEmpty())
            ids.append(methods.at(position).id);
    // Refresh runs on each change of the provider, so the tiles are rebuilt only when the ids or
    // their order differ. Otherwise the existing ones are just updated.
    if (ids != m_tileIds) {
        for (TickTile *tile : std::as_const(m_tiles)) {
            tile->hide();
            // This refresh may have been set off by a tap on one of these very tiles, so deleting
            // it directly could destroy the sender inside its own signal. Hiding takes it off the
            // screen until the event loop deletes it.
            tile->deleteLater();
        }
        m_tiles.clear();
        m_tileIds = ids;
        for (int position = 0; position < ids.size(); ++position) {
            auto *tile = new TickTile(QStringLiteral("paymentMethod_%1").arg(ids.at(position)),
                                      labelFor(position, methodPosition), this);
            // The handler keeps the id by value rather than the loop position, so it goes on
            // naming the right payment method.
            const int id = ids.at(position);
            connect(tile, &TickTile::toggled, this,
                    [this, id](bool wanted) { m_provider.togglePaymentMethod(id, wanted); });
            m_cards->addWidget(tile, 1);
            m_tiles.append(tile);
        }
    }
    // Labels are set again even when the tiles were kept, because the method name in them can
    // change while the ids stay the same. Ticks come from the provider alone, so a tap shows only
    // once the provider has taken it. m_tiles and m_tileIds run in step.
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_tiles.at(i)->setLabel(labelFor(i, methodPosition));
        m_tiles.at(i)->setTicked(m_provider.selectedPaymentMethodIds().contains(m_tileIds.at(i)));
    }
}

// ---- custom label ---------------------------------------------------------

CustomLabelWidget::CustomLabelWidget(Provider &provider, QWidget *parent) : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("CustomLabelWidget"));
    // The method name is read once for the title and subtitle, and refresh() does not renew it, so
    // another method needs a new panel.
    const QString method = Provider::getOrderTypeName(m_provider.selectedorderingMethodsIndex());
    const bool phone = phoneFor(parent);
    const QString title = l10n::fillTokens(phone ? l10n::tr("setting_enter_custom_label_for_method")
                                                 : l10n::tr("setting_custom_label_for_method"),
                                           {{"{method}", method}});
    const QString subtitle =
        phone ? QString()
              : l10n::fillTokens(l10n::tr("setting_customise_what_customers_see_for_method"), {{"{method}", method}});
    auto *card = new SettingCard(title, subtitle, nullptr, this);
    outerColumn(this)->addWidget(card);
    auto *row = new QHBoxLayout;
    m_field = new CommonTextField(QStringLiteral("customLabelField"), l10n::tr("setting_enter_custom_label"), card);
    row->addWidget(m_field, 1);
    m_save = new CommonSaveButton(QStringLiteral("customLabelSave"), card);
    row->addWidget(m_save);
    card->body()->addLayout(row);
    // Seeded once: typed text stays until saved or the panel is replaced.
    if (!m_provider.customLabelBusy())
        m_field->setText(storedText(m_provider.methodSetting(), &OrderMethodSetting::customLabelMethod));
    connect(m_save, &CommonSaveButton::pressed, this, &CustomLabelWidget::save);
    connect(&m_provider, &Provider::changed, this, &CustomLabelWidget::refresh);
    refresh();
}

void CustomLabelWidget::refresh()
{
    // Save stays available without any edit, as typed text is not compared with the stored one.
    // Leaving the field alone here keeps half-typed text when something else in the provider
    // changes.
    m_save->setState(true, m_provider.customLabelBusy());
}

void CustomLabelWidget::save()
{
    // Surrounding blanks are dropped. An empty label is passed on too, unlike in the charge panel,
    // which insists on its fields.
    saveWithToast(this, m_provider.updateCustomLabel(m_field->text().trimmed()),
                  "setting_custom_label_saved_successfully");
}

// ---- notes ----------------------------------------------------------------

NoteToDisplayCustomersWidget::NoteToDisplayCustomersWidget(Provider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("NoteToDisplayCustomersWidget"));
    const bool phone = phoneFor(parent);
    m_save = new CommonSaveButton(QStringLiteral("customNotesSave"));
    auto *card = new SettingCard(
        l10n::tr(phone ? "setting_enter_notes_to_display_the_customer" : "setting_notes_to_display_to_customers"),
        phone ? QString() : l10n::tr("setting_set_expectations_or_share_special_instructions"), m_save, this);
    outerColumn(this)->addWidget(card);
    m_notes = new CommonNotesField(QStringLiteral("customNotesField"),
                                   l10n::tr("setting_order_notes_display_to_customer"), card);
    card->body()->addWidget(m_notes);
    auto *commentsRow = new QHBoxLayout;
    m_commentsRequired = new QCheckBox(card);
    m_commentsRequired->setObjectName(QStringLiteral("commentsRequiredBox"));
    m_commentsSpinner = new ProgressSpinner(18, accentColour(), card);
    m_commentsSpinner->hide();
    commentsRow->addWidget(m_commentsRequired);
    commentsRow->addWidget(m_commentsSpinner);
    auto *sentence = new QLabel(l10n::tr("setting_customers_must_enter_a_note_while_placing_an_order"), card);
    sentence->setWordWrap(true);
    commentsRow->addWidget(sentence, 1);
    card->body()->addLayout(commentsRow);
    // The notes are filled in here only, and not while a save of them is running, when the stored
    // text may be about to change. Being set as plain text, any markup in them shows literally.
    if (!m_provider.notesBusy())
        m_notes->setPlainText(storedText(m_provider.methodSetting(), &OrderMethodSetting::customNotes));
    connect(m_save, &CommonSaveButton::pressed, this, &NoteToDisplayCustomersWidget::save);
    // The box shows the stored value; a change is sent at once.
    connect(m_commentsRequired, &QCheckBox::clicked, this, [this](bool checked) {
        // The click has already flipped the box, so it is put back before the wanted value is
        // sent; a refresh set off by the call then has the last word. setChecked does not raise
        // clicked, so this cannot send twice.
        m_commentsRequired->setChecked(m_provider.commentsRequired());
        auto sending = m_provider.updateCommentsRequired(checked);
        Q_UNUSED(sending);
    });
    connect(&m_provider, &Provider::changed, this, &NoteToDisplayCustomersWidget::refresh);
    refresh();
}

void NoteToDisplayCustomersWidget::refresh()
{
    // Saving the text and sending the box have separate busy flags, so one can run while the other
    // stays usable.
    m_save->setState(true, m_provider.notesBusy());
    m_commentsRequired->setChecked(m_provider.commentsRequired());
    m_commentsRequired->setVisible(!m_provider.commentsBusy());
    m_commentsSpinner->setVisible(m_provider.commentsBusy());
}

void NoteToDisplayCustomersWidget::save()
{
    // Only blanks and empty lines at the two ends go; line breaks inside the notes are kept.
    saveWithToast(this, m_provider.updateCustomNotes(m_notes->toPlainText().trimmed()),
                  "setting_notes_saved_successfully");
}

// ---- additional charge ----------------------------------------------------

QString AdditionalChargeWidget::filteredAmount(const QString &typed)
{
    // Every part of the pattern is optional, so it matches any input, if need be with nothing.
    // "12.345" becomes "12.34", "1a2" becomes "1", "abc" becomes empty, and "12." stays so that
    // decimals can follow.
    static const QRegularExpression leading(QStringLiteral("^\\d*(\\.\\d{0,2})?"));
    return leading.match(typed).captured(0);
}

AdditionalChargeWidget::AdditionalChargeWidget(Provider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("AdditionalChargeWidget"));
    const bool phone = phoneFor(parent);
    // Used in the phone title only, and read once like the other titles.
    const QString method = Provider::getOrderTypeName(m_provider.selectedorderingMethodsIndex());
    auto *card = new SettingCard(phone ? l10n::tr("setting_add_extra_charge_on") + QLatin1Char(' ') + method
                                       : l10n::tr("setting_additional_charges"),
                                 phone ? QString() : l10n::tr("setting_add_extra_charges_like_packaging_handling_etc"),
                                 nullptr, this);
    outerColumn(this)->addWidget(card);
    auto *row = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row->setSpacing(12);
    auto *labelColumn = new QVBoxLayout;
    labelColumn->addWidget(captionLabel(l10n::tr("setting_charge_label"), card));
    m_label = new CommonTextField(QStringLiteral("chargeLabelField"),
                                  l10n::tr("setting_enter_additional_charges_label"), card);
    labelColumn->addWidget(m_label);
    m_labelError = errorLabel(card);
    labelColumn->addWidget(m_labelError);
    auto *amountColumn = new QVBoxLayout;
    // Without a shop currency the caption stands alone, with no empty brackets after it.
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    amountColumn->addWidget(captionLabel(l10n::tr("setting_charge_amount")
                                             + (currency.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(currency)),
                                         card));
    m_amount = new CommonTextField(QStringLiteral("chargeAmountField"), l10n::tr("setting_enter_charge_amount"), card);
    // Only a hint for on-screen keyboards; the filter below does the limiting.
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited reports the user's edits but not setText, so the correction does not call itself,
    // and the stored amount filled in further down is not filtered.
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // The text is replaced only when something was cut, since setText moves the cursor to the
        // end and would disturb an edit in the middle of a valid amount.
        const QString kept = filteredAmount(typed);
        if (kept != typed)
            m_amount->setText(kept);
    });
    amountColumn->addWidget(m_amount);
    m_amountError = errorLabel(card);
    amountColumn->addWidget(m_amountError);
    // The stretches hold both fields at the top, so an error under one of them does not push the
    // other out of line.
    labelColumn->addStretch(1);
    amountColumn->addStretch(1);
    row->addLayout(labelColumn, 3);
    row->addLayout(amountColumn, 2);
    m_save = new CommonSaveButton(QStringLiteral("chargeSave"), card);
    if (phone) {
        row->addWidget(m_save);
    } else {
        // In line with the fields, under the captions' height.
        auto *saveColumn = new QVBoxLayout;
        // A throwaway caption in the same font measures how far down the fields begin. With a
        // caption of 17 px and a spacing of 6 px the button starts 23 px down. It has no parent,
        // so the unique_ptr has to delete it.
        const std::unique_ptr<QLabel> probe(captionLabel(QStringLiteral(" "), nullptr));
        saveColumn->addSpacing(probe->sizeHint().height() + labelColumn->spacing());
        saveColumn->addWidget(m_save);
        saveColumn->addStretch(1);
        row->addLayout(saveColumn);
    }
    card->body()->addLayout(row);
    // Label and amount are filled in together, once, and not during a running save. After that
    // they belong to the user until the panel is replaced.
    if (!m_provider.chargeBusy()) {
        m_label->setText(storedText(m_provider.methodSetting(), &OrderMethodSetting::orderMethodChargeLabel));
        m_amount->setText(storedText(m_provider.methodSetting(), &OrderMethodSetting::orderMethodChargeAmount));
    }
    connect(m_save, &CommonSaveButton::pressed, this, &AdditionalChargeWidget::save);
    connect(&m_provider, &Provider::changed, this, &AdditionalChargeWidget::refresh);
    refresh();
}

void AdditionalChargeWidget::refresh()
{
    m_save->setState(true, m_provider.chargeBusy());
}

void AdditionalChargeWidget::save()
{
    // Both fields are checked before anything is decided, so a label "Bag****" with an empty
    // amount shows two messages at once and sends nothing.
    const QString label = m_label->text().trimmed();
    const QString amount = m_amount->text().trimmed();
    QString labelProblem;
    if (label.isEmpty())
        labelProblem = l10n::tr("setting_please_enter_a_charge_label");
    else if (label.contains(QStringLiteral("****")))   // the wire's separator of label and amount
        labelProblem = l10n::tr("setting_charge_label_cannot_contain_stars");
    const QString amountProblem = amount.isEmpty() ? l10n::tr("setting_please_enter_a_charge_amount") : QString();
    // Text and visibility are set on each attempt, also when there is no problem, which clears the
    // messages of the attempt before.
    m_labelError->setText(labelProblem);
    m_labelError->setVisible(!labelProblem.isEmpty());
    m_amountError->setText(amountProblem);
    m_amountError->setVisible(!amountProblem.isEmpty());
    if (!labelProblem.isEmpty() || !amountProblem.isEmpty())
        return;
    // Reached only with a label free of the separator and an amount that is not empty.
    saveWithToast(this, m_provider.updateOrderMethodCharge(label, amount), "setting_charge_details_saved_successfully");
}

// ---- customer details -----------------------------------------------------

CustomerDetailsOptionsWidget::CustomerDetailsOptionsWidget(Provider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("CustomerDetailsOptionsWidget"));
    const bool phone = phoneFor(parent);
    m_save = new CommonSaveButton(QStringLiteral("customerDetailsSaveButton"));
    auto *card = new SettingCard(l10n::tr("setting_customer_details_qr_orders_only"),
                                 phone ? QString() : l10n::tr("setting_required_customer_information"), m_save, this);
    outerColumn(this)->addWidget(card);
    auto *tiles = new QGridLayout;
    tiles->setSpacing(phone ? 12 : 16);
    m_firstName = new TickTile(QStringLiteral("customerFirstName"), l10n::tr("setting_first_name"), card);
    m_lastName = new TickTile(QStringLiteral("customerLastName"), l10n::tr("setting_last_name"), card);
    m_phone = new TickTile(QStringLiteral("customerPhoneNo"), l10n::tr("setting_phone_number"), card);
    const QList<TickTile *> all{m_firstName, m_lastName, m_phone};
    // On a phone the tiles fill two columns: indexes 0, 1 and 2 go to row 0 column 0, row 0 column
    // 1 and row 1 column 0. Otherwise they stand in one row at a fixed size.
    for (int i = 0; i < all.size(); ++i) {
        if (phone) {
            tiles->addWidget(all.at(i), i / 2, i % 2);
        } else {
            all.at(i)->setFixedSize(190, 50);
            tiles->addWidget(all.at(i), 0, i);
        }
    }
    // The three tiles use columns 0 to 2; the empty column 3 takes the spare width and keeps them
    // together at the left.
    if (!phone)
        tiles->setColumnStretch(3, 1);
    card->body()->addLayout(tiles);
    // A tap goes to the provider straight away, but the request itself waits for Save, unlike the
    // comments box in the notes panel.
    connect(m_firstName, &TickTile::toggled, this, [this](bool wanted) { m_provider.toggleFirstName(wanted); });
    connect(m_lastName, &TickTile::toggled, this, [this](bool wanted) { m_provider.toggleLastName(wanted); });
    connect(m_phone, &TickTile::toggled, this, [this](bool wanted) { m_provider.togglePhoneNo(wanted); });
    connect(m_save, &CommonSaveButton::pressed, this, [this] {
        auto saving = m_provider.saveCustomerOptionChanges();
        Q_UNUSED(saving);
    });
    connect(&m_provider, &Provider::changed, this, &CustomerDetailsOptionsWidget::refresh);
    refresh();
    // The stored options again, each time the panel is shown anew.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, so the load starts from the event loop once the constructor has finished.
            // With the panel as context the call is dropped if the panel is deleted first. The
            // loaded options arrive through changed and refresh().
            auto loading = m_provider.fetchUserOptionDetails();
            Q_UNUSED(loading);
        },
        Qt::QueuedConnection);
}

void CustomerDetailsOptionsWidget::refresh()
{
    // The ticks are written from the provider each time, so the tiles cannot drift from what Save
    // would send.
    m_save->setState(m_provider.hasUnsavedCustomerOptionChanges(), m_provider.customerOptionSaveBusy());
    m_firstName->setTicked(m_provider.firstNameEnabled());
    m_lastName->setTicked(m_provider.lastNameEnabled());
    m_phone->setTicked(m_provider.phoneNoEnabled());
}

// ---- e-mail notifications -------------------------------------------------

namespace {

// Puts the texts at the left and the switch at the right, and takes the switch over as a child of
// the card. An empty subtitle adds no label, which is how the phone layout gets its shorter cards.
QFrame *notificationCard(const QString &title, const QString &subtitle, BusySwitch *control, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("notificationCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule names the card, so the grey fill does not spread to the labels and the switch
    // inside.
    card->setStyleSheet(QStringLiteral("#notificationCard { background: #F5F5F5; border-radius: 8px; }"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 14, 10);
    auto *texts = new QVBoxLayout;
    auto *heading = new QLabel(title, card);
    heading->setWordWrap(true);
    AppTextStyles::semiBold(14).applyTo(heading);
    texts->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, card);
        sub->setWordWrap(true);
        AppTextStyles::body(12, QColor(0x757575)).applyTo(sub);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    control->setParent(card);
    row->addWidget(control);
    return card;
}

}   // namespace

EmailNotificationsWidget::EmailNotificationsWidget(Provider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("EmailNotificationsWidget"));
    const bool phone = phoneFor(parent);
    // Both switches are made and connected before the layout is chosen, so the two branches share
    // the same wiring. They have no parent until notificationCard adopts them.
    m_restaurant = new BusySwitch(QStringLiteral("restaurantEmailSwitch"));
    m_customer = new BusySwitch(QStringLiteral("customerEmailSwitch"));
    connect(m_restaurant, &BusySwitch::flipped, this, [this](bool on) {
        // The switch has already gone back to the stored value by now; `on` is the value asked
        // for. It is sent at once, as this panel has no Save button.
        auto sending = m_provider.updateEmailRestaurantNotifyStatus(on);
        Q_UNUSED(sending);
    });
    connect(m_customer, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.updateEmailNotifyCustomerStatus(on);
        Q_UNUSED(sending);
    });
    auto *row = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    row->setSpacing(12);
    // A phone gets the two cards stacked directly on the panel, without an outer title. The wide
    // layout puts them side by side in one titled card, with equal stretch.
    if (phone) {
        auto *column = outerColumn(this);
        row->addWidget(notificationCard(l10n::tr("setting_send_order_email_notification_to_restaurant"), QString(),
                                        m_restaurant, this));
        row->addWidget(notificationCard(l10n::tr("setting_send_order_email_notification_to_customer"), QString(),
                                        m_customer, this));
        column->addLayout(row);
    } else {
        auto *card = new SettingCard(l10n::tr("setting_email_notifications"),
                                     l10n::tr("setting_choose_who_gets_notified_for_each_order"), nullptr, this);
        outerColumn(this)->addWidget(card);
        row->addWidget(notificationCard(l10n::tr("setting_send_order_email_to_restaurant"),
                                        l10n::tr("setting_receive_new_order_alerts"), m_restaurant, card),
                       1);
        row->addWidget(notificationCard(l10n::tr("setting_send_order_email_to_customer"),
                                        l10n::tr("setting_confirmation_receipt"), m_customer, card),
                       1);
        card->body()->addLayout(row);
    }
    connect(&m_provider, &Provider::changed, this, &EmailNotificationsWidget::refresh);
    refresh();
}

void EmailNotificationsWidget::refresh()
{
    // Until a setting is loaded both switches show off. Only the value 1 counts as on; 0 or any
    // other number shows off.
    const std::optional<OrderMethodSetting> &setting = m_provider.methodSetting();
    // Each switch has its own busy flag, so one can show its spinner while the other can still be
    // used.
    m_restaurant->showValue(setting && setting->emailNotify == 1, m_provider.restaurantEmailBusy());
    m_customer->showValue(setting && setting->emailNotifyCustomer == 1, m_provider.customerEmailBusy());
}

}   // namespace onlineordersetting
