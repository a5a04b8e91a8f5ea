#pragma once

#include <QComboBox>

#include <functional>

// A drop-down of labelled values that shows the selected one only when an
// item carries it, else its hint in grey; without a change handler it is
// disabled.
class CustomDropdown : public QComboBox {
    Q_OBJECT

public:
    struct Item {
        QString key;   // what makes two values equal
        QString label;
    };

    explicit CustomDropdown(QString hint, QWidget *parent = nullptr);

    // The list is rebuilt only when items, selection or the handler change.
    void setItems(const QList<Item> &items, const QString &selectedKey, std::function<void(int)> onChanged);

private:
    QString m_hint;
    QList<Item> m_items;
    QString m_selected;
    std::function<void(int)> m_onChanged;
};
