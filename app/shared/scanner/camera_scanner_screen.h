#pragma once

#include "shared/scanner/camera_scanner_controller.h"

#include <QWidget>

#include <memory>
#include <optional>

class QToolButton;

// Shows the camera and returns the first code it reads, once. Leaving the
// screen without a scan returns nothing.
class CameraScannerScreen : public QWidget {
    Q_OBJECT
public:
    // Without a controller the default camera is used.
    explicit CameraScannerScreen(std::unique_ptr<CameraScannerController> controller = nullptr,
                                 QWidget *parent = nullptr);
    ~CameraScannerScreen() override;

    CameraScannerController *controller() const { return m_controller.get(); }
    QToolButton *torchButton() const { return m_torchButton; }
    bool isDone() const { return m_done; }

    // Takes one detection of the camera.
    void handleDetection(const QList<ScannedBarcode> &barcodes);
    // Leaves without a scan (the app bar's back button, closing the window).
    void leave();

signals:
    // Exactly once: the code read, or none when the user left.
    void finished(const std::optional<QString> &code);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(const std::optional<QString> &code);
    void updateTorchIcon();
    void placeOverlays();

    std::unique_ptr<CameraScannerController> m_controller;
    QWidget *m_body = nullptr;
    QWidget *m_preview = nullptr;
    QWidget *m_frame = nullptr;
    QToolButton *m_torchButton = nullptr;
    bool m_done = false;
    bool m_finished = false;
};
