/*
 * Turns a real-time offer into text and carries it outwards, either through five share channels or
 * to customers picked from a list. The text comes from a stored offer when the caller has one, and
 * otherwise from what the launch form currently holds in the provider. Both dialogs keep a
 * reference to that provider, so it must outlive them. The customer dialog holds no selection of
 * its own: clicks go to the provider, and its changed signal brings the new state back through
 * refresh(). The two open functions at the end create the dialogs on the heap and let them delete
 * themselves on closing.
 */
#include "admin_module/real_time_offer/view/widget/launch/share_offer_dialogs.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"
#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace realtimeoffer {

using S = RealTimeOfferStrings;

namespace sharing {

namespace {

// Looks for the digits 1 and 2 anywhere in the stored text, so "2,1" and "1,2" both give take away
// first, then dine in. Text with neither digit gives an empty string, which messageOf() then
// replaces with both methods.
QString orderMethodsOf(const QString &methods)
{
    QStringList names;
    if (methods.contains(u'1'))
        names.append(RealTimeOfferProvider::kTakeAway);
    if (methods.contains(u'2'))
        names.append(RealTimeOfferProvider::kDineIn);
    return names.join(QStringLiteral(" / "));
}

// Empty text, letters and numbers too large for 64 bits all give 0, because toLongLong() clears ok
// for each of them.
qint64 countOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

// The fifteen lines both messages share.
QString messageOf(qint64 discount, const QString &dates, const QString &times, const QString &methods, qint64 count,
                  const QString &restaurant, const QString &link)
{
    // An empty method list is printed as both methods, so the order method line is never left
    // blank.
    return QStringLiteral("\U0001F389 Special Offer - Just for You! \U0001F389\n\nEnjoy a ") + QString::number(discount)
           + QStringLiteral("% discount on your entire order!\n\n\U0001F4C5 Valid Date: ") + dates
           + QStringLiteral("\n\u23F0 Daily Timing: ") + times + QStringLiteral("\n\n\U0001F374 Order Method: ")
           + (methods.isEmpty() ? QStringLiteral("Take Away / Dine In") : methods)
           + QStringLiteral("\n\U0001F6A8 Limited offers available: ") + QString::number(count)
           + QStringLiteral(" left\n\n\U0001F4CD Restaurant: ") + restaurant
           + QStringLiteral("\n\n\U0001F449 Grab your offer now: ") + link
           + QStringLiteral("\n\nDon't miss out on this amazing deal!");
}

}   // namespace

// A stored offer supplies its own discount, dates, times and methods; without one, everything
// comes from the form. In both cases a missing percentage is printed as 20, and the link is the
// provider's page for all offers rather than one for this offer.
QString socialMessage(const std::optional<RealTimeOfferModel> &offer, const RealTimeOfferProvider &offers)
{
    const QString restaurant = AppPref::getShopName().value_or(QStringLiteral("Restaurant"));
    if (offer) {
        // The number left wins over the total whenever it is present, even at 0: available 0 with
        // total 50 prints 0 left. The test further down checks presence, not value, so the form's
        // daily count steps in only when the offer has neither number.
        const qint64 left = offer->available.value_or(offer->total.value_or(0));
        return messageOf(offer->discount.value_or(20),
                         dates::formatDateRange(offer->startDateValue(), offer->endDateValue(), QStringLiteral(" - ")),
                         dates::formatTimeRange(offer->startTime, offer->endTime, QStringLiteral(" - ")),
                         orderMethodsOf(offer->offerOrderMethod),
                         offer->available || offer->total ? left : countOf(offers.offerCount()), restaurant,
                         offers.offersPageUrl());
    }
    const QString start = dates::formatDisplayDate(offers.startDate(), QStringLiteral("24/08/2026"));
    const QString end = dates::formatDisplayDate(offers.endDate(), QStringLiteral("25/08/2026"));
    const QString from = dates::formatDisplayTime(offers.startTime(), QStringLiteral("09:30 AM"));
    const QString to = dates::formatDisplayTime(offers.endTime(), QStringLiteral("04:30 PM"));
    return messageOf(offers.discountPercentage().value_or(20),
                     dates::formatDateRange(start, end, QStringLiteral(" - ")),
                     dates::formatTimeRange(from, to, QStringLiteral(" - ")),
                     offers.selectedOrderTypes().join(QStringLiteral(" / ")), countOf(offers.offerCount()), restaurant,
                     offers.offersPageUrl());
}

QString previewMessage(const std::optional<RealTimeOfferModel> &offer, const RealTimeOfferProvider &offers)
{
    const QString restaurant = AppPref::getShopName().value_or(QStringLiteral("zaza-vova"));
    if (offer)
        return messageOf(offer->discount.value_or(20),
                         dates::formatDateRange(offer->startDateValue(), offer->endDateValue(), QStringLiteral(" - ")),
                         dates::formatTimeRange(offer->startTime, offer->endTime, QStringLiteral(" - ")),
                         orderMethodsOf(offer->offerOrderMethod), offer->available.value_or(offer->total.value_or(0)),
                         restaurant, offers.offersPageUrl());
    // The check comes before the formatter, so an unset value stays an empty string and whatever
    // the formatter gives for a missing date never reaches the preview.
    const QString start = offers.startDate() ? dates::formatDisplayDate(offers.startDate()) : QString();
    const QString end = offers.endDate() ? dates::formatDisplayDate(offers.endDate()) : QString();
    const QString from = offers.startTime() ? dates::formatDisplayTime(offers.startTime()) : QString();
    const QString to = offers.endTime() ? dates::formatDisplayTime(offers.endTime()) : QString();
    return messageOf(offers.discountPercentage().value_or(20),
                     dates::formatDateRange(start, end, QStringLiteral(" - ")),
                     dates::formatTimeRange(from, to, QStringLiteral(" - ")),
                     offers.selectedOrderTypes().join(QStringLiteral(" / ")), countOf(offers.offerCount()), restaurant,
                     offers.offersPageUrl());
}

// Packs the form into the same model a stored offer uses, so that send() can pass either one on.
// Nothing is validated here: unset fields become empty strings or 0.
RealTimeOfferModel offerFromForm(const RealTimeOfferProvider &offers)
{
    RealTimeOfferModel offer;
    // The digits are the ones orderMethodsOf() reads back: both types selected give "1,2", dine in
    // alone gives "2", and none gives an empty string.
    QStringList methods;
    if (offers.isOrderTypeSelected(RealTimeOfferProvider::kTakeAway))
        methods.append(QStringLiteral("1"));
    if (offers.isOrderTypeSelected(RealTimeOfferProvider::kDineIn))
        methods.append(QStringLiteral("2"));
    offer.offerOrderMethod = methods.join(u',');
    // An unset percentage becomes a present 0, so the fallback of 20 in the message builders would
    // not apply to this model.
    offer.discount = offers.discountPercentage().value_or(0);
    offer.startDate = offers.startDate() ? dates::formatDisplayDate(offers.startDate()) : QString();
    offer.endDate = offers.endDate() ? dates::formatDisplayDate(offers.endDate()) : QString();
    // The form's own dates, whatever the shop's date format reads back.
    offer.serverStartDate = dates::formatApiDate(offers.startDate());
    offer.serverEndDate = dates::formatApiDate(offers.endDate());
    offer.startTime = offers.startTime() ? dates::formatDisplayTime(offers.startTime()) : QString();
    offer.endTime = offers.endTime() ? dates::formatDisplayTime(offers.endTime()) : QString();
    offer.days = offers.activeDays().join(u',');
    // A count of "50" gives total 50 and available 50, as nothing has been taken from an offer
    // built here. Text that is not a number gives 0 for both.
    offer.total = countOf(offers.offerCount());
    offer.available = offer.total;
    return offer;
}

// Escapes whatever could break a query: a space becomes %20, "&" becomes %26 and a line break %0A.
// The listed marks stay readable. The result is plain ASCII, so the Latin-1 conversion loses
// nothing, while emoji travel as escaped UTF-8 bytes.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

// Joins a channel's host with a path that the caller has already encoded. The name must match a
// table key exactly; an unknown name leaves the host empty unless the environment supplies one.
QUrl channelUrl(const char *name, const QString &pathAndQuery)
{
    static const std::pair<const char *, const char *> kHosts[] = {
        {"whatsapp_web", "https://web.whatsapp.com"}, {"whatsapp_chat", "https://wa.me"},
        {"gmail", "https://mail.google.com"},         {"instagram", "https://www.instagram.com"},
        {"facebook", "https://www.facebook.com"},     {"linkedin", "https://www.linkedin.com"}};
    QString host;
    // The keys are C strings, so they are compared by content; == would compare only their
    // addresses.
    for (const auto &[key, value] : kHosts)
        if (qstrcmp(key, name) == 0)
            host = QString::fromLatin1(value);
    // The variable name carries the channel in capitals, so "gmail" is looked up with GMAIL in the
    // middle. A variable that is set replaces the table's host, even when its value is empty.
    const QByteArray setting = "TABLORIX_SHARE_" + QByteArray(name).toUpper() + "_URL";
    if (qEnvironmentVariableIsSet(setting.constData()))
        host = qEnvironmentVariable(setting.constData());
    // Each path begins with its own slash, so a host ending in "/" would otherwise produce
    // "//send". The loop removes several trailing slashes as well.
    while (host.endsWith(u'/'))
        host.chop(1);
    // Strict mode does not repair bad characters but yields an invalid URL, which is why callers
    // pass free text through encoded() first.
    return QUrl(host + pathAndQuery, QUrl::StrictMode);
}

}   // namespace sharing

// An empty open function is replaced by openOfferLink, so share() can call m_open without checking
// it. A caller that passes its own function decides where the links go and what counts as opened.
ShareOfferDialog::ShareOfferDialog(RealTimeOfferProvider &offers, std::optional<RealTimeOfferModel> offer,
                                   std::function<bool(const QUrl &)> open, QWidget *parent)
    : QDialog(parent), m_offers(offers), m_offer(std::move(offer)),
      m_open(open ? std::move(open) : std::function<bool(const QUrl &)>(&openOfferLink))
{
    setObjectName(QStringLiteral("ShareOfferDialog"));
    setWindowTitle(S::shareYourOffer());
    setMaximumWidth(632);
    setStyleSheet(QStringLiteral("#ShareOfferDialog{background:white;border-radius:12px;}"));
    // Measured on the parent, since this dialog has no final size yet. Without a parent the wide
    // layout is used.
    const bool narrow = parent && parent->width() < kOfferNarrowBelow;
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(
        offerLabel(S::shareYourOffer(), QStringLiteral("font-weight:600;font-size:%1px;").arg(narrow ? 17 : 20), this),
        1);
    auto *close = new QToolButton(this);
    close->setText(QStringLiteral("\u2715"));
    close->setStyleSheet(QStringLiteral("QToolButton{background:#9E9E9E;color:white;border-radius:12px;"
                                        "min-width:24px;min-height:24px;}"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    column->addLayout(top);
    column->addWidget(offerLabel(S::shareChannels(), QStringLiteral("font-weight:500;"), this));
    // The position in this list is the channel number that share() switches on, from 0 for
    // WhatsApp to 4 for LinkedIn. Reordering or inserting a title means changing the switch too.
    const QStringList titles = {S::whatsApp(), S::mail(), S::instagram(), S::facebook(), S::linkedIn()};
    auto *tiles = new QGridLayout;
    tiles->setSpacing(8);
    for (int i = 0; i < titles.size(); ++i) {
        auto *tile = new QToolButton(this);
        tile->setObjectName(QStringLiteral("channel%1").arg(i));
        tile->setText(titles[i]);
        tile->setFixedHeight(narrow ? 75 : 90);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tile->setStyleSheet(QStringLiteral("QToolButton{border:1px solid rgba(158,158,158,0.3);border-radius:12px;"
                                           "background:white;font-weight:500;}"));
        // The index is captured by value, so each tile keeps its own number after the loop has
        // ended.
        connect(tile, &QToolButton::clicked, this, [this, i] { share(i); });
        // Narrow windows wrap after three tiles: index 4 lands in row 1, column 1. Wide ones keep
        // all five in row 0.
        if (narrow)
            tiles->addWidget(tile, i / 3, i % 3);
        else
            tiles->addWidget(tile, 0, i);
    }
    column->addLayout(tiles);
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("suggestedBox"));
    box->setStyleSheet(QStringLiteral("#suggestedBox{border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *boxColumn = new QVBoxLayout(box);
    auto *boxTop = new QHBoxLayout;
    boxTop->addWidget(offerLabel(S::suggestedMessage(), QStringLiteral("font-weight:500;"), box), 1);
    // The text is built again on each click, so the clipboard gets the provider's current values,
    // while the label below keeps the text from when the dialog was built.
    auto *copy = new RealTimeOfferFilledButton(
        narrow ? S::copy() : S::copyMessage(),
        [this] {
            QApplication::clipboard()->setText(message());
            CustomToast::showCustomToast(S::messageCopiedToClipboard());
        },
        true, QString(), box);
    copy->setObjectName(QStringLiteral("copyMessage"));
    copy->setFixedHeight(30);
    boxTop->addWidget(copy);
    boxColumn->addLayout(boxTop);
    auto *text = offerLabel(message(), QStringLiteral("font-size:%1px;").arg(narrow ? 13 : 15), box);
    text->setObjectName(QStringLiteral("suggestedText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxColumn->addWidget(text);
    column->addWidget(box);
}

// The label, the copy button and share() all take their text from here, which keeps the wording
// the same on every route.
QString ShareOfferDialog::message() const
{
    return sharing::socialMessage(m_offer, m_offers);
}

// Closes the dialog first and then opens the channel, so the toast and the browser do not appear
// behind a modal window.
void ShareOfferDialog::share(int channel)
{
    // Everything needed later is copied into locals before accept(). Closing may schedule this
    // dialog for deletion, and the opener could run events, so the code after accept() must not
    // touch members.
    const QString text = message();
    const std::function<bool(const QUrl &)> open = m_open;
    const QString link = m_offers.offersPageUrl();
    const QString shop = AppPref::getShopName().value_or(QStringLiteral("Restaurant"));
    accept();
    switch (channel) {
    case 0:
        // Three attempts in order: the installed app, the web client, then the chat link. Each one
        // runs only if the opener returned false for the one before, so a success ends the chain.
        if (!open(QUrl(QStringLiteral("whatsapp://send?text=") + sharing::encoded(text))))
            if (!open(sharing::channelUrl("whatsapp_web", QStringLiteral("/send?text=") + sharing::encoded(text))))
                open(sharing::channelUrl("whatsapp_chat", QStringLiteral("/?text=") + sharing::encoded(text)));
        break;
    case 1:
        // Subject and body are encoded separately, so an "&" in the shop name stays in the subject
        // instead of starting a new parameter.
        open(sharing::channelUrl("gmail", QStringLiteral("/mail/?view=cm&fs=1&su=")
                                              + sharing::encoded(QStringLiteral("Special Offer from ") + shop)
                                              + QStringLiteral("&body=") + sharing::encoded(text)));
        break;
    case 2: {
        // This address has no place for a text, so the message goes to the clipboard and the toast
        // tells the user to paste it.
        QApplication::clipboard()->setText(text);
        const QString copied = l10n::tr("real_time_offer_message_copied_paste_in_instagram");
        CustomToast::showCustomToast(copied);
        open(sharing::channelUrl("instagram", QStringLiteral("/direct/new/")));
        break;
    }
    case 3:
        open(sharing::channelUrl("facebook", QStringLiteral("/messages/new/")));
        break;
    // Takes channel 4 and any number without a case. Only the page link is passed on here, not the
    // message text.
    default:
        open(sharing::channelUrl("linkedin", QStringLiteral("/sharing/share-offsite/?url=") + sharing::encoded(link)));
        break;
    }
}

// Builds the customer list on the left and the message preview on the right. Labels, ticks and
// visibility are left unset until the refresh() at the end, which needs every widget to exist
// already.
ShareOfferCustomerDialog::ShareOfferCustomerDialog(RealTimeOfferProvider &offers,
                                                   std::optional<RealTimeOfferModel> offer, bool narrow,
                                                   QWidget *parent)
    : QDialog(parent), m_offers(offers), m_offer(std::move(offer))
{
    setObjectName(QStringLiteral("ShareOfferCustomerDialog"));
    setWindowTitle(S::shareOfferToYourCustomer());
    setStyleSheet(QStringLiteral("#ShareOfferCustomerDialog{background:white;}"));
    resize(750, 600);
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(offerLabel(narrow ? S::shareOffer() : S::shareOfferToYourCustomer(),
                              QStringLiteral("font-weight:bold;font-size:%1px;").arg(narrow ? 17 : 20), this),
                   1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeCustomers"));
    close->setText(QStringLiteral("\u2715"));
    close->setStyleSheet(QStringLiteral("QToolButton{background:#9E9E9E;color:white;border-radius:12px;"
                                        "min-width:24px;min-height:24px;}"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    outer->addLayout(top);
    auto *halves = new QHBoxLayout;
    auto *listPart = new QWidget(this);
    auto *listColumn = new QVBoxLayout(listPart);
    listColumn->setContentsMargins(0, 0, 0, 0);
    auto *headerRow = new QHBoxLayout;
    m_header = offerLabel(QString(), QStringLiteral("font-weight:600;"), listPart);
    headerRow->addWidget(m_header, 1);
    headerRow->addWidget(offerLabel(S::selectAll(), QString(), listPart));
    m_selectAll = new QCheckBox(listPart);
    m_selectAll->setObjectName(QStringLiteral("selectAllCustomers"));
    // Uses clicked, not toggled: refresh() calls setChecked(), which emits toggled but not
    // clicked, so redrawing the box cannot flip the selection again.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_offers.toggleSelectAll(); });
    headerRow->addWidget(m_selectAll);
    listColumn->addLayout(headerRow);
    m_search = new QLineEdit(listPart);
    m_search->setObjectName(QStringLiteral("customerSearch"));
    m_search->setPlaceholderText(S::searchCustomerByNameOrPhone());
    m_search->setClearButtonEnabled(true);
    m_search->setFixedHeight(40);
    // The clear button also arrives here, as a change to empty text, and ends the search instead
    // of searching for nothing.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_offers.clearCustomerSearch();
        else
            m_offers.setCustomerSearchQuery(text);
    });
    listColumn->addWidget(m_search);
    m_loader = commonLoader(listPart);
    listColumn->addWidget(m_loader);
    m_list = new QListWidget(listPart);
    m_list->setObjectName(QStringLiteral("customerList"));
    // The row only names the customer through its key; the tick changes when the provider reports
    // the new selection and refresh() redraws the rows. The key is copied out of the item before
    // the call, as a redraw deletes the items.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_offers.toggleCustomerSelection(item->data(Qt::UserRole).toString()); });
    listColumn->addWidget(m_list, 1);
    m_empty = new QWidget(listPart);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *none = offerLabel(S::noCustomersFound(), QString(), m_empty);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    auto *add = new RealTimeOfferFilledButton(
        l10n::tr("customer_management_add_customer"), [] { chrome::openOnTop<nav::Id::CustomerManagement>(); }, true,
        QString(), m_empty);
    emptyColumn->addWidget(add, 0, Qt::AlignHCenter);
    listColumn->addWidget(m_empty, 1);
    m_send = new RealTimeOfferFilledButton(
        S::sendOffer(), [this] { send(); }, true, QStringLiteral("assets/real_time_offer/share_offer.svg"), listPart);
    m_send->setObjectName(QStringLiteral("sendOffer"));
    listColumn->addWidget(m_send);
    halves->addWidget(listPart, 1);
    auto *preview = new QScrollArea(this);
    preview->setWidgetResizable(true);
    preview->setFrameShape(QFrame::NoFrame);
    auto *previewPage = new QWidget;
    auto *previewColumn = new QVBoxLayout(previewPage);
    previewColumn->addWidget(offerLabel(S::offerPreview(), QStringLiteral("font-weight:bold;"), previewPage));
    // Built once, outside refresh(), so later changes in the provider do not alter the preview of
    // an open dialog.
    auto *message = offerLabel(sharing::previewMessage(m_offer, m_offers), QString(), previewPage);
    message->setObjectName(QStringLiteral("previewMessage"));
    message->setWordWrap(true);
    previewColumn->addWidget(message);
    previewColumn->addStretch(1);
    preview->setWidget(previewPage);
    // The preview is built in narrow mode too but hidden, which leaves the full width to the list.
    preview->setVisible(!narrow);
    halves->addWidget(preview, 1);
    outer->addLayout(halves, 1);
    // With this dialog as the receiver, Qt drops the connection when the dialog is destroyed, so a
    // later change cannot reach a deleted object.
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &ShareOfferCustomerDialog::refresh);
    refresh();
}

// Redraws the whole list part from the provider. It runs on every changed signal, so it must stay
// free of calls that change the provider, or it would trigger itself.
void ShareOfferCustomerDialog::refresh()
{
    m_header->setText(S::selectCustomer() + QStringLiteral(" (") + QString::number(m_offers.selectedCustomerCount())
                      + u')');
    // Compares against the full customer list, not the filtered one, so selecting just the rows a
    // search shows does not by itself tick the box.
    m_selectAll->setChecked(m_offers.isAllSelected(m_offers.customers()));
    const QList<CustomerDetailsModel> shown = m_offers.filteredCustomers();
    const bool loading = m_offers.isCustomersLoading();
    // Exactly one of the three is visible: the loader while loading, then the list if it has rows,
    // or the empty notice if it has none.
    m_loader->setVisible(loading);
    m_list->setVisible(!loading && !shown.isEmpty());
    m_empty->setVisible(!loading && shown.isEmpty());
    // Clearing deletes the items, so no pointer to a row may be kept across a refresh.
    m_list->clear();
    for (const CustomerDetailsModel &customer : shown) {
        auto *item = new QListWidgetItem(customer.name + QStringLiteral("   ") + customer.phone, m_list);
        // The click handler reads this key back, so the role must be the same in both places.
        item->setData(Qt::UserRole, customer.key());
        // Leaves out the selectable flag, so the tick alone marks a chosen customer and no row
        // highlight competes with it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(m_offers.isCustomerSelected(customer.key()) ? Qt::Checked : Qt::Unchecked);
    }
    m_send->setText(m_offers.isSending() ? S::sending() : S::sendOffer());
}

// Starts the sending and leaves the dialog open, so the button text can follow the progress.
void ShareOfferCustomerDialog::send()
{
    // The button stays clickable while it shows the sending text, so this check is what stops a
    // second press from starting another round.
    if (m_offers.isSending())
        return;
    if (m_offers.selectedCustomerCount() == 0) {
        CustomToast::showFailedCustomToast(S::pleaseSelectAtLeastOneCustomer());
        return;
    }
    const RealTimeOfferModel offer = m_offer ? *m_offer : sharing::offerFromForm(m_offers);
    // Does not block until the task ends. The callback is empty because visible progress comes
    // through the changed signal and refresh().
    QCoro::connect(m_offers.sendOfferToSelectedCustomers(offer), this, [] {});
}

// The dialog must live on the heap: open() returns at once, and a local object would be destroyed
// while still on screen. The empty braces select the default link opener.
void openShareDialog(QWidget *parent, const std::optional<RealTimeOfferModel> &offer)
{
    auto *dialog = new ShareOfferDialog(offerProvider(), offer, {}, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The page form also switches the dialog to its narrow layout. Its resize has to follow the
// constructor, which sets 750 by 600; without a parent that size remains.
void openShareCustomers(QWidget *parent, const std::optional<RealTimeOfferModel> &offer, bool asPage)
{
    auto *dialog = new ShareOfferCustomerDialog(offerProvider(), offer, asPage, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (asPage && parent)
        dialog->resize(parent->size());
    dialog->open();
}

}   // namespace realtimeoffer
