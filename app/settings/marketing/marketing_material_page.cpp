/*
 * Shows the marketing posters as a grid of cards and drives their download, one by one or all as
 * one ZIP. The provider holds the list and the download state; its changed signal runs refresh,
 * which picks the loader, the empty note or the grid and rebuilds the cards once a load ends. A
 * card's click passes through the page to a coroutine that asks first, checks the provider again
 * after the wait and then starts the work. Those coroutines hold the page by QPointer, since it
 * may be closed meanwhile. Cards get their size from relayout.
 */
#include "settings/marketing/marketing_material_page.h"

#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "localization/app_localizations.h"
#include "settings/marketing/marketing_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace settings {

namespace {

// Space between neighbouring cards; the grid layout and the width sum in relayout both use it, so
// the two stay in step.
constexpr int kGap = 16;
// Card width divided by card height: a card 180 wide becomes 200 high.
constexpr double kWidthToHeight = 0.9;

QPixmap icon(const QWidget *widget, QStyle::StandardPixmap which, QRgb colour, int size)
{
    return dialogparts::tintedIcon(widget->style(), which, theme::color(colour), size);
}

// A download mark: an arrow down onto a tray, in `colour`, on a round
// `disc` when one is given.
QPixmap downloadIcon(const QWidget *widget, QRgb colour, int size, std::optional<QRgb> disc = std::nullopt)
{
    // The pixmap holds size times ratio real pixels, while the painter works in logical units once
    // the ratio is set, so the coordinates below hold at each screen density.
    const qreal ratio = widget->devicePixelRatioF();
    QPixmap picture(QSize(size, size) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    double s = size;
    if (disc) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(*disc));
        painter.drawEllipse(QRectF(0, 0, s, s));
        // On a disc the arrow shrinks to 60 percent and moves in by 20 percent, which centres it:
        // a 48 icon gets a 28.8 arrow between 9.6 and 38.4.
        painter.translate(s * 0.2, s * 0.2);
        s *= 0.6;
    }
    // The stroke is a ninth of the arrow's size but at least 1.5 wide: 2 for a plain 18 icon, and
    // 1.8 for a 16 one.
    painter.setPen(QPen(theme::color(colour), std::max(1.5, s / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(s / 2, s * 0.12), QPointF(s / 2, s * 0.64));
    painter.drawPolyline(QPolygonF{QPointF(s * 0.28, s * 0.42), QPointF(s / 2, s * 0.64), QPointF(s * 0.72, s * 0.42)});
    painter.drawPolyline(QPolygonF{QPointF(s * 0.14, s * 0.68), QPointF(s * 0.14, s * 0.88),
                                   QPointF(s * 0.86, s * 0.88), QPointF(s * 0.86, s * 0.68)});
    return picture;
}

// The two questions before a download: a round download mark, a title, a
// text and two answers.
struct Question {
    // The title and both answers are translation keys that ask looks up; `text` arrives already
    // translated, so that a caller can add to it.
    const char *title;
    QString text;
    const char *cancel;
    const char *confirm;
};

// Builds the modal dialog and suspends until it is answered. Only Accepted gives true, so closing
// the dialog in another way counts as a no. The question is taken by value and so lives in the
// coroutine's frame across the wait.
QCoro::Task<bool> ask(QWidget *context, Question question)
{
    QWidget *host = context ? context->window() : nullptr;
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QStringLiteral("posterDownloadQuestion"));
    dialog->setModal(true);
    const bool phone = Responsive::isMobile(context);
    dialog->setMaximumWidth(phone ? 320 : 400);
    // Leaves 20 pixels of a narrow window free: in a phone window 310 wide the minimum is 290
    // instead of 300.
    dialog->setMinimumWidth(std::min(phone ? 300 : 380, host ? host->width() - 20 : 380));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *picture = new QLabel(dialog);
    picture->setPixmap(downloadIcon(dialog, theme::kWhite, 48, theme::kBrandTeal));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr(question.title), dialog);
    title->setProperty("role", QStringLiteral("dialogTitleBold"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new QLabel(question.text, dialog);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    const dialogparts::AnswerButtons answers =
        dialogparts::addAnswerButtons(dialog, column, l10n::tr(question.cancel), l10n::tr(question.confirm),
                                      QStringLiteral("posterDownloadConfirm"), "filledAction");
    answers.accept->setIcon(downloadIcon(dialog, theme::kWhite, 16));
    auto running = runDialog(dialog);
    const int result = co_await std::move(running);
    co_return result == QDialog::Accepted;
}

// Shown while one poster downloads; only the end of the download closes it.
class DownloadingDialog : public QDialog {
public:
    explicit DownloadingDialog(QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("posterDownloading"));
        setModal(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(commonLoader(this));
        auto *text = new QLabel(l10n::tr("setting_downloading_marketing_material"), this);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        setMinimumSize(300, 200);
    }

    void finish()
    {
        // Set before the dialog closes, so that from here on reject is let through again.
        m_finished = true;
        accept();
    }

    // Escape and the window's close button both end in reject; while the download runs it does
    // nothing, and the dialog stays open.
    void reject() override
    {
        if (m_finished)
            QDialog::reject();
    }

private:
    bool m_finished = false;
};

// Runs on the holder, which outlives the page: the download goes on, and
// tells its outcome, when the page is left.
QCoro::Task<> downloadPoster(QPointer<QWidget> page, MarketingProvider *provider, QString image, QString title)
{
    auto asking = showDownloadConfirmationDialog(page);
    const bool confirmed = co_await std::move(asking);
    // The provider is asked again because another download may have started while the question was
    // open.
    if (!confirmed || provider->isDownloading())
        co_return;
    // The page may be gone after the wait; the dialog then has no parent and stands as a window of
    // its own.
    QPointer<DownloadingDialog> dialog = new DownloadingDialog(page ? page->window() : nullptr);
    // Unlike exec, open returns at once, so the coroutine goes on to start the download behind the
    // dialog.
    dialog->open();
    auto downloading = provider->downloadImage(std::move(image), std::move(title));
    co_await std::move(downloading);
    // The dialog is a child of the page's window and is destroyed with it, in which case the
    // QPointer is null here.
    if (dialog) {
        dialog->finish();
        // Accepting only hides the dialog; this frees it once control is back in the event loop.
        dialog->deleteLater();
    }
}

QCoro::Task<> downloadArchive(QPointer<QWidget> page, MarketingProvider *provider, QStringList images)
{
    auto asking = showDownloadAllConfirmationDialog(page);
    const bool confirmed = co_await std::move(asking);
    // Only from the page that asked, and only once.
    if (!confirmed || !page || !page->isVisible() || provider->isDownloading())
        co_return;
    // No dialog is opened for the archive; the page shows the progress through the text of its
    // download-all button, set in refresh.
    auto downloading = provider->downloadAllImagesAsZip(std::move(images));
    co_await std::move(downloading);
}

// Breaks `text` by hand into at most `lines` lines of `width` pixels and puts the ellipsis on the
// last one. The label's own font does the measuring, so the result fits that label only.
QString elidedLines(const QLabel *label, const QString &text, int width, int lines)
{
    const QFontMetrics metrics = label->fontMetrics();
    // Line breaks and runs of blanks become single spaces, which leaves the space as the one place
    // to break at.
    QString rest = text.simplified();
    QStringList shown;
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        if (line == lines - 1) {
            shown.append(metrics.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        // As many words as fit the line.
        int cut = rest.size();
        // Drops whole words from the end until the rest fits. With room for 11 letters of equal
        // width, "Summer sale poster" is cut from 18 to 11, giving "Summer sale" and leaving
        // "poster". The search starts at cut - 1, so the space just cut at is not found again. A
        // word too long for the line has no space left and is shortened letter by letter.
        while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
            const int space = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
            cut = space > 0 ? space : cut - 1;
        }
        // Takes at least one letter even if none fits the width, so no line comes out empty.
        if (cut <= 0)
            cut = 1;
        shown.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return shown.join(QLatin1Char('\n'));
}

}   // namespace

QCoro::Task<bool> showDownloadConfirmationDialog(QWidget *context)
{
    return ask(context,
               {"setting_download_document",
                l10n::tr("setting_are_you_sure_you_want_to_download_this_marketing_materials") + QLatin1Char('?'),
                "setting_cancel", "setting_download"});
}

QCoro::Task<bool> showDownloadAllConfirmationDialog(QWidget *context)
{
    return ask(context, {"setting_download_all_materials", l10n::tr("setting_download_all_materials_description"),
                         "cancel", "setting_download_all"});
}

// Lays out the card from top to bottom: button, picture, title, description. Both text labels stay
// empty until setCardSize, since shortening needs the width. An empty `imageUrl` marks a poster
// without a picture.
MarketingCardWidget::MarketingCardWidget(const MarketingMaterial &material, const QUrl &imageUrl,
                                         NetworkImageCache *cache, std::function<void()> onDownload, QWidget *parent)
    : QFrame(parent), m_titleText(material.title), m_descriptionText(material.description),
      m_hasImage(!imageUrl.isEmpty()), m_onDownload(std::move(onDownload))
{
    setObjectName(QStringLiteral("marketingCard"));
    setProperty("role", QStringLiteral("settingInlineCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    m_download = new QToolButton(this);
    m_download->setObjectName(QStringLiteral("posterDownload"));
    m_download->setIcon(downloadIcon(this, theme::kWhite, 18));
    m_download->setToolTip(l10n::tr("setting_download"));
    AppStyle::setLook(m_download, "variant", QStringLiteral("roundAction"));
    column->addWidget(m_download, 0, Qt::AlignLeft);
    connect(m_download, &QToolButton::clicked, this, [this] {
        // A poster without a picture has nothing to download.
        if (m_hasImage && m_onDownload)
            m_onDownload();
    });
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("posterPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(40, 40);
    // Keeps the pixmap's size hint out of the layout. Otherwise a fitted picture would claim space
    // itself, and each new fit could change the size it was fitted to.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setAutoFillBackground(true);
    // The picture is fitted again whenever its space changes size.
    m_picture->installEventFilter(this);
    column->addWidget(m_picture, 1);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("posterTitle"));
    m_title->setProperty("role", QStringLiteral("strong"));
    column->addWidget(m_title);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("posterDescription"));
    column->addWidget(m_description);
    if (m_hasImage && cache) {
        // A null image means that loading failed; showPicture then puts the file icon in place of
        // the spinner.
        cache->load(imageUrl, this, [this](const QImage &image) {
            m_image = image;
            m_failed = image.isNull();
            showPicture();
        });
    } else {
        m_failed = true;
    }
    showPicture();
}

bool MarketingCardWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Without an image there is nothing to fit, as the spinner and the icon are centred by
    // themselves. The event is passed on in either case.
    if (watched == m_picture && event->type() == QEvent::Resize && !m_image.isNull())
        showPicture();
    return QFrame::eventFilter(watched, event);
}

void MarketingCardWidget::setDownloading(bool downloading)
{
    // A card without a picture stays disabled even when no download is running.
    m_download->setEnabled(!downloading && m_hasImage);
}

void MarketingCardWidget::setCardSize(const QSize &size)
{
    setFixedSize(size);
    // Takes off the left and right margins of 10 set in the constructor.
    const int width = size.width() - 20;
    // Shortened from the stored full text, not from what the label shows, so a card that grows
    // wider gets its words back.
    m_title->setText(m_title->fontMetrics().elidedText(m_titleText, Qt::ElideRight, width));
    m_description->setText(elidedLines(m_description, m_descriptionText, width, 2));
    showPicture();
}

// Brings the picture label in line with m_image and m_failed: the image if there is one, the file
// icon after a failure, and the spinner while neither is known. It can be called repeatedly, since
// each branch first looks at what is already there.
void MarketingCardWidget::showPicture()
{
    QPalette grey = m_picture->palette();
    grey.setColor(QPalette::Window, m_image.isNull() ? theme::color(theme::kGrey300) : theme::color(theme::kWhite));
    m_picture->setPalette(grey);
    QWidget *spinner = m_picture->findChild<ProgressSpinner *>();
    if (!m_image.isNull()) {
        delete spinner;
        const QSize box = m_picture->size();
        // Scales from the kept original, so repeated resizing does not blur it. The target is in
        // real pixels: at a ratio of 1.5 a box of 200 by 200 fits the image into 300 by 300, and
        // the ratio set below shows it within 200 again.
        QPixmap fitted = QPixmap::fromImage(
            m_image.scaled(box * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        fitted.setDevicePixelRatio(devicePixelRatioF());
        m_picture->setPixmap(fitted);
        return;
    }
    if (m_failed) {
        delete spinner;
        m_picture->setPixmap(icon(this, QStyle::SP_FileIcon, theme::kGrey500, 40));
        return;
    }
    // The spinner and its layout are made once; later calls find the spinner and leave it running.
    if (!spinner) {
        auto *holder = new QVBoxLayout(m_picture);
        holder->addWidget(new ProgressSpinner(32, theme::color(theme::kBrandTeal), m_picture), 0, Qt::AlignCenter);
    }
}

MarketingMaterialPage::~MarketingMaterialPage() = default;

MarketingMaterialPage::MarketingMaterialPage(MarketingProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("MarketingMaterialPage"));
    AppStyle::paintWhite(this);
    // A registered cache is used when there is one; otherwise the page owns one through
    // m_ownCache. m_cache points to either and must not be deleted.
    m_cache = getIt().find<NetworkImageCache>();
    if (!m_cache) {
        m_ownCache = std::make_unique<NetworkImageCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                         + QStringLiteral("/marketing_posters"));
        m_cache = m_ownCache.get();
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = std::make_unique<SettingsAppBars>(l10n::tr("setting_marketing_material"), column, this);
    m_stack = new QStackedLayout;
    column->addLayout(m_stack, 1);

    m_loader = commonLoader(this);
    m_stack->addWidget(m_loader);
    m_empty = new QLabel(l10n::tr("setting_no_marketing_materials_found"), this);
    m_empty->setObjectName(QStringLiteral("posterEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_empty);

    m_content = new QWidget(this);
    auto *contentColumn = new QVBoxLayout(m_content);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_downloadAll = new QPushButton(m_content);
    m_downloadAll->setObjectName(QStringLiteral("posterDownloadAll"));
    m_downloadAll->setIcon(downloadIcon(this, theme::kWhite, 18));
    AppStyle::setLook(m_downloadAll, "variant", QStringLiteral("filledAction"));
    top->addWidget(m_downloadAll);
    contentColumn->addLayout(top);
    auto *scroll = new QScrollArea(m_content);
    scroll->setObjectName(QStringLiteral("posterScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_grid = new QWidget(scroll);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setSpacing(kGap);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(m_grid);
    contentColumn->addWidget(scroll, 1);
    m_stack->addWidget(m_content);
    connect(m_downloadAll, &QPushButton::clicked, this, &MarketingMaterialPage::downloadAll);

    // Download progress and new lists arrive by the same signal, so refresh has to tell them apart
    // itself.
    connect(&provider, &MarketingProvider::changed, this, &MarketingMaterialPage::refresh);
    // Shows posters the provider may already hold. It ends in relayout, which uses m_bars,
    // m_content and the grid, so these have to exist by now.
    rebuildCards();
    refresh();
}

void MarketingMaterialPage::downloadOne(int index)
{
    const QList<MarketingMaterial> &materials = m_provider.marketingMaterials();
    // The index was fixed when the cards were built, so it is checked against the list as it is
    // now.
    if (index < 0 || index >= materials.size() || !materials.at(index).hasImage() || m_provider.isDownloading())
        return;
    // The image name and title are copied into the coroutine, so a list replaced during the
    // question does not change what is downloaded.
    auto downloading = downloadPoster(this, &m_provider, materials.at(index).materialImage, materials.at(index).title);
    // The coroutine runs on after its task object is dropped; nobody waits for the result here.
    Q_UNUSED(downloading);
}

void MarketingMaterialPage::downloadAll()
{
    if (m_provider.isDownloading())
        return;
    // This snapshot is what gets archived, even if the list changes while the question is open.
    const QStringList images = m_provider.downloadableImages();
    if (images.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("setting_no_images_available_to_download"));
        return;
    }
    auto downloading = downloadArchive(this, &m_provider, images);
    Q_UNUSED(downloading);
}

void MarketingMaterialPage::refresh()
{
    if (m_provider.isMarketingLoading())
        m_stack->setCurrentWidget(m_loader);
    else if (m_provider.marketingMaterials().isEmpty())
        m_stack->setCurrentWidget(m_empty);
    else
        m_stack->setCurrentWidget(m_content);
    // A new list comes only with the end of a load.
    const bool loading = m_provider.isMarketingLoading();
    // Rebuilding only when a load has just ended keeps the cards, and the pictures they have
    // loaded, through the signals of a download.
    if (m_wasLoading && !loading)
        rebuildCards();
    m_wasLoading = loading;
    m_downloadAll->setText(l10n::tr(m_provider.isDownloadingAll() ? "setting_downloading" : "setting_download_all"));
    m_downloadAll->setEnabled(!m_provider.isDownloading());
    for (MarketingCardWidget *card : std::as_const(m_cards))
        card->setDownloading(m_provider.isDownloading());
}

void MarketingMaterialPage::rebuildCards()
{
    // Deleting a card also takes it out of the grid layout, so no empty cells of the old list
    // remain.
    qDeleteAll(m_cards);
    m_cards.clear();
    const QList<MarketingMaterial> &materials = m_provider.marketingMaterials();
    for (int index = 0; index < materials.size(); ++index) {
        auto *card = new MarketingCardWidget(
            materials.at(index), m_provider.imageUrlFor(materials.at(index)), m_cache,
            [this, index] { downloadOne(index); }, m_grid);
        // A new card has to take over the state of a download already running, since its button
        // starts out enabled.
        card->setDownloading(m_provider.isDownloading());
        m_cards.append(card);
    }
    // Zero equals no real column count, so relayout places the new cards even if the page's width
    // is unchanged.
    m_columns = 0;
    relayout();
}

// The cards follow the page's own width.
void MarketingMaterialPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MarketingMaterialPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page can be shown again after being hidden; the list is fetched for the first showing
    // only.
    if (m_started)
        return;
    m_started = true;
    // Queued so that the page is shown before the fetch begins. The provider is the context
    // object, so the call is dropped if the provider is destroyed first, and the lambda does not
    // touch the page.
    QTimer::singleShot(0, &m_provider, [provider = &m_provider] {
        auto fetching = provider->fetchMarketingMaterials();
        Q_UNUSED(fetching);
    });
}

// Derives the app bar, margins, grid places and card sizes from the present width. It runs on each
// resize and after each rebuild.
void MarketingMaterialPage::relayout()
{
    const bool phone = Responsive::isMobile(this);
    m_bars->showFor(phone);
    const int columns = phone ? 1 : 4;
    const int inset = phone ? 10 : 20;
    m_content->layout()->setContentsMargins(inset, inset, inset, inset);
    if (columns != m_columns) {
        m_columns = columns;
        // Fills the grid row by row: with four columns, index 5 lands in row 1, column 1. A card
        // that already has a cell is taken out of it by Qt when added again.
        for (int index = 0; index < m_cards.size(); ++index)
            m_gridLayout->addWidget(m_cards.at(index), index / columns, index % columns);
    }
    // A four-column page 1000 wide leaves 1000 - 40 - 20 = 940; less three gaps of 16 that is 892,
    // so each card is 223 wide and 247 high. The floor of 120 keeps the card width positive on a
    // very narrow page, at 18 for four columns.
    const int available = std::max(120, width() - 2 * inset - 20);
    const int cardWidth = (available - (columns - 1) * kGap) / columns;
    const QSize size(cardWidth, int(cardWidth / kWidthToHeight));
    for (MarketingCardWidget *card : std::as_const(m_cards))
        card->setCardSize(size);
}

}   // namespace settings
