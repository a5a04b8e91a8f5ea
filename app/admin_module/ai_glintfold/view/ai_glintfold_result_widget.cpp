/*
 * Shows the enhanced photo on a background colour the user chooses and saves that composition as
 * the item's image. The tiles and the colour picker write the colour and its index to the state
 * holder, whose changed signal leads to refresh(); no tile marks itself. "Use" draws the preview
 * into a temporary PNG and hands its path to save(), which uploads it, deletes it, announces the
 * menu change and closes the view. An index of -1 stands for a colour from the picker.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_result_widget.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/view/background_color_picker.h"
#include "admin_module/ai_glintfold/view/glintfold_picture.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace aiglintfold {

namespace {

constexpr QRgb kPickerOutline = 0xFF004D40;
constexpr int kPickerPicture = 36;
constexpr int kTileRim = 2;

// The timestamp is added to whatever query the link already has, so that a new enhancement under
// the same link has a different address.
QUrl enhancedUrl(const QString &link, const QString &timestamp)
{
    QUrl url(link);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("v"), timestamp);
    url.setQuery(query);
    return url;
}

}   // namespace

BackgroundTile::BackgroundTile(QColor color, int size, QWidget *parent)
    : QAbstractButton(parent), m_color(std::move(color)), m_size(size)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// The picker ignores m_size: it is 36 + 2 * 2 = 40 wide, while a colour tile of 35 comes to 39.
QSize BackgroundTile::sizeHint() const
{
    // Room for the shadow and the outline around the disc.
    const int side = (isPicker() ? kPickerPicture : m_size) + 2 * kTileRim;
    return {side, side};
}

void BackgroundTile::setChosen(bool chosen)
{
    // refresh() calls this on all tiles at each change of the state holder; just those whose mark
    // changes are repainted.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

void BackgroundTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(kTileRim, kTileRim, -kTileRim, -kTileRim);
    if (isPicker()) {
        painter.drawPixmap(disc.toRect(), svgPixmap(QStringLiteral("assets/multiColor.svg"), disc.size().toSize(),
                                                    std::nullopt, devicePixelRatioF()));
        if (m_chosen) {
            painter.setPen(QPen(QColor::fromRgba(kPickerOutline), 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and its line runs 1 outside the disc, so the ring fills exactly
            // the rim of 2 and leaves the picture uncovered.
            painter.drawEllipse(disc.adjusted(-1, -1, 1, 1));
        }
        return;
    }
    if (m_chosen) {
        // A light shadow under the chosen colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // Grown by 1.5 and moved down by 1.5, the shadow meets the disc at the top and shows at
        // the sides and below. It has to be drawn before the disc, which covers its middle.
        painter.drawEllipse(disc.translated(0, 1.5).adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    // White gets a thin grey edge, as it would not stand out from a light ground. rgb() leaves the
    // alpha out of the comparison.
    const bool white = m_color.rgb() == QColor(Qt::white).rgb();
    painter.setPen(white ? QPen(theme::color(theme::kGrey300), 1) : Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(disc);
    if (!m_chosen)
        return;
    const bool black = m_color.rgb() == QColor(Qt::black).rgb();
    // The tick is black on every colour but pure black, where it would not be seen.
    painter.setPen(QPen(black ? Qt::white : Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = disc.center();
    // On a disc of 36, s is 7.2: the tick runs from 7.2 left of the centre through a low point at
    // (-2.4, 5.04) to (7.2, -5.04).
    const qreal s = disc.width() / 5;
    painter.drawPolyline(QPolygonF{c + QPointF(-s, 0), c + QPointF(-s / 3, s * 0.7), c + QPointF(s, -s * 0.7)});
}

AiGlintfoldResultWidget::AiGlintfoldResultWidget(GlintfoldServices services, GlintfoldPhoto photo,
                                                 std::optional<QString> link, bool narrow, QWidget *parent)
    : QWidget(parent), m_services(services), m_photo(std::move(photo))
{
    setObjectName(QStringLiteral("aiGlintfoldResultView"));
    // The dialog has a fixed content width and its own title row; on a phone page the view takes
    // the width it is given.
    if (!narrow)
        setFixedWidth(kWideContentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (!narrow)
        views::addTitleRow(this, column);

    AiGlintfoldProvider &tool = *m_services.tool;
    m_preview = new GlintfoldPicture(
        {GlintfoldPicture::Fit::contain, kPreviewRadius, tool.selectedBgColor(), theme::color(theme::kGrey300)}, this);
    m_preview->setObjectName(QStringLiteral("aiGlintfoldPreview"));
    m_preview->setFixedHeight(kPreviewHeight);
    // Without a link, the photo the user picked is shown from its file.
    if (link)
        m_preview->showUrl(enhancedUrl(*link, tool.timestamp()), m_photo.path);
    else
        m_preview->showFile(m_photo.path);
    column->addWidget(m_preview);

    auto *caption = new QLabel(l10n::tr("managemenu_customize_background"), this);
    caption->setObjectName(QStringLiteral("aiGlintfoldBackgroundCaption"));
    AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(caption);
    column->addWidget(caption);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aiGlintfoldTiles"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The strip grows with the scroll area, and the stretch after the last tile takes the spare
    // width, so the tiles stay together on the left.
    scroll->setWidgetResizable(true);
    auto *strip = new QWidget(scroll);
    auto *tiles = new QHBoxLayout(strip);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(4);
    const int side = narrow ? 35 : 36;
    const QList<QColor> &colors = AiGlintfoldProvider::bgColors();
    for (int index = 0; index < colors.size(); ++index) {
        auto *tile = new BackgroundTile(colors.at(index), side, strip);
        tile->setObjectName(QStringLiteral("aiGlintfoldColor_%1").arg(index));
        // Colour and index go to the provider together, because the preview reads the one and the
        // tiles' marks the other.
        connect(tile, &QAbstractButton::clicked, this,
                [this, index] { m_services.tool->updateBgColor(AiGlintfoldProvider::bgColors().at(index), index); });
        tiles->addWidget(tile);
        m_tiles.append(tile);
    }
    m_picker = new BackgroundTile(QColor(), side, strip);
    m_picker->setObjectName(QStringLiteral("aiGlintfoldPickColor"));
    connect(m_picker, &QAbstractButton::clicked, this, &AiGlintfoldResultWidget::_pickColor);
    tiles->addWidget(m_picker);
    tiles->addStretch(1);
    scroll->setWidget(strip);
    m_tileStrip = scroll;
    // m_tileStrip is set before the filter is installed, as eventFilter() reads it; fitTileStrip()
    // also needs m_picker, which exists by now.
    scroll->horizontalScrollBar()->installEventFilter(this);
    fitTileStrip();
    column->addWidget(scroll);

    managemenu::ManageMenuButton::Look look;
    look.fullWidth = true;
    look.height = theme::kFullWidthButtonHeight;
    m_use = new managemenu::ManageMenuButton(l10n::tr("managemenu_use_enhanced_image"), {}, look, this);
    m_use->setObjectName(QStringLiteral("aiGlintfoldUseImage"));
    column->addWidget(m_use);
    connect(m_use, &QPushButton::clicked, this, [this] {
        // Checked before the capture, so that a click on an unusable button writes no file.
        if (!m_use->isUsable())
            return;
        // The preview is captured at the click, before save() starts, so a colour chosen during
        // the upload does not alter the picture being saved.
        auto saving = save(this, m_services, m_photo.itemId, _captureWidgetToImage());
        Q_UNUSED(saving);
    });

    connect(&tool, &AiGlintfoldProvider::changed, this, &AiGlintfoldResultWidget::refresh);
    // The signal reports later changes alone; this call brings in the colour, the mark and the
    // busy state that hold now.
    refresh();
}

AiGlintfoldResultWidget *AiGlintfoldResultWidget::open(QWidget *context, GlintfoldServices services,
                                                       GlintfoldPhoto photo, std::optional<QString> link)
{
    // Decided once at opening: it sets the tile size and the title row as well as whether the view
    // is a page or a dialog.
    const bool narrow = views::isNarrow(context);
    auto *view = new AiGlintfoldResultWidget(services, std::move(photo), std::move(link), narrow);
    if (narrow)
        views::showAsPage(view);
    else
        views::showAsDialog(view, context, kDialogWidth, views::Outside::closes);
    return view;
}

bool AiGlintfoldResultWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Showing or hiding the bar changes the height the strip needs. The event is just observed and
    // goes on to the bar.
    if (watched == m_tileStrip->horizontalScrollBar()
        && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        fitTileStrip();
    return QWidget::eventFilter(watched, event);
}

void AiGlintfoldResultWidget::fitTileStrip()
{
    // Room for the scroll bar only while the tiles need it.
    QScrollBar *bar = m_tileStrip->horizontalScrollBar();
    // isVisibleTo() also answers before the window itself is shown, which the call from the
    // constructor relies on. A picker of 40 and a bar of 12 make a height of 52.
    const int room = bar->isVisibleTo(m_tileStrip) ? bar->sizeHint().height() : 0;
    m_tileStrip->setFixedHeight(m_picker->sizeHint().height() + room);
}

void AiGlintfoldResultWidget::refresh()
{
    const AiGlintfoldProvider &tool = *m_services.tool;
    m_preview->setGround(tool.selectedBgColor());
    for (int index = 0; index < m_tiles.size(); ++index)
        m_tiles.at(index)->setChosen(index == tool.selectedColorIndex());
    m_picker->setChosen(tool.selectedColorIndex() == -1);
    const bool busy = tool.state() == GlintfoldState::processing;
    // The ring stands in for the label, and the button takes no taps.
    m_use->setBusy(busy);
}

void AiGlintfoldResultWidget::_pickColor()
{
    auto *picker = new BackgroundColorPicker(m_services.tool->selectedBgColor(), window());
    AiGlintfoldProvider *tool = m_services.tool;
    // Applied on acceptance alone, so a dismissed picker leaves the colour as it was. The lambda
    // holds the provider and the picker, not this view, and the connection ends with the picker.
    connect(picker, &QDialog::accepted, picker, [tool, picker] { tool->updateBgColor(picker->color(), -1); });
    dialogparts::presentDismissible(picker, this);
}

std::optional<QString> AiGlintfoldResultWidget::_captureWidgetToImage()
{
    QWidget *box = m_preview;
    if (!box || box->size().isEmpty())
        return std::nullopt;
    // The image is counted in device pixels: with a ratio of 2, a box of 400 by 300 would give 800
    // by 600.
    QImage image(box->size() * kCaptureRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // Lets the painter work in the box's own units, so that the clip and the radius need no
    // scaling.
    image.setDevicePixelRatio(kCaptureRatio);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(box->rect()), kPreviewRadius, kPreviewRadius);
        // The corners outside the clip keep the transparent fill, which PNG preserves.
        painter.setClipPath(rounded);
        // The box alone, without the spinner over it or the window behind it.
        box->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    const QString path = QDir::tempPath() + QStringLiteral("/enhanced_menu_")
                         + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
    QSaveFile file(path);
    // QSaveFile puts the file at its path on commit, so a failed write leaves no half-written
    // picture there. A failure in any of the three steps gives no path.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        qWarning().noquote() << "the preview could not be written to" << path << file.errorString();
        return std::nullopt;
    }
    return path;
}

QCoro::Task<> AiGlintfoldResultWidget::save(QPointer<AiGlintfoldResultWidget> view, GlintfoldServices services,
                                            QString itemId, std::optional<QString> file)
{
    // Two cases end here without a save: no picture could be captured, or the view is no longer
    // shown. An open view is closed, and a captured file is removed.
    if (!file || !views::isShown(view)) {
        if (view)
            views::closeView(view);
        if (file)
            QFile::remove(*file);
        co_return;
    }
    auto saving = services.tool->updateItemImage(*file, itemId);
    const bool saved = co_await std::move(saving);
    // Read whole by the save; the copy in the temporary folder serves no one.
    QFile::remove(*file);
    if (!saved) {
        if (!views::isShown(view))
            co_return;
        CustomToast::showFailedCustomToast(
            services.tool->errorMessage().value_or(l10n::tr("managemenu_failed_to_update_image")));
        views::closeView(view);
        co_return;
    }
    // Announced even when the view has been closed meanwhile, because the item's image has changed
    // by then; just the toast and the closing depend on the view.
    auto announcing = services.menuSync->updateMenuChange();
    co_await std::move(announcing);
    if (!views::isShown(view))
        co_return;
    CustomToast::showCustomToast(l10n::tr("managemenu_image_enhanced_successfully"));
    views::closeView(view);
}

}   // namespace aiglintfold
