/*
 * Lets the user choose, crop, replace and remove one picture whose path lives in the shared
 * AppImageProvider, not in this widget. A pick runs from the gallery through decoding and the crop
 * dialog and ends by writing the resulting path to the provider; a removal writes an empty value
 * there. Neither touches the view: the provider's changed signal drives refresh(), which chooses
 * between the dashed empty box and the preview. Gallery, crop dialog and download can outlast the
 * widget, so the code after each wait checks a QPointer before it uses the picker.
 */
#include "admin_module/bio_link/shared/widget/bio_link_image_picker.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_rules.h"
#include "core/di/service_registry.h"
#include "core/image/image_picker_service.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/image_dialogs/upload_icon_crop_dialog.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace biolink {

namespace {

// The dashed outline of the empty picker.
class DottedBorderBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 0, 0, 204), 1.2);
        // Qt measures dashes in pen widths, so dividing by the 1.2 pen gives real lengths: 6 / 1.2
        // = 5 widths, a 6 pixel dash, followed by a 5 pixel gap. A new pen width needs the same
        // divisor.
        pen.setDashPattern({6 / 1.2, 5 / 1.2});
        painter.setPen(pen);
        // Half of the stroke falls outside the path, so the inset of 1 keeps the outline from
        // being cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// Built on first use and shared by the pickers. It owns the replies, so a download goes on after
// the picker that started it is gone.
QNetworkAccessManager &pictureNetwork()
{
    static QNetworkAccessManager network;
    return network;
}

}   // namespace

// Builds both views once; refresh() then only switches between them. The service registry must be
// able to supply the AppImageProvider by now, because m_images is a reference bound here for good.
BioLinkImagePicker::BioLinkImagePicker(bool photoMode, const QString &title, QWidget *parent)
    : QWidget(parent), m_photoMode(photoMode), m_title(title), m_images(getIt().get<AppImageProvider>())
{
    setFixedHeight(150);
    m_stack = new QStackedLayout(this);
    auto *empty = new DottedBorderBox(this);
    empty->setObjectName(QStringLiteral("bioLinkPickerEmpty"));
    empty->setCursor(Qt::PointingHandCursor);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setAlignment(Qt::AlignCenter);
    auto *icon = new QLabel(empty);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/bio_link/picture.svg"), QSize(24, 24), QColor(0x0A, 0xA8, 0x9E)));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(44, 44);
    icon->setStyleSheet(QStringLiteral("background:#EEF7F6;border-radius:8px;font-size:22px;"));
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    auto *titleLabel = new QLabel(titleText(), empty);
    titleLabel->setStyleSheet(QStringLiteral("font-weight:600;"));
    emptyColumn->addWidget(titleLabel, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(photoMode ? l10n::tr("bio_link_file_supported_png_jpg_size_3_mb")
                                      : l10n::tr("bio_link_accepted_file_types_jpeg_png_svg_heic"),
                            empty);
    hint->setStyleSheet(QStringLiteral("color:grey;font-size:11px;"));
    emptyColumn->addWidget(hint, 0, Qt::AlignHCenter);
    auto *pickButton = new QPushButton(empty);
    pickButton->setObjectName(QStringLiteral("bioLinkPick"));
    pickButton->setFlat(true);
    pickButton->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    // Not in the column layout: the button lies over the icon and the texts, and the oversized
    // width makes a click across the box reach it without following resizes.
    pickButton->setGeometry(0, 0, 2000, 150);
    // Dropping the task does not cancel it: a QCoro coroutine runs on by itself after its first
    // wait.
    connect(pickButton, &QPushButton::clicked, this, [this] {
        auto picking = pick();
        Q_UNUSED(picking);
    });
    // Becomes index 0 and the preview below index 1; refresh() selects by these numbers, so keep
    // the order.
    m_stack->addWidget(empty);

    auto *shown = new QFrame(this);
    shown->setObjectName(QStringLiteral("bioLinkPickerShown"));
    shown->setStyleSheet(
        QStringLiteral("#bioLinkPickerShown{background:#F5F5F5;border:1px solid #BDBDBD;border-radius:10px;}"));
    auto *shownRow = new QHBoxLayout(shown);
    m_preview = new QLabel(shown);
    m_preview->setAlignment(Qt::AlignCenter);
    shownRow->addWidget(m_preview, 1);
    auto *actions = new QVBoxLayout;
    actions->setAlignment(Qt::AlignTop);
    auto *edit = new QPushButton(shown);
    edit->setIcon(QIcon(svgPixmap(QStringLiteral("assets/bio_link/edit.svg"), QSize(18, 18), Qt::white)));
    edit->setObjectName(QStringLiteral("bioLinkPickAgain"));
    edit->setFixedSize(28, 28);
    edit->setStyleSheet(QStringLiteral("QPushButton{background:#0AA89E;color:white;border-radius:14px;border:none;}"));
    connect(edit, &QPushButton::clicked, this, [this] {
        auto picking = pick();
        Q_UNUSED(picking);
    });
    auto *bin = new QPushButton(shown);
    bin->setIcon(QIcon(svgPixmap(QStringLiteral("assets/bio_link/delete.svg"), QSize(18, 18), Qt::white)));
    bin->setObjectName(QStringLiteral("bioLinkPickRemove"));
    bin->setFixedSize(28, 28);
    bin->setStyleSheet(QStringLiteral("QPushButton{background:#E53935;color:white;border-radius:14px;border:none;}"));
    connect(bin, &QPushButton::clicked, this, [this] { remove(); });
    actions->addWidget(edit);
    actions->addWidget(bin);
    shownRow->addLayout(actions);
    m_stack->addWidget(shown);
    connect(&m_images, &AppImageProvider::changed, this, [this] { refresh(); });
    // Shows a path the provider already holds, since no signal will come for it.
    refresh();
}

// Also names the crop dialog, so a title given by the caller appears in both places.
QString BioLinkImagePicker::titleText() const
{
    if (!m_title.isEmpty())
        return m_title;
    return m_photoMode ? l10n::tr("bio_link_upload_photo") : l10n::tr("bio_link_upload_icon");
}

// Brings the view in line with the provider's path. A missing and an empty path both mean that
// nothing is picked.
void BioLinkImagePicker::refresh()
{
    const std::optional<QString> &path = m_images.selectedImage();
    if (!path || path->isEmpty()) {
        m_stack->setCurrentIndex(0);
        return;
    }
    m_stack->setCurrentIndex(1);
    const int side = m_photoMode ? 110 : 120;
    const auto show = [this, side](const QImage &image) {
        if (image.isNull()) {
            m_preview->setText(QStringLiteral("⊘"));
            m_preview->setStyleSheet(QStringLiteral("color:grey;font-size:40px;"));
            return;
        }
        // A photo must fill the circle, an icon must fit whole. A 400 x 200 picture becomes 220 x
        // 110 as a photo, and 120 x 60 as an icon.
        QPixmap fitted = QPixmap::fromImage(image).scaled(
            side, side, m_photoMode ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (m_photoMode) {
            QPixmap round(side, side);
            round.fill(Qt::transparent);
            QPainter painter(&round);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath circle;
            circle.addEllipse(0, 0, side, side);
            painter.setClipPath(circle);
            // Centres the overhang, so the clip cuts both sides alike: a 220 wide photo on the 110
            // side is drawn from x = -55.
            painter.drawPixmap((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted);
            fitted = round;
        }
        // Clears the grey 40px style left by an earlier placeholder.
        m_preview->setStyleSheet(QString());
        m_preview->setPixmap(fitted);
    };
    // The prefix matches https as well; other paths are read as local files.
    if (!path->startsWith(QLatin1String("http"))) {
        show(QImage(*path));
        return;
    }
    QNetworkReply *reply = pictureNetwork().get(QNetworkRequest(QUrl(*path)));
    const QPointer<BioLinkImagePicker> alive(this);
    // The reply, not the picker, is the context, so this still runs and frees the reply when the
    // picker is gone. The check must come before show, which uses the picker. Bytes that do not
    // decode give a null image and so the placeholder.
    connect(reply, &QNetworkReply::finished, reply, [reply, alive, show] {
        reply->deleteLater();
        if (alive)
            show(QImage::fromData(reply->readAll()));
    });
}

// Leaves the current picture as it is when the user cancels either step, the image cannot be
// decoded or an exception is caught; the last two also show a toast.
QCoro::Task<> BioLinkImagePicker::pick()
{
    const QPointer<BioLinkImagePicker> alive(this);
    try {
        auto &service = getIt().get<ImagePickerService>();
        auto picking = service.pickRawImageFromGallery();
        const std::optional<QByteArray> bytes = co_await std::move(picking);
        if (!bytes || !alive)
            co_return;
        const QImage decoded = QImage::fromData(*bytes);
        if (decoded.isNull()) {
            CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_decode_image"));
            co_return;
        }
        // The dialog gets the raw bytes as well as a scaled copy. window() needs a living picker,
        // which the check after the gallery step has established.
        auto cropping =
            UploadIconCropDialog::show(window(), service, *bytes, scaledForCrop(decoded), m_photoMode, titleText());
        const std::optional<QString> path = co_await std::move(cropping);
        // The picker may have been closed while the crop dialog was open, and m_images is reached
        // through it.
        if (path && alive)
            m_images.setSelectedImage(*path);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error picking image: " << error.what();
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_error_picking_image") + QString::fromUtf8(error.what()));
    }
}

void BioLinkImagePicker::remove()
{
    m_images.setSelectedImage(std::nullopt);
}

}   // namespace biolink
