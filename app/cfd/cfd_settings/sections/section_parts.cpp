/*
 * Holds the helpers the settings sections share: picking a picture, reading data URIs, and making
 * captions, Save buttons, colours and icons. They keep no state, and the widgets they return get
 * their look through object names and properties.
 */
#include "cfd/cfd_settings/sections/section_parts.h"

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "core/image/image_picker_service.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"
#include "shared/toast/custom_toast.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace cfd {

QString imageMimeFromPath(const QString &path)
{
    // For "logo.png" the dot is at 4 and the text from 5 is "png". Without a dot lastIndexOf gives
    // -1, so the whole path follows "image/".
    return QStringLiteral("image/") + path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
}

QImage imageFromDataUri(const QString &uri)
{
    // Without a comma the index is -1 + 1 = 0, so plain Base64 text is read as well. Data that is
    // no picture gives a null image.
    const QString base64 = uri.mid(uri.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()));
}

QCoro::Task<std::optional<PickedPicture>> pickDisplayPicture(ImagePickerService &picker, QString tooLargeKey)
{
    auto picking = picker.pickImageFile(CfdSettingsController::kMaxPictureBytes);
    std::optional<PickedImageFile> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    // An oversized file comes back as a result with this flag set, so it must be tested before the
    // bytes are used.
    if (picked->tooLarge) {
        CustomToast::showDetailedFailedCustomToast(l10n::tr(tooLargeKey));
        co_return std::nullopt;
    }
    co_return PickedPicture{std::move(picked->bytes), QFileInfo(picked->path).fileName(),
                            imageMimeFromPath(picked->path)};
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("cfdFieldLabel"));
    label->setWordWrap(true);
    return label;
}

// The button has no parent yet; the card that receives it has to take it over.
QPushButton *newSaveButton()
{
    auto *save = new QPushButton(l10n::tr("cfd_save"));
    save->setObjectName(QStringLiteral("cfd_save"));
    save->setProperty("variant", QStringLiteral("primary"));
    save->setCursor(Qt::PointingHandCursor);
    return save;
}

QColor swatchColor(const QString &stored)
{
    return CustomColors::parseHex(stored).value_or(theme::color(theme::kBrandTeal));
}

QString shownColorText(const QString &stored)
{
    // "00AA88" becomes "#00AA88", and an empty text becomes a lone "#".
    return stored.startsWith(QLatin1Char('#')) ? stored : QLatin1Char('#') + stored;
}

QPixmap settingsIcon(const QString &name, int size, const QColor &color)
{
    return svgPixmap(QStringLiteral("assets/cfd/%1.svg").arg(name), QSize(size, size), color);
}

}   // namespace cfd
