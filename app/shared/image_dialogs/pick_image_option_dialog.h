#pragma once

#include "core/image/app_image_config.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class AppImageProvider;
class ImagePickerService;
class QToolButton;

// Asks where a record's picture comes from: the computer (then the editor)
// or the stock-image search. The chosen file ends in
// AppImageProvider::selectedImage().
class PickImageOptionDialog : public QDialog {
    Q_OBJECT

public:
    PickImageOptionDialog(AppImageProvider &provider, ImagePickerService &service, AppImageConfig config = {},
                          QWidget *parent = nullptr);

    // Shows the dialog over `parent` with the shared provider and service;
    // it deletes itself when closed.
    static PickImageOptionDialog *present(QWidget *parent, AppImageConfig config = {});

    const std::optional<QString> &path() const { return m_path; }
    QToolButton *galleryOption() const { return m_gallery; }
    QToolButton *searchOption() const { return m_search; }
    QToolButton *closeButton() const { return m_close; }

    QCoro::Task<> pickFromGallery();
    void openSearch();

private:
    AppImageProvider &m_provider;
    ImagePickerService &m_service;
    AppImageConfig m_config;
    std::optional<QString> m_path;
    bool m_picking = false;
    QToolButton *m_gallery;
    QToolButton *m_search;
    QToolButton *m_close;
};
