#pragma once

#include <QObject>
#include <QString>

#include <array>

namespace manageoutlet {

// The form state of one outlet's details: twelve text fields, all empty.
// Each form gets its own holder.
class OutletInformationProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kFieldCount = 12;

    explicit OutletInformationProvider(QObject *parent = nullptr);

    const QString &field(int index) const { return m_fields.at(index); }
    bool isDisposed() const { return m_disposed; }
    // Lets go of the fields' texts; the holder takes no edits after it.
    void dispose();

signals:
    void changed();

private:
    std::array<QString, kFieldCount> m_fields;
    bool m_disposed = false;
};

}   // namespace manageoutlet
