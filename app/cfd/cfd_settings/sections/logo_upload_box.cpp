/*
 * Shows the stored logo, or an upload prompt when there is none, as two pages of a stacked layout.
 * An upload or a tap on the cross only changes the controller; its changed signal then leads to
 * refresh, which decodes the picture, selects the page and calls fitPreview. The decoded image is
 * kept at full size in m_image, so a resize needs only a new scaling. The dashed border is painted
 * by hand on top of the frame's own drawing.
 */
#include "cfd/cfd_settings/sections/logo_upload_box.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/sections/section_parts.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

namespace cfd {

namespace {

// The logo pick keeps the holder, not the box: a pick that ends after the
// screen has closed still stores the logo.
QCoro::Task<> pickLogoImage(CfdSettingsController &controller, ImagePickerService &picker)
{
    auto picking = pickDisplayPicture(picker, QStringLiteral("cfd_logo_size_limit"));
    const std::optional<PickedPicture> picture = co_await std::move(picking);
    // Nothing was chosen or the file was refused, so the stored logo stays as it is.
    if (!picture)
        co_return;
    controller.setLogo(QString::fromLatin1(picture->bytes.toBase64()), picture->mime);
}

}   // namespace

// Builds both pages first, then calls refresh to choose one. refresh uses m_pages, m_preview and
// m_picture, so it can't run earlier.
LogoUploadBox::LogoUploadBox(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent)
    : QFrame(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("cfdLogoBox"));
    setFixedHeight(kHeight);
    m_pages = new QStackedLayout(this);

    m_placeholder = new QWidget(this);
    auto *column = new QVBoxLayout(m_placeholder);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    auto *icon = new QLabel(m_placeholder);
    icon->setPixmap(settingsIcon(QStringLiteral("upload"), 24, theme::color(theme::kGrey500)));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *upload = new QPushButton(l10n::tr("cfd_upload_logo"), m_placeholder);
    upload->setObjectName(QStringLiteral("cfd_upload_logo"));
    upload->setProperty("variant", QStringLiteral("outlined"));
    upload->setCursor(Qt::PointingHandCursor);
    column->addWidget(upload, 0, Qt::AlignHCenter);
    auto *description = new QLabel(l10n::tr("cfd_logo_upload_description"), m_placeholder);
    description->setObjectName(QStringLiteral("cfdHint"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    m_pages->addWidget(m_placeholder);
    connect(upload, &QPushButton::clicked, this, [&controller, &picker] {
        // The handle is dropped at once; a QCoro task keeps running without it.
        auto picking = pickLogoImage(controller, picker);
        Q_UNUSED(picking);
    });

    m_preview = new QWidget(this);
    // This page has no layout: fitPreview places the picture and the cross. The cross is created
    // after the picture, which puts it above the picture and lets it receive the clicks.
    m_picture = new QLabel(m_preview);
    m_picture->setAlignment(Qt::AlignCenter);
    auto *clear = new QToolButton(m_preview);
    clear->setObjectName(QStringLiteral("cfdLogoClear"));
    clear->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/chrome/close.svg"), QSize(12, 12), theme::color(theme::kWhite))));
    clear->setFixedSize(24, 24);
    clear->setCursor(Qt::PointingHandCursor);
    m_pages->addWidget(m_preview);
    connect(clear, &QToolButton::clicked, this, [&controller] { controller.clearLogo(); });

    refresh();
    connect(&controller, &CfdSettingsController::changed, this, &LogoUploadBox::refresh);
}

// Tells which page is showing, not whether the picture could be decoded. A non-empty URI with
// undecodable data still counts as a logo, so its cross remains available to remove it.
bool LogoUploadBox::showsLogo() const
{
    return m_pages->currentWidget() == m_preview;
}

// Runs on each change signal and does its work only when the logo's URI differs from the last one.
// Setting m_image before fitPreview matters, since that method draws whatever m_image holds.
void LogoUploadBox::refresh()
{
    const std::optional<QString> uri = m_controller.logoDataUri();
    // Decoding a large logo on every change of the record would be wasted.
    if (m_built && uri == m_shownUri)
        return;
    m_built = true;
    m_shownUri = uri;
    // No URI and an empty one are treated alike: both show the upload page.
    const bool present = uri && !uri->isEmpty();
    m_image = present ? imageFromDataUri(*uri) : QImage();
    m_pages->setCurrentWidget(present ? m_preview : m_placeholder);
    fitPreview();
}

// Scales the logo into the box less 8 pixels on each side, keeping its proportions. In a box of
// 300 by 140 the inner area is 284 by 124, so a 1000 by 500 picture becomes 248 by 124, and the 24
// pixel cross moves to x 270, y 6. Smaller pictures are enlarged.
void LogoUploadBox::fitPreview()
{
    const QRect inner = rect().adjusted(8, 8, -8, -8);
    m_picture->setGeometry(inner);
    if (auto *clear = m_preview->findChild<QToolButton *>(QStringLiteral("cfdLogoClear")))
        clear->move(width() - clear->width() - 6, 6);
    // Covers no logo, an undecodable one and a box still too small to have an inner area; clearing
    // also removes a picture shown before.
    if (m_image.isNull() || inner.isEmpty()) {
        m_picture->clear();
        return;
    }
    // Scaling starts from the full image each time, so repeated resizes don't blur it further.
    m_picture->setPixmap(
        QPixmap::fromImage(m_image.scaled(inner.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void LogoUploadBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitPreview();
}

void LogoUploadBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey500), 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    // The inset of 1 pixel leaves room for the outer half of the 1.5 pixel pen, 0.75, which would
    // otherwise be cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme::kCornerRadius + 2, theme::kCornerRadius + 2);
}

}   // namespace cfd
