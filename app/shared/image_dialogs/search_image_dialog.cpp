/*
 * Runs a stock picture search and turns a tapped result into a saved, edited file. The running
 * search, the result addresses and the download flag live in the provider; its changed signal
 * calls refresh(), which brings the button, the veil and the grid in line with them. New addresses
 * rebuild the grid, and each tile then loads its own preview independently. A tap downloads the
 * full picture, passes it to the editor and, if that yields a path, stores it in the provider and
 * accepts.
 */
#include "shared/image_dialogs/search_image_dialog.h"

#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/image_picker_service.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/icons.h"
#include "shared/image_dialogs/image_editor_dialog.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ImageTile::ImageTile(QString address, QWidget *parent) : QWidget(parent), m_address(std::move(address))
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(116, 116);
}

void ImageTile::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

// Paints the grey box first, so a tile whose picture is still loading, failed to load or could not
// be decoded shows as a plain rounded square. The 6 pixel inset on each side gives the spacing
// between tiles, as the grid itself has none: 116 pixels leave a box of 104.
void ImageTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(6, 6, -6, -6);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(box, theme::color(theme::kGrey100));
    if (m_picture.isNull())
        return;
    // Fill the tile and cut the rest, around the centre.
    const QSizeF scaled = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // The target may reach beyond the box, and the clip path cuts it off. A 300 x 200 picture
    // scales to 156 x 104, so 26 pixels are lost on the left and on the right.
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

// Counts as a tap just when the left button is released inside the tile, so dragging off it before
// letting go cancels.
void ImageTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped(m_address);
    QWidget::mouseReleaseEvent(event);
}

SearchImageDialog::SearchImageDialog(AppImageProvider &provider, ImagePickerService &service, AppImageConfig config,
                                     QWidget *parent)
    : QDialog(parent), m_provider(provider), m_service(service), m_config(config)
{
    setWindowTitle(l10n::tr("managemenu_search_images"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("managemenu_search_images"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    titleRow->addWidget(title, 1);
    m_close = dialogparts::circleCloseButton(this);
    m_close->setProperty("variant", "closeFilled");
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(m_close);
    layout->addLayout(titleRow);

    auto *content = new QWidget(this);
    content->setFixedWidth(400);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(12);
    m_field = new QLineEdit(content);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(l10n::tr("managemenu_search_images"));
    m_field->addAction(searchIcon(theme::color(theme::kGrey500)), QLineEdit::LeadingPosition);
    contentLayout->addWidget(m_field);

    m_searchButton = new QPushButton(l10n::tr("managemenu_search_images"), content);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setProperty("variant", "primary");
    // Push buttons in a dialog are auto-default, and Enter in the text field would otherwise press
    // this one.
    m_searchButton->setAutoDefault(false);
    m_searchButton->setMinimumHeight(44);
    // The layout places the spinner over the button's own face; refresh() blanks the text while
    // the spinner shows, so the two do not overlap.
    auto *buttonLayout = new QHBoxLayout(m_searchButton);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_searchSpinner = new ProgressSpinner(18, Qt::white, m_searchButton);
    buttonLayout->addWidget(m_searchSpinner, 0, Qt::AlignCenter);
    m_searchSpinner->hide();
    connect(m_searchButton, &QPushButton::clicked, this, [this] { search(); });
    contentLayout->addWidget(m_searchButton);

    auto *area = new QWidget(content);
    area->setFixedHeight(280);
    auto *areaStack = new QStackedLayout(area);
    // StackAll keeps both layers visible at once, which lets the veil lie over the results instead
    // of replacing them.
    areaStack->setStackingMode(QStackedLayout::StackAll);
    auto *resultsHolder = new QWidget(area);
    m_results = new QStackedLayout(resultsHolder);
    m_empty = new QLabel(l10n::tr("managemenu_no_images_found"), resultsHolder);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("role", "hint");
    m_scroll = new QScrollArea(resultsHolder);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid = new QWidget(m_scroll);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    m_scroll->setWidget(m_grid);
    // The first widget added becomes the current one, so the empty label shows until rebuildGrid()
    // switches to the scroll area.
    m_results->addWidget(m_empty);
    m_results->addWidget(m_scroll);
    m_veil = new QWidget(area);
    m_veil->setObjectName(QStringLiteral("veil"));
    m_veil->setAttribute(Qt::WA_StyledBackground);
    auto *veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ProgressSpinner(32, theme::color(theme::kBrandTeal), m_veil), 0, Qt::AlignCenter);
    areaStack->addWidget(m_veil);
    areaStack->addWidget(resultsHolder);
    contentLayout->addWidget(area);
    layout->addWidget(content);

    connect(&m_provider, &AppImageProvider::changed, this, &SearchImageDialog::refresh);
    refresh();
}

void SearchImageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    // Set on the first show, so hiding and showing the same dialog again keeps its results.
    m_started = true;
    // Results and a download flag of an earlier opening must not show.
    QTimer::singleShot(0, this, [this] {
        m_provider.resetPixabayImages();
        m_provider.setFetchingImage(false);
    });
}

void SearchImageDialog::refresh()
{
    const bool searching = m_provider.isSearchingImages();
    m_searchButton->setEnabled(!searching);
    m_searchButton->setText(searching ? QString() : l10n::tr("managemenu_search_images"));
    m_searchSpinner->setVisible(searching);
    m_veil->setVisible(m_provider.isFetchingImage());
    if (m_veil->isVisible())
        m_veil->raise();
    // The provider's signal also arrives when just a flag has changed. Comparing the addresses
    // first avoids dropping the tiles and loading their previews again for that.
    if (m_provider.pixabayImages() != m_shownAddresses)
        rebuildGrid();
}

// Replaces the tiles with one for each current address, three to a row: index 7 lands in row 2,
// column 1. Deleting a tile also takes it out of the layout. Previews still loading for deleted
// tiles are harmless to the new grid, because loadThumbnail() holds its tile through a guard.
void SearchImageDialog::rebuildGrid()
{
    m_shownAddresses = m_provider.pixabayImages();
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (int i = 0; i < m_shownAddresses.size(); ++i) {
        auto *tile = new ImageTile(m_shownAddresses.at(i), m_grid);
        connect(tile, &ImageTile::tapped, this, [this](const QString &address) { takeResult(address); });
        m_gridLayout->addWidget(tile, i / 3, i % 3);
        m_tiles.append(tile);
        // Not awaited: the task runs on by itself, so one slow preview does not hold up the other
        // tiles.
        loadThumbnail(tile);
    }
    m_results->setCurrentWidget(m_tiles.isEmpty() ? static_cast<QWidget *>(m_empty) : m_scroll);
}

// After the wait this touches just the guarded tile and no member of the dialog, since a new
// search or closing the dialog may have deleted either by then. Without bytes the tile stays grey.
QCoro::Task<> SearchImageDialog::loadThumbnail(ImageTile *tile)
{
    const QPointer<ImageTile> guard(tile);
    const QString address = tile->address();
    auto loading = m_service.fetchPreviewImage(address);
    const std::optional<QByteArray> bytes = co_await std::move(loading);
    if (guard && bytes)
        guard->setPicture(QImage::fromData(*bytes));
}

// The check also covers direct calls, which the disabled button does not stop. Results are not
// handled here; they arrive through the provider's signal and refresh(), so nothing is left to do
// after the wait.
QCoro::Task<> SearchImageDialog::search()
{
    if (m_provider.isSearchingImages())
        co_return;
    const QString query = m_field->text();
    auto searching = m_provider.getPixabayImages(query);
    co_await std::move(searching);
}

// Takes the address by value, because the signal passes a reference into the tile, and the tile
// may be deleted while this coroutine is suspended.
QCoro::Task<> SearchImageDialog::takeResult(QString address)
{
    // One download at a time: a second tap meanwhile does nothing.
    if (m_provider.isFetchingImage())
        co_return;
    const QPointer<SearchImageDialog> self(this);
    AppImageProvider &provider = m_provider;
    ImagePickerService &service = m_service;
    provider.setFetchingImage(true);
    auto fetching = service.fetchRawImageFromUrl(address);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    // If the dialog is gone the download flag is left as it is; showEvent() of the next opening
    // clears it.
    if (!self)
        co_return;
    // Cleared before the editor opens, so the veil is gone and another result can be tapped if the
    // user cancels the edit.
    provider.setFetchingImage(false);
    if (!bytes)
        co_return;
    QWidget *context = this;
    QByteArray picture = *bytes;
    auto editing = ImageEditorDialog::show(context, provider, service, std::move(picture));
    const std::optional<QString> path = co_await std::move(editing);
    // A cancelled edit leaves the dialog open with its results for another choice.
    if (!self || !path)
        co_return;
    provider.setSelectedImage(*path);
    m_path = path;
    accept();
}
