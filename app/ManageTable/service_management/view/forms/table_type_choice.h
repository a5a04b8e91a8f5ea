#pragma once

#include <QWidget>

class QAbstractButton;

namespace managetable {

class AddServiceProvider;

// One table or a numbered run: toggle buttons on phones, radio tiles on
// wider screens. Shows and sets the add-table holder's table type.
class TableTypeChoice : public QWidget {
    Q_OBJECT

public:
    TableTypeChoice(AddServiceProvider &holder, bool phone, const QString &singleLabel, const QString &bulkLabel,
                    QWidget *parent = nullptr);

    QAbstractButton *singleButton() const { return m_single; }
    QAbstractButton *bulkButton() const { return m_bulk; }

private:
    void refresh();

    AddServiceProvider &m_holder;
    QAbstractButton *m_single = nullptr;
    QAbstractButton *m_bulk = nullptr;
};

}   // namespace managetable
