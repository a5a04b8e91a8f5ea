#pragma once

#include <QObject>
#include <QStringList>

// The persons of an even split and their names; one for the process, so the
// count and the typed names are found again when the split screen reopens.
class SplitBillProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinPersons = 2;
    static constexpr int kMaxPersons = 20;

    explicit SplitBillProvider(QObject *parent = nullptr);

    int personCount() const { return int(m_names.size()); }
    QStringList names() const { return m_names; }

    void incrementPersonCount();
    void decrementPersonCount();
    void setName(int index, const QString &name);
    void reset();

signals:
    void changed();
    // After a reset every name field shows its default again.
    void namesReset();

private:
    QStringList m_names;
};
