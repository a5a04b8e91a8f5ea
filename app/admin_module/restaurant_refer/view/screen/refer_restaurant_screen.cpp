/*
 * Takes the details of who an intro goes to: a restaurant found by place search, a WhatsApp number
 * and an e-mail address. Edits are written straight to the provider, and its changed signal comes
 * back through refresh to update the button and the country. In the search field an edit restarts
 * a timer, the timer asks the provider for places, and the answer fills the popup under the field.
 * A request number raised by each edit and each pick lets late answers be recognised and dropped.
 * The owning screen calls opened when the user arrives at the page.
 */
#include "admin_module/restaurant_refer/view/screen/refer_restaurant_screen.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/intro_share_card.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/responsive.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCompleter>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace restaurantrefer {

namespace {

constexpr auto kDebounce = std::chrono::milliseconds(350);
// show stores the address under this role and paint reads it back. Starting above Qt::UserRole
// keeps it clear of the roles Qt uses itself.
constexpr int kAddressRole = Qt::UserRole + 1;

QString placeText(const nlohmann::ordered_json &place, const char *key)
{
    return textform::text(place, key);
}

// A suggestion: the place's name in bold over its address in grey.
class SuggestionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Tall enough for both lines: paint takes 8 off the top and the bottom, which leaves 38 for a
    // 14 pixel name and a 12 pixel address.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), 54};
    }

    // The base paint is not called, so the highlight of the selected row has to be drawn here too.
    // Both lines share one rectangle, the name aligned to its top and the address to its bottom.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view uses one painter for row after row, so the font and pen set here must be put
        // back at the end.
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, QColor::fromRgba(0x1A0AA89E));
        const QRect text = option.rect.adjusted(12, 8, -12, -8);
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        bold.setPixelSize(14);
        painter->setFont(bold);
        painter->setPen(Qt::black);
        // Measured in the font it is drawn with: a row 450 wide leaves 426 for the text, and a
        // longer name ends in an ellipsis.
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(bold).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        QFont small = option.font;
        small.setPixelSize(12);
        painter->setFont(small);
        painter->setPen(QColor::fromRgba(0xFF808895));
        painter->drawText(
            text, Qt::AlignLeft | Qt::AlignBottom,
            QFontMetrics(small).elidedText(index.data(kAddressRole).toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }
};

}   // namespace

RestaurantReferAutocomplete::RestaurantReferAutocomplete(RestaurantReferProvider &provider, IntervalTimerFactory timers,
                                                         QWidget *parent)
    : QWidget(parent), m_provider(provider), m_debounce(timers())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_restaurant_name_or_address_required"), "fieldLabel", this));
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("restaurantSearch"));
    setReferLook(m_input, "field");
    m_input->setPlaceholderText(l10n::tr("restaurant_refer_search_restaurant_name_or_address"));
    column->addWidget(m_input);

    m_model = new QStandardItemModel(this);
    m_completer = new QCompleter(m_model, this);
    // The answers are shown as they came: a place can match by its address, which a filter on the
    // name would hide. It also keeps popup rows equal to rows of m_places, which choose depends
    // on.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Attached with setWidget and not QLineEdit::setCompleter, so the field neither opens the
    // popup nor inserts the completion by itself; show and choose do that.
    m_completer->setWidget(m_input);
    // A view does not take ownership of its delegate, so the popup is made its parent.
    m_completer->popup()->setItemDelegate(new SuggestionDelegate(m_completer->popup()));
    m_completer->popup()->setObjectName(QStringLiteral("restaurantSuggestions"));
    m_completer->popup()->setMaximumHeight(250);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.row()); });

    // textEdited comes from the user's typing and not from setText, so the name that choose writes
    // does not start a new search.
    connect(m_input, &QLineEdit::textEdited, this, &RestaurantReferAutocomplete::textEdited);
    connect(m_debounce.get(), &IntervalTimer::fired, this, &RestaurantReferAutocomplete::fetch);
}

RestaurantReferAutocomplete::~RestaurantReferAutocomplete()
{
    m_debounce->stop();
}

// The provider gets the raw text at once, so a name typed by hand counts without picking a
// suggestion. Only the search waits for the timer.
void RestaurantReferAutocomplete::textEdited(const QString &text)
{
    m_provider.setSearchQuery(text);
    m_debounce->stop();
    // Makes an answer still on its way stale: if request 3 is running, the number is now 4 and
    // fetch's callback drops the answer.
    ++m_requests;
    m_pending = text;
    m_debounce->start(kDebounce, false);
}

void RestaurantReferAutocomplete::fetch()
{
    // Copied now, because m_requests may have moved on by the time the answer arrives.
    const int request = m_requests;
    QPointer<RestaurantReferAutocomplete> self(this);
    // Captures nothing on purpose: the lambda object is gone when fetch returns, while the
    // coroutine may still be waiting. The provider pointer and the text are parameters, which live
    // in the coroutine's own frame.
    auto asking = [](RestaurantReferProvider *provider, QString text) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        try {
            auto searching = provider->getPlaceSuggestions(text);
            QList<nlohmann::ordered_json> places = co_await std::move(searching);
            co_return places;
        } catch (...) {
            // A failed search shows nothing and says nothing.
            co_return QList<nlohmann::ordered_json>();
        }
    };
    // m_pending holds the text of the last edit, since each edit restarts the timer that leads
    // here.
    QCoro::connect(asking(&m_provider, m_pending), this, [self, request](QList<nlohmann::ordered_json> places) {
        if (!self || request != self->m_requests)
            return;
        self->show(places);
    });
}

// m_places and the model are filled in the same order, so row 2 of the popup is m_places[2].
void RestaurantReferAutocomplete::show(const QList<nlohmann::ordered_json> &places)
{
    m_places = places;
    m_model->clear();
    for (const nlohmann::ordered_json &place : places) {
        auto *item = new QStandardItem(placeText(place, "name"));
        item->setData(placeText(place, "formatted_address"), kAddressRole);
        m_model->appendRow(item);
    }
    // An answer can arrive after the user has moved to another field; the places are kept, but no
    // popup opens over what they are doing now.
    if (places.isEmpty() || !m_input->hasFocus()) {
        m_completer->popup()->hide();
        return;
    }
    const bool narrow = Responsive::isMobile(this);
    const QScreen *screen = this->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1280;
    // On a narrow window the width follows the screen, not the field: a screen 400 wide gives 340.
    m_completer->popup()->setFixedWidth(narrow ? int(screenWidth * 0.85) : 450);
    // The rectangle is relative to the input, and its height is the input's, so the popup opens
    // below the text and not over it.
    m_completer->complete(QRect(0, 0, narrow ? int(screenWidth * 0.85) : 450, m_input->height()));
}

// Called for a popup row, but public as well, so a row outside the current places is ignored.
void RestaurantReferAutocomplete::choose(int row)
{
    if (row < 0 || row >= m_places.size())
        return;
    const QString name = placeText(m_places[row], "name");
    // Cancels the waiting search, and the new number drops a running one; otherwise the popup
    // could open again over the name just picked.
    m_debounce->stop();
    ++m_requests;
    m_input->setText(name);
    // Needed by hand, because setText above does not send textEdited.
    m_provider.setSearchQuery(name);
    m_completer->popup()->hide();
}

ReferRestaurantScreen::ReferRestaurantScreen(RestaurantReferProvider &provider, IntervalTimerFactory timers,
                                             QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("referRestaurantPage"));
    auto *column = scrollingPage(this);
    // scrollingPage returns the layout inside the scrolled content, and the cards must be children
    // of that content to scroll with it.
    QWidget *content = column->parentWidget();
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(20);

    auto *who = new RestaurantReferSectionCard(l10n::tr("restaurant_refer_who_are_you_sending_in"), content);
    who->setObjectName(QStringLiteral("whoAreYouSendingCard"));
    QVBoxLayout *form = who->body();
    form->addWidget(referLabel(l10n::tr("restaurant_refer_find_restaurant_on_google"), "body", who));
    form->addSpacing(14);
    m_search = new RestaurantReferAutocomplete(m_provider, std::move(timers), who);
    form->addWidget(m_search);
    form->addSpacing(16);
    form->addWidget(referLabel(l10n::tr("restaurant_refer_whatsapp_number_required"), "fieldLabel", who));
    form->addSpacing(6);
    CountryPhoneField::Settings phone;
    phone.initialCountryCode = m_provider.countryIsoCode();
    phone.hintText = l10n::tr("restaurant_refer_whatsapp_number_hint");
    phone.isRequired = true;
    m_phone = new CountryPhoneField(phone, who);
    m_phone->setObjectName(QStringLiteral("referWhatsAppField"));
    form->addWidget(m_phone);
    form->addSpacing(16);
    m_email = new RestaurantReferTextField(l10n::tr("restaurant_refer_email_required"),
                                           l10n::tr("restaurant_refer_email_hint"),
                                           l10n::tr("restaurant_refer_email_caption"), who);
    m_email->setObjectName(QStringLiteral("referEmailField"));
    form->addWidget(m_email);
    form->addSpacing(20);
    m_check = restaurantReferPrimaryButton(l10n::tr("restaurant_refer_check_and_continue"), who, true);
    m_check->setObjectName(QStringLiteral("checkAndContinue"));
    form->addWidget(m_check);
    form->addSpacing(16);
    form->addWidget(restaurantReferWarningNote(l10n::tr("restaurant_refer_no_cash_payouts_warning"), who));

    auto *send = new RestaurantReferSectionCard(l10n::tr("restaurant_refer_send_the_intro"), content);
    send->setObjectName(QStringLiteral("sendTheIntroCard"));
    m_share = new RestaurantReferIntroShareCard(m_provider, send);
    send->body()->addWidget(m_share);

    // The stretch factors share the width 11 to 9: 1000 pixels without the gap become 550 and 450
    // if both cards' minimum widths allow it. Top alignment stops the shorter card from being
    // stretched to the height of the other.
    m_cards->addWidget(who, 11, Qt::AlignTop);
    m_cards->addWidget(send, 9, Qt::AlignTop);
    column->addLayout(m_cards);
    column->addStretch(1);

    connect(m_phone, &CountryPhoneField::changed, this,
            [this](const QString &text) { m_provider.setWhatsAppPhoneNumber(text); });
    // The country code and the dial code are set together so that the provider does not keep the
    // prefix of the country before.
    connect(m_phone, &CountryPhoneField::countryChanged, this, [this](const CountryModel &country) {
        m_provider.setCountryIsoCode(country.isoCode());
        m_provider.setDialCode(country.dialCode());
    });
    connect(m_email, &RestaurantReferTextField::textEdited, this,
            [this](const QString &text) { m_provider.setEmail(text); });
    connect(m_check, &QPushButton::clicked, this, &ReferRestaurantScreen::checkAndContinue);
    connect(&m_provider, &RestaurantReferProvider::changed, this, &ReferRestaurantScreen::refresh);
    // The signal reports later changes only, so the state the provider has already is read once
    // here.
    refresh();
    // resizeEvent makes the same choice; a new layout rule has to go into both.
    Responsive::followWindow(this, [this] {
        m_cards->setDirection(Responsive::isMobile(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    });
}

void ReferRestaurantScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cards->setDirection(Responsive::isMobile(this) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Empties the widgets and then the provider, whose values would otherwise survive, as clearing a
// field from code sends no textEdited. The country and dial code are not reset here.
void ReferRestaurantScreen::opened()
{
    m_search->input()->clear();
    m_phone->setText(QString());
    m_email->input()->clear();
    m_provider.setSearchQuery(QString());
    m_provider.setWhatsAppPhoneNumber(QString());
    m_provider.setEmail(QString());
}

void ReferRestaurantScreen::checkAndContinue()
{
    // The disabled button stops a second click, but this method is public and can be reached
    // without it.
    if (m_provider.isChecking())
        return;
    // Every field shows its error, not only the first.
    const bool phoneValid = !m_phone->validate();
    // validate reports an error as true, so the negation means valid. Both results are taken
    // before either is tested, as joining the calls with && would skip the second.
    const bool emailValid = !m_email->validate();
    if (!phoneValid || !emailValid)
        return;
    // The result is not used here; refresh reads isChecking when the provider reports a change.
    QCoro::connect(m_provider.checkAndContinue(), this, [](bool) {});
}

void ReferRestaurantScreen::refresh()
{
    // A second press would register the restaurant a second time.
    m_check->setEnabled(!m_provider.isChecking());
    // The provider's country can change after the field was built, so it is handed over again on
    // each notification.
    m_phone->setInitialCountryCode(m_provider.countryIsoCode());
}

}   // namespace restaurantrefer
