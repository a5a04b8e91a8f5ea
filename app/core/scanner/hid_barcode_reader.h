#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QEvent;

// Reads a keyboard-emulating barcode scanner. A scanner types its code a few
// milliseconds per key and usually ends it with Enter or Tab; a person types
// far slower, so keys more than 120 ms apart start a new code and codes
// shorter than three characters are dropped.
class HidBarcodeReader {
public:
    using CodeCallback = std::function<void(const QString &code)>;

    // The single-shot timer that completes a code when no key has come for a
    // while; tests give a fake one driven by their own clock.
    class IdleTimer {
    public:
        virtual ~IdleTimer() = default;
        virtual void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) = 0;
        virtual void cancel() = 0;
    };

    static constexpr int kMinLength = 3;
    static constexpr std::chrono::milliseconds kInterKeyGap{120};
    static constexpr std::chrono::milliseconds kIdleTime{160};

    // Without a timer, a QTimer is used.
    explicit HidBarcodeReader(CodeCallback onCode, std::unique_ptr<IdleTimer> idleTimer = nullptr);
    ~HidBarcodeReader();
    HidBarcodeReader(const HidBarcodeReader &) = delete;
    HidBarcodeReader &operator=(const HidBarcodeReader &) = delete;

    // True when the reader took the event (a character of a code, the end
    // key of a delivered code, or a release while a code is in progress).
    bool handleKeyEvent(const QEvent *event);

    bool isAssembling() const { return !m_buffer.isEmpty(); }
    void dispose();

private:
    // Delivers the buffer when it is long enough; true when it did.
    bool flush();
    void reset();

    CodeCallback m_onCode;
    std::unique_ptr<IdleTimer> m_timer;
    QString m_buffer;
    std::optional<quint64> m_lastKeyTime;
    bool m_timerRunning = false;
};
