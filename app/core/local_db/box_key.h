#pragma once

#include <QString>

#include <variant>

namespace localdb {

// The key of a box entry: a non-negative 32-bit integer or a text of at most
// 255 UTF-8 bytes. Integer keys sort before text keys; texts sort by their
// UTF-16 code units.
class BoxKey {
public:
    static constexpr int kMaxTextBytes = 255;

    BoxKey(quint32 key) : m_key(key) {}
    // A negative integer or one above 2^32 - 1 makes an invalid key.
    BoxKey(int key) : BoxKey(qint64(key)) {}
    BoxKey(qint64 key);
    BoxKey(QString key) : m_key(std::move(key)) {}
    BoxKey(const char *key) : m_key(QString::fromUtf8(key)) {}

    bool isInteger() const { return m_key.index() == 0; }
    bool isText() const { return m_key.index() == 1; }
    quint32 integer() const { return isInteger() ? std::get<0>(m_key) : 0; }
    QString text() const { return isText() ? std::get<1>(m_key) : QString(); }

    // An empty text when the key can be stored, otherwise the reason.
    QString invalidReason() const;
    bool isValid() const { return invalidReason().isEmpty(); }

    // The key as text, for messages.
    QString toString() const;

    // Out of line, as every record that knows its box holds a key: the
    // variant's visitation is costly to compile.
    BoxKey(const BoxKey &other);
    BoxKey(BoxKey &&other) noexcept;
    BoxKey &operator=(const BoxKey &other);
    BoxKey &operator=(BoxKey &&other) noexcept;
    ~BoxKey();

    friend bool operator==(const BoxKey &a, const BoxKey &b);
    // An invalid key holds 0 as its integer; it must not match key 0.
    friend bool operator<(const BoxKey &a, const BoxKey &b);

private:
    std::variant<quint32, QString> m_key;
    bool m_valid = true;
};

}   // namespace localdb
