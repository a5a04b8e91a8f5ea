/*
 * Connects a small form, a live card preview and two export buttons through the provider. Chips
 * and text fields write their values to the provider, and its `changed` signal brings refresh(),
 * which marks the selected chip and passes new content to the preview. Download and share both
 * start from capturePromoCard(), which renders the preview's current content to PNG bytes, and
 * then write those bytes to a file. The folders, the clock and the share function come from
 * Options, with defaults filled in before anything uses them.
 */
#include "admin_module/restaurant_refer/view/screen/promo_card_screen.h"

#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/view/widget/promo_card_painter.h"
#include "admin_module/restaurant_refer/view/widget/restaurant_refer_controls.h"
#include "core/platform/method_channel.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStyle>
#include <QVariantMap>

namespace restaurantrefer {

namespace {

// The constructor makes one chip per entry in this order, and refresh() matches m_chips[i] to
// kStyles[i] by index, so the order of the two must stay the same.
constexpr PromoCardStyle kStyles[] = {PromoCardStyle::teal, PromoCardStyle::deep, PromoCardStyle::dark};

// Written whole or not at all.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // QSaveFile writes to a temporary file and puts it under the real name only in commit().
    // Returning before that discards the temporary file and leaves any earlier file at `path` as
    // it was. A short write counts as a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The host's share sheet; it answers at once, the sheet stays open.
QCoro::Task<bool> shareWithHost(QString path, QString text)
{
    // `path` and `text` are taken by value, so they live in the coroutine and do not depend on the
    // caller's strings while it is suspended.
    const platform::MethodChannel sharer(QStringLiteral("pos/share"));
    const QVariantMap anchor{{QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), 100},
                             {QStringLiteral("height"), 100}};
    auto sharing =
        sharer.invokeMethod(QStringLiteral("shareFiles"), QVariantMap{{QStringLiteral("files"), QStringList{path}},
                                                                      {QStringLiteral("text"), text},
                                                                      {QStringLiteral("anchor"), anchor}});
    const engine::MethodResult result = co_await std::move(sharing);
    // The reason for a failure goes to the log only; the caller learns just true or false and
    // shows the toast.
    if (!result.isSuccess())
        qWarning().noquote() << "sharing the promo card failed:" << result.errorMessage();
    co_return result.isSuccess();
}

}   // namespace

PromoCardScreen::PromoCardScreen(RestaurantReferProvider &provider, Options options, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_options(std::move(options))
{
    // An empty folder or an unset function means "use the default". Both functions must be set
    // from here on, because calling an empty std::function throws.
    if (m_options.documentsFolder.isEmpty())
        m_options.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_options.temporaryFolder.isEmpty())
        m_options.temporaryFolder = QDir::tempPath();
    if (!m_options.nowMs)
        m_options.nowMs = [] { return appclock::nowUtc().toMSecsSinceEpoch(); };
    if (!m_options.share)
        m_options.share = shareWithHost;

    setObjectName(QStringLiteral("promoCardPage"));
    auto *page = scrollingPage(this);
    m_page = page;
    QWidget *content = page->parentWidget();
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(24);

    auto *form = new QWidget(content);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_your_promo_card"), "heading", form));
    column->addSpacing(6);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_promo_card_description"), "body", form));
    column->addSpacing(18);
    column->addWidget(referLabel(l10n::tr("restaurant_refer_style"), "strong", form));
    column->addSpacing(8);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    for (const PromoCardStyle style : kStyles) {
        auto *chip = new QPushButton(l10n::tr(promoStyleLabelKey(style)), form);
        setReferLook(chip, "styleChip");
        chip->setObjectName(QStringLiteral("styleChip"));
        chip->setCursor(Qt::PointingHandCursor);
        // `style` is captured by value because the loop variable is gone by the time of the click.
        // The chip does not mark itself; its look follows from the provider in refresh().
        connect(chip, &QPushButton::clicked, this, [this, style] { m_provider.setPromoStyle(style); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addSpacing(18);
    m_name = new RestaurantReferTextField(l10n::tr("restaurant_refer_your_restaurant_name_on_card"),
                                          l10n::tr("restaurant_refer_sample_restaurant_name"), {}, form);
    m_name->setObjectName(QStringLiteral("promoNameField"));
    column->addWidget(m_name);
    column->addSpacing(16);
    m_headline = new RestaurantReferTextField(l10n::tr("restaurant_refer_headline"),
                                              l10n::tr("restaurant_refer_run_restaurant_on_own_brand"), {}, form);
    m_headline->setObjectName(QStringLiteral("promoHeadlineField"));
    column->addWidget(m_headline);
    column->addSpacing(16);
    column->addWidget(restaurantReferWarningNote(l10n::tr("restaurant_refer_hand_this_to_owners_warning"), form));
    column->addSpacing(20);
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(14);
    auto *download = restaurantReferPrimaryButton(l10n::tr("restaurant_refer_download_image"), form);
    download->setObjectName(QStringLiteral("promoDownload"));
    auto *share = restaurantReferOutlinedButton(l10n::tr("restaurant_refer_share_image"), form);
    share->setObjectName(QStringLiteral("promoShare"));
    m_buttons->addWidget(download);
    m_buttons->addWidget(share);
    // This stretch is an item without a widget, which arrange() has to skip when it goes through
    // the buttons.
    m_buttons->addStretch(1);
    column->addLayout(m_buttons);
    column->addStretch(1);

    m_preview = new RestaurantReferPromoCardPreview(content);
    // The form and the preview share the width 11 to 10 where their size limits allow it: 1074px
    // less the 24px gap gives 550 and 500.
    m_columns->addWidget(form, 11, Qt::AlignTop);
    m_columns->addWidget(m_preview, 10, Qt::AlignTop);
    page->addLayout(m_columns);
    page->addStretch(1);

    connect(m_name, &RestaurantReferTextField::textEdited, this,
            [this](const QString &text) { m_provider.setPromoRestaurantName(text); });
    connect(m_headline, &RestaurantReferTextField::textEdited, this,
            [this](const QString &text) { m_provider.setPromoHeadline(text); });
    connect(download, &QPushButton::clicked, this, &PromoCardScreen::downloadImage);
    // The slot cannot await the task, so QCoro::connect takes it with `this` as context. The
    // resulting path is not needed here, hence the empty callback.
    connect(share, &QPushButton::clicked, this, [this] { QCoro::connect(shareImage(), this, [](const QString &) {}); });
    connect(&m_provider, &RestaurantReferProvider::changed, this, &PromoCardScreen::refresh);
    // Loads the fields once. refresh() never writes to them, so a provider change cannot disturb
    // text being typed; whoever needs the fields reloaded must call opened() again. Both calls
    // need the fields, chips and preview built above.
    opened();
    refresh();
    Responsive::followWindow(this, [this] { arrange(); });
}

void PromoCardScreen::opened()
{
    m_name->input()->setText(m_provider.promoRestaurantName());
    // The stored headline has priority. When it is empty the field shows promoHeadline(), the same
    // text refresh() puts on the card.
    m_headline->input()->setText(m_provider.storedPromoHeadline().isEmpty() ? m_provider.promoHeadline()
                                                                            : m_provider.storedPromoHeadline());
}

void PromoCardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void PromoCardScreen::arrange()
{
    const bool narrow = Responsive::isMobile(this);
    const int margin = narrow ? 14 : 20;
    m_page->setContentsMargins(margin, margin, margin, margin);
    m_columns->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_buttons->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_buttons->setSpacing(narrow ? 12 : 14);
    // In a column the buttons expand to the full width; in a row Maximum keeps them no wider than
    // their size hint. Items without a widget are passed over.
    for (int i = 0; i < m_buttons->count(); ++i)
        if (QWidget *button = m_buttons->itemAt(i)->widget())
            button->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void PromoCardScreen::refresh()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool selected = kStyles[i] == m_provider.promoStyle();
        // Changing a dynamic property does not restyle a widget by itself, so the unpolish and
        // polish pair makes the style sheet rules apply again. Chips whose state is unchanged skip
        // that work. A property that was never set reads as false.
        if (m_chips[i]->property("selected").toBool() != selected) {
            m_chips[i]->setProperty("selected", selected);
            m_chips[i]->style()->unpolish(m_chips[i]);
            m_chips[i]->style()->polish(m_chips[i]);
        }
    }
    const PromoCardContent content{m_provider.promoStyle(), m_provider.promoRestaurantName(),
                                   m_provider.promoHeadline(), m_provider.referralLink()};
    const PromoCardContent &shown = m_preview->content();
    // The preview gets new content only if one of the four values differs, so a `changed` signal
    // about something else does not touch it. A field added to PromoCardContent must be compared
    // here too, or its changes will not show.
    if (shown.style != content.style || shown.restaurantName != content.restaurantName
        || shown.headline != content.headline || shown.referralLink != content.referralLink)
        m_preview->setContent(content);
}

std::optional<QByteArray> PromoCardScreen::capturePromoCard()
{
    // A preview with no width yet falls back to its size hint. At scale 3.0 a preview 400 wide
    // gives a picture 1200 pixels wide.
    const qreal width = m_preview->width() > 0 ? m_preview->width() : m_preview->sizeHint().width();
    const QByteArray png = renderPromoCardPng(m_preview->content(), width, 3.0);
    // The toast is shown here, so both callers just return an empty path without reporting again.
    if (png.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_could_not_capture_promo_card"));
        return std::nullopt;
    }
    return png;
}

QString PromoCardScreen::downloadImage()
{
    const std::optional<QByteArray> png = capturePromoCard();
    if (!png)
        return {};
    // The milliseconds keep earlier downloads from being overwritten: a clock value of 5000 gives
    // promo_card_5000.png.
    const QString path = m_options.documentsFolder + QStringLiteral("/promo_card_") + QString::number(m_options.nowMs())
                         + QStringLiteral(".png");
    QString error;
    // mkpath() also succeeds when the folder already exists. If it fails, the write is not tried.
    if (!QDir().mkpath(m_options.documentsFolder) || !writeFile(path, *png, &error)) {
        qWarning().noquote() << "saving the promo card failed:" << error;
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_could_not_save_image"));
        return {};
    }
    CustomToast::showCustomToast(l10n::tr("restaurant_refer_image_saved_to") + QLatin1Char(' ') + path);
    return path;
}

QCoro::Task<QString> PromoCardScreen::shareImage()
{
    const std::optional<QByteArray> png = capturePromoCard();
    if (!png)
        co_return QString();
    // A fixed name, unlike in downloadImage(): each share replaces the previous picture, so they
    // do not pile up in the temporary folder.
    const QString path = m_options.temporaryFolder + QStringLiteral("/promo_card.png");
    QString error;
    // `shared` first holds the result of the write and then that of the share function, so one
    // branch below handles both failures with the same toast.
    bool shared = writeFile(path, *png, &error);
    if (shared) {
        auto sharing = m_options.share(path, l10n::tr("restaurant_refer_check_out_promo_card"));
        shared = co_await std::move(sharing);
    } else {
        qWarning().noquote() << "writing the promo card for sharing failed:" << error;
    }
    if (!shared) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_refer_could_not_share_image"));
        co_return QString();
    }
    co_return path;
}

}   // namespace restaurantrefer
