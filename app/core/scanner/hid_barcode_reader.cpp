/*
 * Collects printable key presses into a buffer and delivers them as one code, when an end key
 * arrives or the idle timer fires. Both ways go through flush(), which empties the buffer before
 * it judges the length.
 */
#include "core/scanner/hid_barcode_reader.h"

#include <QKeyEvent>
#include <QTimer>

namespace {

class QtIdleTimer final : public HidBarcodeReader::IdleTimer {
public:
    QtIdleTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // A copy: the code callback may end the reader that owns us.
            const auto onTimeout = m_onTimeout;
            if (onTimeout)
                onTimeout();
        });
    }
    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        m_onTimeout = std::move(onTimeout);
        m_timer.start(interval);
    }
    void cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

bool isEndKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
}

}   // namespace

HidBarcodeReader::HidBarcodeReader(CodeCallback onCode, std::unique_ptr<IdleTimer> idleTimer)
    : m_onCode(std::move(onCode)), m_timer(idleTimer ? std::move(idleTimer) : std::make_unique<QtIdleTimer>())
{
}

HidBarcodeReader::~HidBarcodeReader()
{
    dispose();
}

bool HidBarcodeReader::handleKeyEvent(const QEvent *event)
{
    if (!event)
        return false;
    // The release of an end key comes after flush() has emptied the buffer, so it is not taken.
    if (event->type() == QEvent::KeyRelease)
        return isAssembling();
    if (event->type() != QEvent::KeyPress)
        return false;

    const auto *key = static_cast<const QKeyEvent *>(event);
    if (isEndKey(key->key()))
        return flush();

    // Keys without text, such as Shift, leave the buffer alone, so they do not break up a code.
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;

    // The event's own time stamp, so that a busy event loop does not split
    // a code whose keys were typed in time.
    const quint64 now = key->timestamp();
    // The difference is unsigned, hence the test for a later stamp first. Keys at 1000 and 1120
    // stay together; a key at 1121 would start anew.
    if (m_lastKeyTime && now > *m_lastKeyTime && now - *m_lastKeyTime > quint64(kInterKeyGap.count()))
        reset();
    m_buffer += text;
    m_lastKeyTime = now;
    if (m_timerRunning)
        m_timer->cancel();
    m_timerRunning = true;
    m_timer->start(kIdleTime, [this] {
        // The timer has already fired, so the flag is cleared first and reset() does not cancel
        // it.
        m_timerRunning = false;
        flush();
    });
    return true;
}

void HidBarcodeReader::dispose()
{
    if (m_timerRunning && m_timer)
        m_timer->cancel();
    m_timerRunning = false;
}

bool HidBarcodeReader::flush()
{
    // Copied and reset before the callback, so the reader is already empty if the callback sends
    // it new keys.
    const QString code = m_buffer;
    reset();
    if (code.size() < kMinLength)
        return false;
    if (m_onCode)
        m_onCode(code);
    return true;
}

void HidBarcodeReader::reset()
{
    m_buffer.clear();
    m_lastKeyTime.reset();
    if (m_timerRunning)
        m_timer->cancel();
    m_timerRunning = false;
}
