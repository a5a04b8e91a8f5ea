#pragma once

#include <QFrame>
#include <QImage>

#include <optional>

class ImagePickerService;
class QLabel;
class QStackedLayout;

namespace cfd {

class CfdSettingsController;

// The dashed box of the display's logo: the picture fitted inside with a
// round cross that removes it, or an upload button and its description.
// Pictures over the display's limit are refused with a toast.
class LogoUploadBox : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 140;

    LogoUploadBox(CfdSettingsController &controller, ImagePickerService &picker, QWidget *parent = nullptr);

    bool showsLogo() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void fitPreview();

    CfdSettingsController &m_controller;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_picture = nullptr;
    QImage m_image;
    std::optional<QString> m_shownUri;
    bool m_built = false;
};

}   // namespace cfd
