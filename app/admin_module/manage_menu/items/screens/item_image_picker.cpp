/*
 * Shows the item picture, or an invitation to upload one, and follows the shared image provider.
 * The empty box and the edit button open the pick dialog, and the delete button clears the
 * provider's selection. The provider's changed signal runs refresh(), which swaps the two boxes
 * and loads the picture from a file or through the network cache. The preview paints straight from
 * the picker's own QImage, so a new picture needs an assignment and then an update().
 */
#include "admin_module/manage_menu/items/screens/item_image_picker.h"

#include "core/di/service_registry.h"
#include "core/image/app_image_config.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/network_image_cache.h"
#include "localization/app_localizations.h"
#include "shared/image_dialogs/pick_image_option_dialog.h"
#include "shared/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace manageitem {

namespace {

// Used for both the dashed outline and the clip of the picture, so the corners match when one box
// replaces the other.
constexpr double kRadius = 10;

// Paints the chosen picture over the whole box, cut to its rounded corners.
class PicturePane : public QWidget {
public:
    PicturePane(const QImage *picture, QWidget *parent) : QWidget(parent), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.setClipPath(clip);
        // This grey stays visible while a network picture is loading or when none could be read.
        painter.fillRect(rect(), theme::color(theme::kGrey100));
        if (m_picture->isNull())
            return;
        // Scales the picture until it covers the box, keeping its proportions, and centres it. A
        // 600 x 400 picture in a 320 x 210 box becomes 320 x 213.3 and starts at y = -1.7; the
        // clip cuts what sticks out.
        const QSizeF scaled = QSizeF(m_picture->size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, *m_picture);
    }

private:
    // Borrowed from the picker, which assigns new pictures to the same object, so the pointer
    // stays valid across changes.
    const QImage *m_picture;
};

// The tip doubles as the accessible name, because the glyph alone tells a screen reader little.
QToolButton *circleAction(const QString &glyph, const char *variant, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(glyph);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setProperty("variant", variant);
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}   // namespace

DottedBorderBox::DottedBorderBox(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void DottedBorderBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The inset of 0.6 is half the pen width of 1.2, which keeps the whole stroke inside the
    // widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), kRadius, kRadius);
    const double length = outline.length();
    QPainterPath dashes;
    // Each pass moves on by a dash and a gap, 11 in all. On an outline 100 long the dashes start
    // at 0, 11, 22 and so on up to 99, and the last runs only from 99 to 100.
    for (double start = 0; start < length; start += 6 + 5) {
        const double end = std::min(start + 6, length);
        const double step = 1;
        dashes.moveTo(outline.pointAtPercent(outline.percentAtLength(start)));
        // The dash is made of chords one unit long, so it bends with a rounded corner; a single
        // line from start to end would cut across it.
        for (double at = start + step; at < end; at += step)
            dashes.lineTo(outline.pointAtPercent(outline.percentAtLength(at)));
        dashes.lineTo(outline.pointAtPercent(outline.percentAtLength(end)));
    }
    painter.setPen(QPen(theme::color(theme::kGrey500), 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashes);
}

AddItemImagePicker::AddItemImagePicker(AppImageProvider &images, int height, const std::optional<QString> &title,
                                       QWidget *parent)
    : QWidget(parent), m_images(images)
{
    setObjectName(QStringLiteral("itemImagePicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *heading = new QLabel(title.value_or(l10n::tr("managemenu_item_image_optional")), this);
    heading->setProperty("role", title ? "itemImageHeading" : "itemImageHeadingBold");
    column->addWidget(heading);

    m_empty = new DottedBorderBox(this);
    m_empty->setFixedHeight(height);
    // The box has no click signal of its own, so eventFilter() watches its mouse releases.
    m_empty->installEventFilter(this);
    auto *inside = new QVBoxLayout(m_empty);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(2);
    inside->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("\u25A3"), m_empty);
    icon->setProperty("role", "itemImageIcon");
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(52, 52);
    inside->addWidget(icon, 0, Qt::AlignHCenter);
    inside->addSpacing(6);
    const std::pair<const char *, const char *> lines[] = {{"managemenu_upload_image", "itemImageUpload"},
                                                           {"managemenu_600x400", "itemImageSize"},
                                                           {"managemenu_upload_image_upto_3MB", "itemImageLimit"}};
    for (const auto &[key, role] : lines) {
        auto *line = new QLabel(l10n::tr(key), m_empty);
        line->setProperty("role", role);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        // Mouse events pass through the labels to the box, so a click on the text counts as a
        // click on the box.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(line);
    }
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addStretch(1);
    column->addWidget(m_empty);

    m_preview = new PicturePane(&m_picture, this);
    m_preview->setFixedHeight(height);
    auto *overlay = new QVBoxLayout(m_preview);
    overlay->setContentsMargins(8, 8, 8, 8);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_edit = circleAction(QStringLiteral("\u270E"), "itemCircleEdit", l10n::tr("managemenu_upload_image"), m_preview);
    m_delete = circleAction(QStringLiteral("\u2715"), "itemCircleDelete", l10n::tr("managemenu_delete"), m_preview);
    actions->addWidget(m_edit);
    actions->addWidget(m_delete);
    overlay->addLayout(actions);
    overlay->addStretch(1);
    column->addWidget(m_preview);
    connect(m_edit, &QToolButton::clicked, this, &AddItemImagePicker::openPicker);
    // Only the provider is changed here; the boxes swap when its changed signal reaches refresh().
    connect(m_delete, &QToolButton::clicked, this, [this] { m_images.setSelectedImage(std::nullopt); });

    connect(&images, &AppImageProvider::changed, this, &AddItemImagePicker::refresh);
    // Picks up an image that was already selected before this widget was made, and hides one of
    // the two boxes from the start.
    refresh();
}

bool AddItemImagePicker::eventFilter(QObject *watched, QEvent *event)
{
    // Only the left button opens the picker; other events, and those of other objects, go on to
    // the base class.
    if (watched == m_empty && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openPicker();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AddItemImagePicker::openPicker()
{
    // The dialog writes the picked file into the shared image state, which
    // this box observes; there is nothing to wait for.
    PickImageOptionDialog::present(this, AppImageConfig{600, 400, 3 * 1024 * 1024});
}

void AddItemImagePicker::refresh()
{
    // No selection and an empty one are treated alike: both show the upload box.
    const QString selected = m_images.selectedImage().value_or(QString());
    const bool present = !selected.isEmpty();
    m_empty->setVisible(!present);
    m_preview->setVisible(present);
    // The provider may signal without a new selection; the picture is then kept and not loaded
    // again.
    if (selected == m_shown)
        return;
    m_shown = selected;
    // Dropped at once, so the former picture is not shown under the new selection while that one
    // loads.
    m_picture = QImage();
    // The prefix also matches https addresses; other non-empty text is taken as a file path.
    if (selected.startsWith(QLatin1String("http"))) {
        if (auto *cache = getIt().find<NetworkImageCache>()) {
            cache->load(QUrl(selected), this, [this, selected](const QImage &image) {
                // A load can finish after the selection has moved on. If A is picked and then B,
                // the late answer for A is dropped here and cannot replace B.
                if (selected != m_shown)
                    return;
                m_picture = image;
                m_preview->update();
            });
        }
    } else if (present) {
        // A file that cannot be read leaves a null image, and the preview then shows only its grey
        // ground.
        m_picture.load(selected);
    }
    m_preview->update();
}

}   // namespace manageitem
