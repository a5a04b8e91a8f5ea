/*
 * Lets the user choose a shape for a picture, previews the cut and saves it as a PNG. One table of
 * ratios feeds the buttons, the preview and the cut, and the choice is kept as an option string
 * that is looked up in that table when needed. Each change of choice or of the busy flag goes
 * through refresh(), which restyles the whole dialog. done() cuts, encodes and saves, then
 * accepts; show() wraps all this for callers and returns the saved path.
 */
#include "shared/image_dialogs/upload_icon_crop_dialog.h"

#include "core/image/image_picker_service.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/image_dialogs/image_editor_dialog.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBuffer>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Draws a ratio's outline in the middle of a 34 x 32 canvas, the icon size of the ratio buttons.
// For 16:9 the 32 x 16 outline starts at (1, 8), and the inset of 1 makes it 30 x 14, which keeps
// the 1.5 wide pen from being cut at the edge.
QPixmap outlinePixmap(const IconCropRatio &ratio, const QColor &color)
{
    QPixmap pixmap(34, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5));
    const QRectF box((34 - ratio.outline.width()) / 2, (32 - ratio.outline.height()) / 2, ratio.outline.width(),
                     ratio.outline.height());
    if (ratio.circle)
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    else
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    return pixmap;
}

}   // namespace

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. Circle must remain last, because byOption() uses the last entry as its
// fallback.
const QList<IconCropRatio> &IconCropRatio::all()
{
    static const QList<IconCropRatio> ratios{
        {QStringLiteral("16:9"), 16.0 / 9.0, QStringLiteral("16 : 9"), QSizeF(32, 16), false},
        {QStringLiteral("8:5"), 1.6, QStringLiteral("8 : 5"), QSizeF(32, 18.5), false},
        {QStringLiteral("7:5"), 1.4, QStringLiteral("7 : 5"), QSizeF(32, 21), false},
        {QStringLiteral("4:3"), 4.0 / 3.0, QStringLiteral("4 : 3"), QSizeF(32, 24), false},
        {QStringLiteral("Circle"), 1.0, QStringLiteral("Circle"), QSizeF(32, 30), true},
    };
    return ratios;
}

// Matches the option string exactly; an unknown or empty option yields Circle, so callers need no
// check for a missing entry.
const IconCropRatio &IconCropRatio::byOption(const QString &option)
{
    for (const IconCropRatio &ratio : all()) {
        if (ratio.option == option)
            return ratio;
    }
    return all().last();
}

IconCropPreview::IconCropPreview(QImage picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture)), m_ratio(IconCropRatio::byOption(QStringLiteral("Circle")))
{
    setFixedHeight(250);
}

void IconCropPreview::setRatio(const IconCropRatio &ratio)
{
    m_ratio = ratio;
    update();
}

// Finds the largest box of the given ratio that leaves at least 20 pixels free on each side,
// centred in the area. With 400 x 250 the inner space is 360 x 210, about 1.71 wide. Circle (1.0)
// is narrower, so the height decides: 210 x 210 at (95, 20). 16:9 (about 1.78) is wider, so the
// width decides: 360 x 202.5 at (20, 23.75).
QRectF IconCropPreview::previewBox(const QSizeF &area, double ratio)
{
    const QSizeF inner(std::max(0.0, area.width() - 40), std::max(0.0, area.height() - 40));
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // ratios. An area of 40 pixels or less in either direction also gives an empty box, and
    // paintEvent() then draws the background alone.
    if (inner.isEmpty() || !(ratio > 0))
        return {};
    QSizeF box;
    if (ratio < inner.width() / inner.height())
        box = QSizeF(inner.height() * ratio, inner.height());
    else
        box = QSizeF(inner.width(), inner.width() / ratio);
    return QRectF((area.width() - box.width()) / 2, (area.height() - box.height()) / 2, box.width(), box.height());
}

void IconCropPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme::color(theme::kGrey100));
    const QRectF box = previewBox(QSizeF(size()), m_ratio.ratio);
    if (box.isEmpty() || m_picture.isNull())
        return;
    QPainterPath shape;
    if (m_ratio.circle)
        shape.addEllipse(box);
    else
        shape.addRoundedRect(box, 2, 2);
    // The clip must be lifted again before the outline is drawn, or the outer half of its line
    // would be cut away.
    painter.save();
    painter.setClipPath(shape);
    // The picture covers the box and its overhang is clipped evenly. For a 210 x 210 box a 300 x
    // 200 picture becomes 315 x 210, losing 52.5 on the left and on the right.
    const QSizeF scaled = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2,
                             scaled.width(), scaled.height()),
                      m_picture);
    painter.restore();
    painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    painter.drawPath(shape);
}

UploadIconCropDialog::UploadIconCropDialog(ImagePickerService &service, QByteArray imageBytes, QImage decodedImage,
                                           bool circleOnly, QString title, QWidget *parent)
    : QDialog(parent), m_service(service), m_imageBytes(std::move(imageBytes)), m_decodedImage(std::move(decodedImage)),
      m_circleOnly(circleOnly)
{
    setWindowTitle(title);
    setModal(true);
    setMaximumWidth(480);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *titleLabel = new QLabel(title, this);
    AppTextStyles::semiBold(16).applyTo(titleLabel);
    header->addWidget(titleLabel, 1);
    m_close = dialogparts::circleCloseButton(this);
    m_close->setProperty("variant", "closeSoft");
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    layout->addLayout(header);
    layout->addWidget(dialogparts::divider(this));

    // The preview is decoded from the raw bytes, with the decoded image as fallback when Qt cannot
    // read them. The cut in done() is always taken from the decoded image.
    QImage preview = QImage::fromData(m_imageBytes);
    m_preview = new IconCropPreview(preview.isNull() ? m_decodedImage : preview, this);
    layout->addWidget(m_preview);

    m_ratioRow = new QWidget(this);
    auto *ratios = new QHBoxLayout(m_ratioRow);
    ratios->setContentsMargins(0, 0, 0, 0);
    for (const IconCropRatio &ratio : IconCropRatio::all()) {
        auto *button = new QToolButton(m_ratioRow);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(34, 32));
        button->setText(ratio.label);
        // refresh() reads this property back to find the button's ratio, so it must hold the
        // option, not the label.
        button->setProperty("option", ratio.option);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, option = ratio.option] { selectRatio(option); });
        ratios->addWidget(button, 1);
        m_ratioButtons.append(button);
    }
    // With circleOnly the buttons still exist but stay hidden, and selectRatio() ignores calls, so
    // the selection cannot change.
    m_ratioRow->setVisible(!m_circleOnly);
    layout->addWidget(m_ratioRow);

    m_done = new QPushButton(l10n::tr("manage_staff_done"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setProperty("variant", "primary");
    m_done->setFixedHeight(44);
    m_done->setAutoDefault(false);
    auto *doneLayout = new QHBoxLayout(m_done);
    doneLayout->setContentsMargins(0, 0, 0, 0);
    m_doneSpinner = new ProgressSpinner(18, Qt::white, m_done);
    doneLayout->addWidget(m_doneSpinner, 0, Qt::AlignCenter);
    connect(m_done, &QPushButton::clicked, this, [this] { done(); });
    layout->addWidget(m_done);
    // Gives the buttons their first icons and fonts and hides the spinner; it needs the preview,
    // the buttons and the done button to exist already.
    refresh();
}

// Waits for the dialog to finish and gives its path if it was accepted, otherwise nothing. The
// dialog is a child of the context and may be destroyed with it during the wait, hence the
// QPointer. The path is copied out, so it outlives the dialog, which is released here in both the
// accepted and the rejected case.
QCoro::Task<std::optional<QString>> UploadIconCropDialog::show(QWidget *context, ImagePickerService &service,
                                                               QByteArray imageBytes, QImage decodedImage,
                                                               bool circleOnly, QString title)
{
    QPointer<UploadIconCropDialog> dialog = new UploadIconCropDialog(
        service, std::move(imageBytes), std::move(decodedImage), circleOnly, std::move(title), context);
    auto waiting = awaitDialog(dialog.data());
    const int result = co_await std::move(waiting);
    if (!dialog)
        co_return std::nullopt;
    const std::optional<QString> path = dialog->path();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return path;
}

void UploadIconCropDialog::selectRatio(const QString &option)
{
    if (m_circleOnly)
        return;
    // Stores the option of the entry found, not the argument, so an unknown option is kept as
    // Circle and matches a button in refresh().
    m_selectedRatio = IconCropRatio::byOption(option).option;
    refresh();
}

void UploadIconCropDialog::refresh()
{
    const IconCropRatio &selected = IconCropRatio::byOption(m_selectedRatio);
    m_preview->setRatio(selected);
    for (QToolButton *button : m_ratioButtons) {
        const IconCropRatio &ratio = IconCropRatio::byOption(button->property("option").toString());
        const bool chosen = ratio.option == selected.option;
        const QColor color = chosen ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey500);
        button->setIcon(QIcon(outlinePixmap(ratio, color)));
        QFont font = button->font();
        font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
        button->setFont(font);
        button->setStyleSheet(chosen ? QStringLiteral("QToolButton { color: %1; }").arg(color.name())
                                     : QStringLiteral("QToolButton { color: black; }"));
    }
    m_done->setEnabled(!m_isProcessing);
    m_done->setText(m_isProcessing ? QString() : l10n::tr("manage_staff_done"));
    m_doneSpinner->setVisible(m_isProcessing);
}

// Has no parameter, so it hides QDialog::done(int) by name but does not override it; accept()
// still closes the dialog through the base version. The work runs in one go, without a wait. A
// failure to cut or encode throws and ends in the toast below, and the dialog stays open for
// another try.
void UploadIconCropDialog::done()
{
    if (m_isProcessing)
        return;
    m_isProcessing = true;
    refresh();
    const IconCropRatio &ratio = IconCropRatio::byOption(m_selectedRatio);
    try {
        const QImage cut = ImagePickerService::cropImageToAspectRatio(m_decodedImage, ratio.ratio, ratio.circle);
        if (cut.isNull())
            throw std::runtime_error("the picture cannot be cut");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!cut.save(&buffer, "PNG"))
            throw std::runtime_error("the cut cannot be encoded as PNG");
        // An empty result raises no toast here; control falls through to the end, which makes the
        // button usable again.
        if (const std::optional<QString> path = m_service.saveCroppedImage(png)) {
            // The path must be set before accept(), because show() reads it once the dialog has
            // finished.
            m_path = path;
            m_isProcessing = false;
            accept();
            return;
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error cropping image:" << QString::fromUtf8(e.what());
        CustomToast::showFailedCustomToast(l10n::tr("failed_to_crop_image"));
    }
    // Reached just when nothing was saved, as the successful branch has already returned.
    m_isProcessing = false;
    refresh();
}
