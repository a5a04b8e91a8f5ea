#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

class QComboBox;

namespace cfd {

// A label above a framed drop-down that fills its width. The items carry
// values of the user's type; choosing one calls the handler with its value.
class CfdDropdown : public QWidget {
    Q_OBJECT

public:
    using Item = std::pair<QString, QVariant>;   // shown text, value

    CfdDropdown(const QString &label, const QList<Item> &items, std::function<void(const QVariant &)> onChange,
                QWidget *parent = nullptr);

    // Shows the item of this value; none selected when no item has it.
    void setValue(const QVariant &value);
    QComboBox *comboBox() const { return m_combo; }

private:
    QComboBox *m_combo = nullptr;
};

}   // namespace cfd
