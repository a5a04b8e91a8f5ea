#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class ImagePickerService;
class ProgressSpinner;
class QPushButton;
class QToolButton;

// One shape the icon crop dialog can cut to.
struct IconCropRatio {
    QString option;   // "16:9", "8:5", "7:5", "4:3", "Circle"
    double ratio;     // width / height of the cut
    QString label;
    QSizeF outline;   // the little outline drawn above the label
    bool circle = false;

    static const QList<IconCropRatio> &all();
    static const IconCropRatio &byOption(const QString &option);
};

// The still preview of the cut: the picture filling a box of the ratio,
// round or with small corners, outlined.
class IconCropPreview : public QWidget {
    Q_OBJECT

public:
    IconCropPreview(QImage picture, QWidget *parent = nullptr);
    void setRatio(const IconCropRatio &ratio);
    // The box of the ratio inside the area less 40 pixels each way.
    static QRectF previewBox(const QSizeF &area, double ratio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    IconCropRatio m_ratio;
};

// Cuts an icon or photo to one of five shapes and saves it as PNG; closes
// with the file's path.
class UploadIconCropDialog : public QDialog {
    Q_OBJECT

public:
    UploadIconCropDialog(ImagePickerService &service, QByteArray imageBytes, QImage decodedImage, bool circleOnly,
                         QString title, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<QString>> show(QWidget *context, ImagePickerService &service,
                                                    QByteArray imageBytes, QImage decodedImage, bool circleOnly,
                                                    QString title);

    const std::optional<QString> &path() const { return m_path; }
    const QString &selectedRatio() const { return m_selectedRatio; }
    bool isProcessing() const { return m_isProcessing; }
    QList<QToolButton *> ratioButtons() const { return m_ratioButtons; }
    QWidget *ratioRow() const { return m_ratioRow; }
    QPushButton *doneButton() const { return m_done; }
    QToolButton *closeButton() const { return m_close; }

    void selectRatio(const QString &option);
    void done();

private:
    void refresh();

    ImagePickerService &m_service;
    QByteArray m_imageBytes;
    QImage m_decodedImage;
    bool m_circleOnly;
    QString m_selectedRatio = QStringLiteral("Circle");
    bool m_isProcessing = false;
    std::optional<QString> m_path;
    IconCropPreview *m_preview;
    QWidget *m_ratioRow;
    QList<QToolButton *> m_ratioButtons;
    QPushButton *m_done;
    ProgressSpinner *m_doneSpinner;
    QToolButton *m_close;
};
