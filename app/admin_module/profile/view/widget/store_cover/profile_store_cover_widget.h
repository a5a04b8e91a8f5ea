#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QProgressBar;
class QPushButton;

namespace profile {

class ProfileCustomButton;

// Asks before something stored is removed: true on Delete, false on Cancel,
// nothing when closed otherwise.
class ProfileDeleteConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    ProfileDeleteConfirmationDialog(const QString &title, const QString &message, QWidget *parent = nullptr);
    // Shows it and waits; true only for Delete.
    static bool confirm(QWidget *host, const QString &title, const QString &message);
};

// The crop area: the picture with a frame of a fixed ratio the owner moves
// and widens; outside it the picture is darkened.
class ProfileCropArea : public QWidget {
    Q_OBJECT

public:
    ProfileCropArea(QImage picture, double ratio, QWidget *parent = nullptr);
    // The part of the picture inside the frame, JPEG encoded.
    QByteArray crop() const;
    QRectF frameInPicture() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRectF shownPicture() const;
    void clampFrame();

    QImage m_picture;
    double m_ratio;
    QRectF m_frame;   // in picture pixels
    QPointF m_last;
};

// The cover: the stored one or the crop waiting for Save, shown as the
// header and as the application will show it; Replace, Remove and Save.
class ProfileStoreCoverWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    static constexpr double kCropRatio = 2.873134328358209;   // 385 : 134

    ProfileStoreCoverWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    ProfileCustomButton *saveButton() const { return m_save; }
    // A picked picture: over 5 MiB refused, else kept and the crop dialog opened.
    void acceptPicked(const QString &path);

private:
    void rebuild();
    void pickImage();
    void showCropDialog();
    void remove();

    ProfileCustomButton *m_save;
    QWidget *m_uploadBox;
    QWidget *m_previewPart;
    QLabel *m_header;
    QLabel *m_application;
    QWidget *m_applicationPart;
    ProfileCustomButton *m_replace;
    QPushButton *m_remove;
    QProgressBar *m_progress;
    QString m_shown;
};

}   // namespace profile
