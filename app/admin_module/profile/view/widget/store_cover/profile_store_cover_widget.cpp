/*
 * Lets the user pick, crop, upload and delete a cover picture. A picked file passes a size check,
 * goes to the provider and opens a crop dialog, whose result returns to the provider as JPEG bytes
 * that wait for Save. The page draws itself from the provider's state, and a waiting crop takes
 * precedence over the stored cover. The crop widget keeps its frame in picture pixels and converts
 * to widget pixels only for drawing and dragging, so the cut has the picture's own resolution.
 * Deleting a stored cover asks first through a small modal dialog.
 */
#include "admin_module/profile/view/widget/store_cover/profile_store_cover_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/view/widget/profile_image_cache.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace profile {

namespace {

// This is 5242880 bytes; a file of exactly that size still passes, since acceptPicked() refuses
// only larger ones.
constexpr qint64 kMaxCoverBytes = 5 * 1024 * 1024;

}   // namespace

// ------------------------------------------------------------------ confirmation

ProfileDeleteConfirmationDialog::ProfileDeleteConfirmationDialog(const QString &title, const QString &message,
                                                                 QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileDeleteConfirmationDialog"));
    setModal(true);
    setFixedWidth(isNarrow(parent) ? 320 : 400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/table/images/delete.svg"), QSize(28, 28), QColor(0xF44336)));
    icon->setFixedSize(56, 56);
    // The radius is half of the fixed size of 56, which turns the square label into a circle.
    icon->setStyleSheet(QStringLiteral("background:#FFEBEE;border-radius:28px;"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;"));
    column->addWidget(heading);
    auto *text = new QLabel(message, this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color:#757575;"));
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "outlined");
    // Cancel and Delete map to the dialog's two results, and confirm() relies on that to tell them
    // apart.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *remove = new QPushButton(l10n::tr("delete"), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setProperty("variant", "danger");
    connect(remove, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(remove, 1);
    column->addLayout(buttons);
}

// Blocks in the dialog's own event loop until it closes. Closing it with Escape or the window
// button rejects it, so that gives false just as Cancel does.
bool ProfileDeleteConfirmationDialog::confirm(QWidget *host, const QString &title, const QString &message)
{
    ProfileDeleteConfirmationDialog dialog(title, message, host);
    return dialog.exec() == QDialog::Accepted;
}

// ------------------------------------------------------------------ crop area

ProfileCropArea::ProfileCropArea(QImage picture, double ratio, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture)), m_ratio(ratio)
{
    setObjectName(QStringLiteral("ProfileCropArea"));
    setMinimumSize(320, 200);
    // The widest frame of the ratio, centred.
    double width = m_picture.width();
    // Starts from the full width and falls back to the full height when the frame would be too
    // tall. With a ratio of about 2.873, a picture of 1000 x 1000 gets a frame of 1000 x 348 at
    // top 326. A picture of 2000 x 400 would need a height of 696, so the frame becomes 1149 x 400
    // at left 425.
    double height = width / m_ratio;
    if (height > m_picture.height()) {
        height = m_picture.height();
        width = height * m_ratio;
    }
    m_frame = QRectF((m_picture.width() - width) / 2, (m_picture.height() - height) / 2, width, height);
}

// Gives the rectangle, in widget coordinates, where the picture appears: as large as fits,
// proportions kept, centred. A picture of 1000 x 500 in a widget of 600 x 400 is shown as 600 x
// 300 at (0, 50). Painting and dragging both take their scale from here, so they agree after a
// resize.
QRectF ProfileCropArea::shownPicture() const
{
    const QSizeF size = QSizeF(m_picture.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ProfileCropArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF shown = shownPicture();
    painter.drawImage(shown, m_picture);
    // Widget pixels per picture pixel. One factor serves both axes because the proportions are
    // kept, and the lower bound of 1 avoids dividing by zero for an empty picture.
    const double scale = shown.width() / std::max(1, m_picture.width());
    const QRectF frame(shown.topLeft() + m_frame.topLeft() * scale, m_frame.size() * scale);
    QPainterPath outside;
    outside.addRect(shown);
    outside.addRect(frame);
    // With the odd-even rule a point inside the frame lies in both rectangles and is left out, so
    // only the part of the picture around the frame is darkened.
    outside.setFillRule(Qt::OddEvenFill);
    painter.fillPath(outside, QColor(0, 0, 0, 128));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(frame);
}

void ProfileCropArea::mousePressEvent(QMouseEvent *event)
{
    // Without mouse tracking, which is off by default, Qt sends moves only while a button is held,
    // so the press gives m_last its starting value for the drag.
    m_last = event->position();
}

void ProfileCropArea::mouseMoveEvent(QMouseEvent *event)
{
    const double scale = shownPicture().width() / std::max(1, m_picture.width());
    // The mouse moves in widget pixels and the frame in picture pixels, hence the division: at a
    // scale of 0.6, a drag of 30 moves the frame by 50. The tiny lower bound keeps the divisor
    // above zero when nothing is shown.
    m_frame.translate((event->position() - m_last) / std::max(scale, 1e-6));
    // Each move is measured from the one before, so the reference point must follow even when
    // clampFrame() stops the frame at an edge.
    m_last = event->position();
    clampFrame();
    update();
}

void ProfileCropArea::wheelEvent(QWheelEvent *event)
{
    // Turning the wheel forward shrinks the frame by a tenth, which selects a smaller part of the
    // picture; turning it back enlarges the frame by a tenth.
    const double factor = event->angleDelta().y() > 0 ? 0.9 : 1.1;
    const QPointF centre = m_frame.center();
    double width = std::clamp(m_frame.width() * factor, 40.0, double(m_picture.width()));
    double height = width / m_ratio;
    // In a wide picture the height is the limit. For 2000 x 400, a frame 1149 wide grows to 1264,
    // which would need a height of 440; it is set back to 400 and the width to 1149, so the ratio
    // holds.
    if (height > m_picture.height()) {
        height = m_picture.height();
        width = height * m_ratio;
    }
    // Rebuilding around the old centre makes the frame grow and shrink in place; near an edge it
    // can then stick out, which clampFrame() corrects.
    m_frame = QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
    clampFrame();
    update();
}

// Moves the frame back inside the picture without changing its size, so callers must already have
// limited the size. In a picture 1000 wide, a frame 400 wide may have its left edge between 0 and
// 600. The inner maximum keeps the upper bound from turning negative if rounding leaves the frame
// a trace wider than the picture.
void ProfileCropArea::clampFrame()
{
    m_frame.moveLeft(std::clamp(m_frame.left(), 0.0, std::max(0.0, m_picture.width() - m_frame.width())));
    m_frame.moveTop(std::clamp(m_frame.top(), 0.0, std::max(0.0, m_picture.height() - m_frame.height())));
}

// Cuts from the original picture, not from the scaled one on screen. An empty array means that the
// cut or the encoding failed, and the caller must test for it.
QByteArray ProfileCropArea::crop() const
{
    // The frame has fractional edges, and the aligned rectangle is the smallest whole one around
    // it. A frame from 325.97 to 674.03 becomes rows 325 to 674, 350 in all, so the ratio of the
    // result can differ slightly from the exact one.
    const QImage cut = m_picture.copy(m_frame.toAlignedRect());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (cut.isNull() || !cut.save(&buffer, "JPG", 90))
        return QByteArray();
    return bytes;
}

// ------------------------------------------------------------------ page

ProfileStoreCoverWidget::ProfileStoreCoverWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreCoverWidget"));
    QBoxLayout *column = scrollingColumn(content(), 16, 20);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("restaurant_profile_store_cover_image"));
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:bold;color:black;"));
    header->addWidget(title, 1);
    m_save = new ProfileCustomButton(l10n::tr("restaurant_profile_save"));
    m_save->setObjectName(QStringLiteral("coverSaveButton"));
    m_save->setFixedWidth(100);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // An upload can outlast the page, so the handler checks the guarded pointer before it
        // reports anything.
        const QPointer<ProfileStoreCoverWidget> self(this);
        QCoro::connect(this->provider().saveShopCoverImage(), this, [self](bool saved) {
            if (!self)
                return;
            if (saved)
                CustomToast::showCustomToast(l10n::tr("restaurant_profile_image_uploaded_successfully"));
            else
                CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_request_failed"));
        });
    });
    header->addWidget(m_save);
    column->addLayout(header);

    // The red star is HTML inside the text; QLabel recognises the markup by itself and shows it as
    // rich text.
    auto *label = new QLabel(l10n::tr("restaurant_profile_upload_restaurant_header_image")
                             + QStringLiteral(" <span style='color:#F44336'>*</span>"));
    label->setStyleSheet(QStringLiteral("font-weight:bold;color:black;"));
    column->addWidget(label);
    // clang-format off
    auto *description = new QLabel(l10n::tr("restaurant_profile_upload_a_header_image_that_will_be_displayed_as_a_top_banner_on_your_public_restaurant_page"));
    // clang-format on
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color:#757575;"));
    column->addWidget(description);

    // Stands in for the two preview parts: rebuild() shows either this box or both of them, never
    // a mixture.
    m_uploadBox = dashedBox(content(), QStringLiteral("coverUploadBox"), QStringLiteral("#FAFAFA"));
    m_uploadBox->setMinimumHeight(220);
    auto *boxColumn = new QVBoxLayout(m_uploadBox);
    boxColumn->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(centredPicture(QStringLiteral("assets/Storeimage.svg"), 35, m_uploadBox));
    auto *click = new QLabel(l10n::tr("restaurant_profile_click_to_upload_your_header_image"), m_uploadBox);
    click->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(click);
    auto *hint =
        new QLabel(l10n::tr("restaurant_profile_accepted_formates") + l10n::tr("restaurant_profile_jpg_png")
                       + l10n::tr("upload_header_image_max_size") + l10n::tr("restaurant_profile_5mb")
                       + l10n::tr("upload_header_image_crop_to") + l10n::tr("restaurant_profile_cover_crop_size"),
                   m_uploadBox);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#757575;font-size:12px;"));
    boxColumn->addWidget(hint);
    auto *upload = new ProfileCustomButton(l10n::tr("restaurant_profile_upload_header_image"), m_uploadBox);
    upload->setObjectName(QStringLiteral("uploadCoverButton"));
    upload->setFixedWidth(220);
    connect(upload, &QPushButton::clicked, this, &ProfileStoreCoverWidget::pickImage);
    boxColumn->addWidget(upload, 0, Qt::AlignHCenter);
    column->addWidget(m_uploadBox);

    m_previewPart = new QWidget(content());
    auto *previewColumn = new QVBoxLayout(m_previewPart);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    auto *previewCaption = new QLabel(l10n::tr("restaurant_profile_preview_header_image"), m_previewPart);
    previewCaption->setStyleSheet(QStringLiteral("font-weight:bold;color:black;"));
    previewColumn->addWidget(previewCaption);
    m_header = new QLabel(m_previewPart);
    m_header->setObjectName(QStringLiteral("coverHeaderPreview"));
    m_header->setAlignment(Qt::AlignCenter);
    m_header->setStyleSheet(QStringLiteral("background:#F5F5F5;border-radius:12px;"));
    previewColumn->addWidget(m_header);
    m_progress = new QProgressBar(m_previewPart);
    m_progress->setObjectName(QStringLiteral("coverUploadProgress"));
    // The range matches the percentage that rebuild() computes; the bar stays hidden until the
    // provider reports progress.
    m_progress->setRange(0, 100);
    m_progress->hide();
    previewColumn->addWidget(m_progress);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_replace = new ProfileCustomButton(l10n::tr("restaurant_profile_replace_image"), m_previewPart);
    m_replace->setObjectName(QStringLiteral("replaceCoverButton"));
    m_replace->setFixedWidth(165);
    // Replacing takes the same path as a first upload, so the size check and the crop dialog apply
    // here too.
    connect(m_replace, &QPushButton::clicked, this, &ProfileStoreCoverWidget::pickImage);
    actions->addWidget(m_replace);
    m_remove = new QPushButton(l10n::tr("restaurant_profile_remove_image"), m_previewPart);
    m_remove->setObjectName(QStringLiteral("removeCoverButton"));
    m_remove->setFixedSize(170, 40);
    m_remove->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid #F44336;color:#F44336;border-radius:6px;background:white;}"));
    connect(m_remove, &QPushButton::clicked, this, &ProfileStoreCoverWidget::remove);
    actions->addWidget(m_remove);
    actions->addStretch(1);
    previewColumn->addLayout(actions);
    column->addWidget(m_previewPart);

    m_applicationPart = new QWidget(content());
    auto *applicationColumn = new QVBoxLayout(m_applicationPart);
    applicationColumn->setContentsMargins(0, 0, 0, 0);
    auto *applicationCaption = new QLabel(l10n::tr("restaurant_profile_application_view"), m_applicationPart);
    applicationCaption->setStyleSheet(QStringLiteral("font-weight:bold;color:black;"));
    applicationColumn->addWidget(applicationCaption);
    m_application = new QLabel(m_applicationPart);
    m_application->setObjectName(QStringLiteral("coverApplicationPreview"));
    m_application->setAlignment(Qt::AlignCenter);
    m_application->setStyleSheet(QStringLiteral("border:1px solid #E0E0E0;border-radius:12px;"));
    applicationColumn->addWidget(m_application);
    column->addWidget(m_applicationPart);
    column->addStretch(1);

    loading = [this] { return this->provider().isCoverLoading(); };
    refresh = [this] { rebuild(); };
    // A crop left in the provider is dropped before the stored cover is read; otherwise it would
    // take precedence over that cover in rebuild().
    firstRead = [this] {
        this->provider().clearCoverImageSelection();
        QCoro::connect(this->provider().fetchShopCoverImage(), this, [] {});
    };
    // Must come last, because rebuild() touches the buttons, previews and progress bar created
    // above.
    rebuild();
}

// Brings the whole page in line with the provider. Visibility, buttons and sizes are set on each
// call, while the pictures are redrawn only when their key has changed.
void ProfileStoreCoverWidget::rebuild()
{
    ProfileProvider &p = provider();
    const bool pending = p.croppedCoverImageBytes().has_value();
    const bool any = pending || p.coverImageUrl();
    m_save->setBusy(p.isSaving());
    // Only a waiting crop can be saved. A cover that is already stored leaves the button disabled,
    // and so does a save in progress.
    m_save->setEnabled(pending && !p.isSaving());
    m_replace->setBusy(p.isSaving());
    m_remove->setEnabled(!p.isSaving());
    m_uploadBox->setVisible(!any);
    m_previewPart->setVisible(any);
    m_applicationPart->setVisible(any);
    m_progress->setVisible(p.uploadProgress().has_value());
    // Progress comes as a fraction and is cut to a whole percentage: 0.375 shows as 37.
    if (p.uploadProgress())
        m_progress->setValue(int(*p.uploadProgress() * 100));
    const bool narrowWindow = narrow();
    // The header preview follows the page width less 40, but not below 200: a content width of 900
    // gives 860 x 250, and a narrow window with 360 gives 320 x 150. In a wide window the
    // application preview keeps a fixed 350 x 200.
    const QSize header(std::max(200, content()->width() - 40), narrowWindow ? 150 : 250);
    const QSize application(narrowWindow ? std::max(200, content()->width() - 40) : 350, narrowWindow ? 180 : 200);
    m_header->setFixedHeight(header.height());
    m_application->setFixedSize(application);
    // The key names what is on show: a hash of the crop or the address of the stored cover,
    // followed by the header width, as in "crop:123@860". The width belongs to it because the
    // pictures are scaled for one size. With no cover at all only "@860" remains, so a cover that
    // comes back later counts as new and is drawn again.
    const QString key = (pending ? QStringLiteral("crop:%1").arg(qHash(*p.croppedCoverImageBytes()))
                                 : p.coverImageUrl().value_or(QString()))
                        + QLatin1Char('@') + QString::number(header.width());
    // Refreshes such as progress steps end here, which spares decoding and scaling the picture or
    // requesting it again.
    if (key == m_shown)
        return;
    m_shown = key;
    if (pending) {
        QImage image;
        image.loadFromData(*p.croppedCoverImageBytes());
        // Fills a box completely: the picture is scaled until it covers the box, then the surplus
        // is cut evenly from both sides. A crop of 1150 x 400 for a box of 860 x 250 is scaled to
        // 860 x 299, and the cut starts at row 24.
        const auto fill = [&image](QSize box) {
            const QImage scaled = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            return QPixmap::fromImage(scaled.copy(
                QRect(QPoint((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2), box)));
        };
        m_header->setPixmap(fill(header));
        m_application->setPixmap(fill(application));
    } else if (p.coverImageUrl()) {
        // Setting a text removes the label's pixmap, so the former cover does not stay in the
        // header while the new one is requested.
        m_header->setText(QStringLiteral("\u2026"));
        showNetworkPicture(m_header, *p.coverImageUrl(), header, true);
        showNetworkPicture(m_application, *p.coverImageUrl(), application, true);
    }
}

void ProfileStoreCoverWidget::pickImage()
{
    const QPointer<ProfileStoreCoverWidget> self(this);
    // Cancelling the file dialog gives an empty list, which leaves everything as it was; otherwise
    // only the first path is used.
    QCoro::connect(pickFiles({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")},
                             QStringLiteral("Images"), false),
                   this, [self](const QStringList &paths) {
                       if (self && !paths.isEmpty())
                           self->acceptPicked(paths.first());
                   });
}

void ProfileStoreCoverWidget::acceptPicked(const QString &path)
{
    // The size is checked on the file before the picture is decoded. QFileInfo reports 0 for a
    // missing file, so this test does not stop one; showCropDialog() refuses a picture that cannot
    // be loaded.
    if (QFileInfo(path).size() > kMaxCoverBytes) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_image_size_exceeds_5_mb_limit"));
        return;
    }
    // The path must be stored first, because showCropDialog() takes the picture from the provider
    // and returns at once if there is none.
    provider().setOriginalCoverImage(path);
    showCropDialog();
}

void ProfileStoreCoverWidget::showCropDialog()
{
    if (!provider().pickedCoverImage())
        return;
    QImage picture(*provider().pickedCoverImage());
    // A file that is not a readable picture, whatever its suffix, ends here with a message, before
    // the crop area is built on it.
    if (picture.isNull()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_an_unexpected_error_occurred"));
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ProfileCropImageDialog"));
    const QSize window = this->window()->size();
    // The dialog takes 80 by 70 percent of the window: 800 x 560 in a window of 1000 x 800.
    dialog.resize(int(window.width() * 0.8), int(window.height() * 0.7));
    auto *column = new QVBoxLayout(&dialog);
    column->setContentsMargins(16, 16, 16, 16);
    auto *top = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("restaurant_profile_crop_header_image"), &dialog);
    title->setStyleSheet(QStringLiteral("font-size:16px;font-weight:bold;"));
    top->addWidget(title, 1);
    auto *close = new QPushButton(QStringLiteral("\u2715"), &dialog);
    close->setFlat(true);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    top->addWidget(close);
    column->addLayout(top);
    auto *area = new ProfileCropArea(picture, kCropRatio, &dialog);
    column->addWidget(area, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto *cancel = new QPushButton(l10n::tr("cancel"), &dialog);
    cancel->setFlat(true);
    cancel->setStyleSheet(QStringLiteral("color:#0AA89E;"));
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    bottom->addWidget(cancel);
    auto *cropButton = new ProfileCustomButton(l10n::tr("restaurant_profile_crop_and_save_image"), &dialog);
    cropButton->setObjectName(QStringLiteral("cropAndSaveButton"));
    // The button only closes the dialog; the cutting happens after exec() returns.
    connect(cropButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    bottom->addWidget(cropButton);
    column->addLayout(bottom);
    // Cancelling returns before any crop is handed to the provider.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The crop area is a child of the dialog, which lives on the stack until this method ends, so
    // the frame can still be read after the dialog has closed.
    const QByteArray cropped = area->crop();
    if (cropped.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_an_unexpected_error_occurred"));
        return;
    }
    // From here the crop is pending: it is shown as the preview and enables Save, but it is
    // uploaded only when Save is pressed.
    provider().setCroppedCoverImageBytes(cropped);
}

// Does one of two things. A waiting crop is dropped without a question, since it is not uploaded
// yet; only without one is the stored cover deleted, after confirmation. With both present, the
// first press therefore discards the crop and leaves the stored cover alone.
void ProfileStoreCoverWidget::remove()
{
    if (provider().croppedCoverImageBytes()) {
        provider().clearCoverImageSelection();
        return;
    }
    if (!provider().coverImageUrl())
        return;
    if (!ProfileDeleteConfirmationDialog::confirm(this, l10n::tr("restaurant_profile_remove_image_title"),
                                                  l10n::tr("restaurant_profile_remove_cover_image_question")))
        return;
    // The reply to the deletion may come after the page is gone, in which case no message is
    // shown.
    const QPointer<ProfileStoreCoverWidget> self(this);
    QCoro::connect(provider().deleteShopCoverImage(), this, [self](bool deleted) {
        if (!self)
            return;
        if (deleted)
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_image_deleted_successfully"));
        else
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_request_failed"));
    });
}

}   // namespace profile
