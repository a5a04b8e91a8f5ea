#pragma once

#include "core/image/app_image_config.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>

class AppImageProvider;
class CropView;
class ImagePickerService;
class ProgressSpinner;
class QLabel;
class QPushButton;
class QToolButton;

// Cuts a picture to 3 : 2 and saves it at 600 x 400; closes with the file's path.
class ImageEditorDialog : public QDialog {
    Q_OBJECT

public:
    ImageEditorDialog(AppImageProvider &provider, ImagePickerService &service, QByteArray bytes,
                      AppImageConfig config = {}, QWidget *parent = nullptr);

    // Opens the editor over `context`: the saved file's path, or nothing.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, AppImageProvider &provider,
                                                    ImagePickerService &service, QByteArray bytes);

    const std::optional<QString> &path() const { return m_path; }
    CropView *cropView() const { return m_view; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *closeButton() const { return m_close; }

    // What the done button runs.
    QCoro::Task<> done();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppImageProvider &m_provider;
    ImagePickerService &m_service;
    AppImageConfig m_config;
    bool m_started = false;
    std::optional<QString> m_path;
    CropView *m_view;
    ProgressSpinner *m_viewSpinner;
    QPushButton *m_done;
    ProgressSpinner *m_doneSpinner;
    QPushButton *m_cancel;
    QToolButton *m_close;
};
