/*
 * Builds the support page: a ticket form and a panel of contact cards, side by side or in one
 * column. The chosen category, the priority and the sending flag live in the provider; clicks
 * write to it and its changed signal brings the widgets back in step through the sync methods,
 * while subject, message and phone stay in their fields. Submitting checks the fields, hands them
 * to the provider's coroutine and turns the resulting status into a toast. The first show resets
 * the provider, and a window change may move the contact panel between the two layouts.
 */
#include "support/view/support_ticket_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/country/country_data.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"
#include "support/support_provider.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace support {

namespace {

constexpr int kButtonHeight = 50;
constexpr int kMessageLines = 6;
// Compared with the trimmed message. The error's translation key names 10 as well, so a new value
// needs a new text too.
constexpr int kMinimumMessage = 10;

// The keys must match the strings of supportPriorities() letter for letter; a priority without an
// entry here gets the grey. Values are ARGB, hence the leading FF for full opacity.
QColor priorityColour(const QString &priority)
{
    static const QHash<QString, QRgb> colours = {{QStringLiteral("Low"), 0xFF4CAF50},
                                                 {QStringLiteral("Medium"), 0xFFFF9800},
                                                 {QStringLiteral("High"), 0xFFFF5722},
                                                 {QStringLiteral("Critical"), 0xFFF44336}};
    return QColor::fromRgba(colours.value(priority, theme::kGrey500));
}

QScrollArea *scroller(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width. With the horizontal bar off, anything that can't
    // shrink that far is cut off, so long texts in it have to wrap.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// One contact card: icon, small title, the value in bold and an arrow; the
// whole card is the button.
class ContactCard : public QPushButton {
public:
    ContactCard(const QString &icon, QColor colour, const QString &title, const QString &value, QWidget *parent)
        : QPushButton(parent)
    {
        setProperty("variant", QStringLiteral("contactCard"));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(72);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(14);
        auto *badge = new QLabel(icon, this);
        badge->setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(20, colour).applyTo(badge);
        badge->setFixedWidth(32);
        row->addWidget(badge);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *small = new QLabel(title, this);
        AppTextStyles::body(12, QColor::fromRgba(theme::kGrey500)).applyTo(small);
        texts->addWidget(small);
        auto *shown = new QLabel(value, this);
        shown->setObjectName(QStringLiteral("contactValue"));
        // Phone numbers and addresses read left to right even when the application's layout is
        // right to left.
        shown->setLayoutDirection(Qt::LeftToRight);
        AppTextStyles::semiBold(15).applyTo(shown);
        texts->addWidget(shown);
        row->addLayout(texts, 1);
        auto *arrow = new QLabel(QStringLiteral("\u203A"), this);
        AppTextStyles::semiBold(22, QColor::fromRgba(theme::kGrey500)).applyTo(arrow);
        row->addWidget(arrow);
        // The labels cover most of the button and would otherwise be the target of the mouse;
        // letting events through keeps the whole card clickable.
        for (QLabel *label : {badge, small, shown, arrow})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

}   // namespace

SupportPriorityButton::SupportPriorityButton(const QString &label, QColor colour, QWidget *parent)
    : QAbstractButton(parent), m_colour(std::move(colour))
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(44);
}

// The height equals the minimum set in the constructor; a custom-painted QAbstractButton has no
// useful hint of its own for the grid to work with.
QSize SupportPriorityButton::sizeHint() const
{
    return {120, 44};
}

void SupportPriorityButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = isChecked();
    const qreal pen = chosen ? 2.0 : 1.0;
    // A pen is centred on the outline it draws, so the box shrinks by half its width to keep the
    // border inside the widget: 1 pixel on each side for the 2-pixel pen, 0.5 for the 1-pixel one.
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor fill = m_colour;
    fill.setAlphaF(0.08);
    painter.setPen(QPen(chosen ? m_colour : QColor::fromRgba(theme::kGrey300), pen));
    painter.setBrush(chosen ? QBrush(fill) : QBrush(Qt::white));
    painter.drawRoundedRect(box, 8, 8);
    QFont font = this->font();
    font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(chosen ? m_colour : QColor(Qt::black));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

SupportPrioritySelector::SupportPrioritySelector(SupportProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    const QStringList &priorities = supportPriorities();
    for (int i = 0; i < priorities.size(); ++i) {
        auto *button = new SupportPriorityButton(priorities.at(i), priorityColour(priorities.at(i)), this);
        button->setObjectName(QStringLiteral("priority") + priorities.at(i));
        // The priority is copied into the lambda, since the loop variable is gone by the time of a
        // click.
        connect(button, &QAbstractButton::clicked, this,
                [this, priority = priorities.at(i)] { m_provider.setPriority(priority); });
        // Two columns, filled row by row: index 2 goes to row 1, column 0 and index 3 to row 1,
        // column 1.
        grid->addWidget(button, i / 2, i % 2);
        m_buttons.append(button);
    }
    connect(&m_provider, &SupportProvider::changed, this, &SupportPrioritySelector::sync);
    sync();
}

// Relies on m_buttons having the order of supportPriorities(), as the constructor's loop gives it.
// An unknown priority returns null.
SupportPriorityButton *SupportPrioritySelector::button(const QString &priority) const
{
    const int at = int(supportPriorities().indexOf(priority));
    return at < 0 ? nullptr : m_buttons.at(at);
}

// A click toggles a checkable button by itself; this sets every button from the provider again, so
// that just the chosen one stays checked. The button's text doubles as the key, so showing a
// translated label would break the match.
void SupportPrioritySelector::sync()
{
    for (SupportPriorityButton *button : std::as_const(m_buttons)) {
        button->setChecked(m_provider.state().selectedPriority == button->text());
        button->update();
    }
}

SupportContactSection::SupportContactSection(SupportContact contact, OpenUrl openUrl, QWidget *parent)
    : QWidget(parent), m_contact(std::move(contact)), m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("supportContactSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *heading = new QLabel(l10n::tr("contact_methods"), this);
    AppTextStyles::semiBold(18).applyTo(heading);
    column->addWidget(heading);
    // Read once, when the panel is built: a shop id or name stored later doesn't reach the cards.
    // A missing value is shown and sent as an empty string.
    const QString shopId = AppPref::getShopId().value_or(QString());
    const QString shopName = AppPref::getShopName().value_or(QString());
    // Makes one card and appends it to the column, so the order of the calls below is the order on
    // screen. The name becomes the object name, not a visible text.
    const auto card = [this, column](const char *name, const QString &icon, QRgb colour, const char *title,
                                     const QString &value, std::function<void()> tap) {
        auto *button = new ContactCard(icon, QColor::fromRgba(colour), l10n::tr(title), value, this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, std::move(tap));
        column->addWidget(button);
    };
    // The link is built on the tap and not here, so the lambda needs only the panel, which owns
    // the contact.
    card("callCard", QStringLiteral("\u260E"), 0xFF4CAF50, "call_us", m_contact.phone,
         [this] { launch(m_contact.callLink()); });
    // Shop name and id are captured by value because the lambda outlives this constructor's
    // locals.
    card("chatCard", QStringLiteral("\U0001F4AC"), 0xFF25D366, "whatsapp", m_contact.phone,
         [this, shopName, shopId] { launch(m_contact.chatLink(shopName, shopId)); });
    card("mailCard", QStringLiteral("\u2709"), theme::kBrandTeal, "email_id", m_contact.email,
         [this] { launch(m_contact.mailLink()); });
    card("pinCard", QStringLiteral("\U0001F4CC"), 0xFFFF9800, "your_support_pin", shopId, [shopId] {
        QGuiApplication::clipboard()->setText(shopId);
        CustomToast::showCustomToast(l10n::tr("support_pin_copied_to_clipboard"));
    });
    column->addStretch(1);
}

// Uses the opener given to the constructor if there is one, else the desktop's handler; never
// both. A false result shows the link in the toast, so the user can still read the address.
void SupportContactSection::launch(const QUrl &link)
{
    const bool opened = m_openUrl ? m_openUrl(link) : QDesktopServices::openUrl(link);
    if (!opened)
        CustomToast::showFailedCustomToast(l10n::tr("support_could_not_launch") + link.toString());
}

// Demo mode decides here, once, whether the form has a phone field; an unset preference counts as
// no. The provider is held by reference and must outlive the screen.
SupportTicketScreen::SupportTicketScreen(SupportProvider &provider, SupportContact contact,
                                         SupportContactSection::OpenUrl openUrl, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_askPhone(AppPref::getIsDemoMode().value_or(false))
{
    setObjectName(QStringLiteral("supportTicketScreen"));
    // A plain child widget doesn't paint its own background, so the white palette shows only with
    // this switched on.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MobileAppBarOptions bar;
    bar.title = l10n::tr("support_center");
    column->addWidget(new CustomMobileAppBar(bar, {}, this));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *formScroll = scroller(this);
    // The form has to exist before sync() and fit() run, as they use its fields and its column
    // without a null check.
    formScroll->setWidget(buildForm());
    // The stretches 3 and 2 share the width: of 1000 free pixels the form gets about 600 and the
    // contact panel about 400.
    body->addWidget(formScroll, 3);
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setObjectName(QStringLiteral("supportDivider"));
    body->addWidget(m_divider);
    m_contactScroll = scroller(this);
    // Made without a parent; setWidget() hands it to the scroll area. fit() later moves this same
    // object, so there is just one panel.
    m_contact = new SupportContactSection(std::move(contact), std::move(openUrl));
    m_contactScroll->setWidget(m_contact);
    body->addWidget(m_contactScroll, 2);
    column->addLayout(body, 1);

    connect(&m_provider, &SupportProvider::changed, this, &SupportTicketScreen::sync);
    Responsive::followWindow(this, [this] { fit(); });
    sync();
}

QWidget *SupportTicketScreen::requiredLabel(const QString &text, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(4);
    auto *label = new QLabel(text, holder);
    AppTextStyles::semiBold(14).applyTo(label);
    row->addWidget(label);
    auto *star = new QLabel(QStringLiteral("*"), holder);
    AppTextStyles::semiBold(14, QColor::fromRgba(0xFFF44336)).applyTo(star);
    row->addWidget(star);
    row->addStretch(1);
    return holder;
}

// Starts hidden, and a layout gives a hidden widget no room, so the form grows only when
// validate() shows an error.
QLabel *SupportTicketScreen::errorLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    AppTextStyles::body(12, QColor::fromRgba(0xFFF44336)).applyTo(label);
    label->hide();
    return label;
}

// Creates the fields from top to bottom and returns the form without a parent for the scroll area
// to take over. The button gets its text in sync(), not here.
QWidget *SupportTicketScreen::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("supportForm"));
    m_formColumn = new QVBoxLayout(form);
    m_formColumn->setContentsMargins(20, 20, 20, 20);
    m_formColumn->setSpacing(8);
    auto *heading = new QLabel(l10n::tr("submit_support_ticket"), form);
    AppTextStyles::semiBold(20).applyTo(heading);
    m_formColumn->addWidget(heading);
    auto *description = new QLabel(l10n::tr("support_form_description"), form);
    description->setWordWrap(true);
    AppTextStyles::body(13, QColor::fromRgba(theme::kGrey500)).applyTo(description);
    m_formColumn->addWidget(description);
    m_formColumn->addSpacing(8);

    const QString country = AppPref::getShopCountryCode().value_or(QStringLiteral("IN"));
    // Without demo mode m_phone stays null, which the other methods take as the sign that no
    // number is asked for.
    if (m_askPhone) {
        m_formColumn->addWidget(requiredLabel(l10n::tr("mobile_no"), form));
        CountryPhoneField::Settings phone;
        phone.initialCountryCode = country;
        phone.hintText = l10n::tr("mobile_no");
        phone.isRequired = true;
        m_phone = new CountryPhoneField(phone, form);
        m_phone->setObjectName(QStringLiteral("supportPhoneField"));
        connect(m_phone, &CountryPhoneField::countryChanged, this,
                [this](const CountryModel &chosen) { m_dialCode = chosen.dialCode(); });
        m_formColumn->addWidget(m_phone);
    }
    // Start value for the shop's own country, set with or without a phone field; after that,
    // countryChanged replaces it whenever another country is chosen.
    m_dialCode = CountryData::dialCodeForIso(country);

    m_formColumn->addWidget(requiredLabel(l10n::tr("subject"), form));
    m_subject = new QLineEdit(form);
    m_subject->setObjectName(QStringLiteral("subjectField"));
    m_subject->setPlaceholderText(l10n::tr("subject_description"));
    m_formColumn->addWidget(m_subject);
    m_subjectError = errorLabel(form);
    m_formColumn->addWidget(m_subjectError);

    m_formColumn->addWidget(requiredLabel(l10n::tr("category"), form));
    m_category = new QComboBox(form);
    m_category->setObjectName(QStringLiteral("categoryField"));
    m_category->setPlaceholderText(l10n::tr("select_category"));
    m_category->addItems(supportCategories());
    // The activated signal comes from a user's choice only, so sync() can set the index without
    // writing back to the provider. The index is looked up in the same list that filled the box.
    connect(m_category, &QComboBox::activated, this,
            [this](int index) { m_provider.setCategory(supportCategories().value(index)); });
    m_formColumn->addWidget(m_category);
    m_categoryError = errorLabel(form);
    m_formColumn->addWidget(m_categoryError);

    m_formColumn->addWidget(requiredLabel(l10n::tr("priority_level"), form));
    m_priorities = new SupportPrioritySelector(m_provider, form);
    m_formColumn->addWidget(m_priorities);

    m_formColumn->addWidget(requiredLabel(l10n::tr("message"), form));
    m_message = new QPlainTextEdit(form);
    m_message->setObjectName(QStringLiteral("messageField"));
    m_message->setPlaceholderText(l10n::tr("support_description"));
    m_message->setTabChangesFocus(true);
    // Room for six lines of the current font: with a line spacing of 17 pixels the field is 17 * 6
    // + 16 = 118 high. Longer messages scroll inside it.
    m_message->setFixedHeight(m_message->fontMetrics().lineSpacing() * kMessageLines + 16);
    m_formColumn->addWidget(m_message);
    m_messageError = errorLabel(form);
    m_formColumn->addWidget(m_messageError);
    m_counter = new QLabel(form);
    m_counter->setObjectName(QStringLiteral("messageCounter"));
    m_counter->setAlignment(Qt::AlignRight);
    AppTextStyles::body(12, QColor::fromRgba(theme::kGrey500)).applyTo(m_counter);
    m_formColumn->addWidget(m_counter);
    // textChanged hasn't fired yet, so the zero has to be written by hand.
    m_counter->setText(l10n::tr("support_characters").arg(0));
    connect(m_message, &QPlainTextEdit::textChanged, this,
            [this] { m_counter->setText(l10n::tr("support_characters").arg(m_message->toPlainText().size())); });
    // Enter in the subject moves on to the message instead of sending a half-filled form.
    connect(m_subject, &QLineEdit::returnPressed, m_message, qOverload<>(&QWidget::setFocus));

    m_submit = new QPushButton(form);
    m_submit->setObjectName(QStringLiteral("submitTicketButton"));
    m_submit->setProperty("variant", QStringLiteral("primary"));
    m_submit->setFixedHeight(kButtonHeight);
    connect(m_submit, &QPushButton::clicked, this, &SupportTicketScreen::submit);
    m_formColumn->addSpacing(8);
    m_formColumn->addWidget(m_submit);
    // Must stay the last item: fit() inserts the contact panel just before it.
    m_formColumn->addStretch(1);
    return form;
}

std::optional<QString> SupportTicketScreen::subjectError(const QString &subject)
{
    if (subject.trimmed().isEmpty())
        return l10n::tr("support_please_enter_a_subject");
    return std::nullopt;
}

// Spaces at both ends don't count: "  too short  " is 9 characters after trimming and is refused,
// though the counter below the field shows 13. Empty and too short have separate texts.
std::optional<QString> SupportTicketScreen::messageError(const QString &message)
{
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty())
        return l10n::tr("support_please_enter_a_message");
    if (trimmed.size() < kMinimumMessage)
        return l10n::tr("support_message_must_be_at_least_10_characters");
    return std::nullopt;
}

// Each check stands to the left of "&& valid", so it runs even after an earlier one has failed. An
// empty subject and a four-letter message therefore show both errors in one go, and a corrected
// field loses its error on the next try.
bool SupportTicketScreen::validate()
{
    const auto show = [](QLabel *label, const std::optional<QString> &error) {
        label->setText(error.value_or(QString()));
        label->setVisible(bool(error));
        return !error;
    };
    bool valid = true;
    if (m_phone)
        valid = !m_phone->validate() && valid;
    valid = show(m_subjectError, subjectError(m_subject->text())) && valid;
    std::optional<QString> category;
    if (!m_provider.state().selectedCategory)
        category = l10n::tr("support_please_select_a_category");
    valid = show(m_categoryError, category) && valid;
    valid = show(m_messageError, messageError(m_message->toPlainText())) && valid;
    return valid;
}

void SupportTicketScreen::submit()
{
    // The button is disabled while sending, but submit() is public and can be called without it,
    // so the flag is tested here as well.
    if (m_provider.state().isSending || !validate())
        return;
    std::optional<QString> phno;
    if (m_phone) {
        // The dial code goes straight in front of the trimmed number: +91 and 12345 give +9112345.
        // Without a phone field or a number, phno stays unset instead of holding a bare code.
        const QString number = m_phone->text().trimmed();
        if (!number.isEmpty())
            phno = m_dialCode + number;
    }
    // Sending takes time and the page may be closed meanwhile. The toasts need no screen; the
    // fields are touched only while this pointer is still set.
    const QPointer<SupportTicketScreen> self(this);
    QCoro::connect(m_provider.submitTicket(m_message->toPlainText(), phno, m_subject->text()), this,
                   [self](SupportSubmitStatus status) {
                       switch (status) {
                       case SupportSubmitStatus::success:
                           CustomToast::showCustomToast(l10n::tr("support_ticket_sent_successfully"));
                           if (self) {
                               // Clears what the widgets themselves hold; category and priority
                               // are the provider's state and aren't touched here.
                               self->m_subject->clear();
                               self->m_message->clear();
                               if (self->m_phone)
                                   self->m_phone->setText(QString());
                           }
                           break;
                       case SupportSubmitStatus::offline:
                           CustomToast::showFailedCustomToast(
                               l10n::tr("support_please_check_your_internet_connection"));
                           break;
                       // validate() doesn't look at the priority; a missing one is reported by the
                       // provider through this status.
                       case SupportSubmitStatus::noPriority:
                           CustomToast::showFailedCustomToast(l10n::tr("support_please_select_a_priority_level"));
                           break;
                       case SupportSubmitStatus::failed:
                           CustomToast::showFailedCustomToast(l10n::tr("support_failed_to_send_support_ticket"));
                           break;
                       }
                   });
}

// Brings the category box and the button in line with the provider's state, at the end of
// construction and on each change.
void SupportTicketScreen::sync()
{
    const SupportTicketState &state = m_provider.state();
    // No choice, or one that isn't in the list, gives -1, at which the combo box shows its
    // placeholder.
    const int index = state.selectedCategory ? int(supportCategories().indexOf(*state.selectedCategory)) : -1;
    if (m_category->currentIndex() != index)
        m_category->setCurrentIndex(index);
    m_submit->setEnabled(!state.isSending);
    m_submit->setText(state.isSending ? l10n::tr("submitting")
                                      : QStringLiteral("\u27A4  ") + l10n::tr("submit_ticket"));
}

void SupportTicketScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show resets. Hiding this screen and showing it again keeps the choices made
    // so far.
    if (m_started)
        return;
    // The reset waits for the next turn of the event loop, after this show event is done, and is
    // dropped if the screen is destroyed before that.
    m_started = true;
    // Every visit starts with nothing chosen.
    QTimer::singleShot(0, this, [this] { m_provider.reset(); });
}

// Switches between two columns and one by moving the contact panel itself, so its cards and their
// connections survive the change.
void SupportTicketScreen::fit()
{
    const bool narrow = Responsive::isMobile(this);
    // The panel starts in its scroll area and m_narrow starts false, so a first call on a wide
    // window has nothing to do. Later calls act only when the width crosses the limit.
    if (narrow == m_narrow && m_contact->parentWidget())
        return;
    m_narrow = narrow;
    if (narrow) {
        // One scrolling column: the contact panel below the form.
        if (m_contactScroll->widget() == m_contact)
            m_contactScroll->takeWidget();
        // The index count - 1 is that of the closing stretch: with 20 items the panel goes in at
        // 19 and pushes the stretch to 20. The form stays packed at the top.
        m_formColumn->insertWidget(m_formColumn->count() - 1, m_contact);
        // takeWidget() leaves the panel without a parent and hidden, so it has to be shown again.
        m_contact->show();
    } else if (m_contactScroll->widget() != m_contact) {
        // Takes the panel out of the form's layout before the scroll area becomes its parent
        // again.
        m_formColumn->removeWidget(m_contact);
        m_contactScroll->setWidget(m_contact);
    }
    // On a narrow window the emptied scroll area would still claim its share of the width, so it
    // is hidden along with the line.
    m_contactScroll->setVisible(!narrow);
    m_divider->setVisible(!narrow);
}

}   // namespace support
