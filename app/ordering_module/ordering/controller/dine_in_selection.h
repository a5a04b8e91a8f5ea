#pragma once

#include <QObject>
#include <QString>

namespace ordering {

// The table and guest count of the next dine-in order, chosen on the table
// map and read when the cart is placed or held.
class DineInSelection : public QObject {
    Q_OBJECT

public:
    explicit DineInSelection(QObject *parent = nullptr);

    QString selectedTableNumber() const { return m_selectedTableNumber; }
    void setSelectedTableNumber(const QString &tableNo);
    int selectPersonDialogGuestCount() const { return m_selectPersonDialogGuestCount; }
    // A count below 1 is ignored.
    void setSelectPersonDialogGuestCount(int count);
    // False, after "Please select a table", for dine in without a table.
    bool checkTableSelection(bool isDineIn) const;

signals:
    void changed();

private:
    QString m_selectedTableNumber;
    int m_selectPersonDialogGuestCount = 1;
};

}   // namespace ordering
