#pragma once

#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QString>

#include <optional>

class QImage;
class QLabel;
class QPushButton;
class QWidget;
class ImagePickerService;
struct PickedImageFile;

namespace cfd {

// A picture chosen for the display, within the size limit.
struct PickedPicture {
    QByteArray bytes;
    QString fileName;
    // "image/" and the text after the path's last ".", case as written.
    QString mime;
};

// "image/" followed by the text after the last "." of the path (promo.GIF:
// image/GIF).
QString imageMimeFromPath(const QString &path);

// The picture of a data URI: the Base64 text after its last ",", trimmed.
QImage imageFromDataUri(const QString &uri);

// Asks for one picture file. A file over the display's limit shows the
// failure toast with `tooLargeKey` translated and gives nothing, as do a
// cancel and an unreadable file (those silently).
QCoro::Task<std::optional<PickedPicture>> pickDisplayPicture(ImagePickerService &picker, QString tooLargeKey);

// A caption above a field or a row of choices.
QLabel *fieldLabel(const QString &text, QWidget *parent);

// The Save button of a section's header.
QPushButton *newSaveButton();

// The colour row's swatch: the stored text read as a colour, brand teal when
// it is none.
QColor swatchColor(const QString &stored);
// The stored colour text with "#" in front when it has none.
QString shownColorText(const QString &stored);

// One of the settings screen's icons ("assets/cfd/<name>.svg") in one colour.
QPixmap settingsIcon(const QString &name, int size, const QColor &color);

}   // namespace cfd
