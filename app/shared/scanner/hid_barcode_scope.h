#pragma once

#include "core/scanner/hid_barcode_reader.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

// Wraps a screen and hands it the codes of a keyboard-emulating barcode
// scanner. It listens to every key event of the application, but only while
// it is shown, its window is the one the keys go to with nothing modal over
// it, no Control, Alt or Meta is held and no editable text field has the
// focus; everything else is left to the rest of the application.
class HidBarcodeScope : public QWidget {
    Q_OBJECT
public:
    using BarcodeHandler = std::function<void(const QString &code)>;

    // With `enabled` false the scope shows its content and reads no keys.
    // `idleTimer` replaces the reader's own timer (tests).
    HidBarcodeScope(QWidget *content, BarcodeHandler onBarcode, bool enabled = true, QWidget *parent = nullptr,
                    std::unique_ptr<HidBarcodeReader::IdleTimer> idleTimer = nullptr);
    ~HidBarcodeScope() override;

    void setOnBarcode(BarcodeHandler onBarcode) { m_onBarcode = std::move(onBarcode); }
    QWidget *content() const { return m_content; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool focusIsInTextField();
    bool isTopmost(const QWidget *receiver) const;

    QPointer<QWidget> m_content;
    BarcodeHandler m_onBarcode;
    bool m_enabled;
    std::unique_ptr<HidBarcodeReader::IdleTimer> m_pendingTimer;
    std::unique_ptr<HidBarcodeReader> m_reader;
    bool m_filterInstalled = false;
    QPointer<QWidget> m_cachedFocus;
    bool m_cachedFocusIsTextField = false;
};
