#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace managetable {

class AddServiceProvider;
class LimitedTextField;
class MainPageProvider;

// Adds one table, or in edit mode saves the number and person count of the
// editor's first selected table. A view over the add-table holder: its
// texts and errors live there and it rebuilds on every notice.
class SingleAdd : public QWidget {
    Q_OBJECT

public:
    // `service` (edit mode) holds the edited table; `phone` picks the
    // narrow layout with the close button.
    SingleAdd(MainPageProvider &editor, AddServiceProvider &holder, bool isEdit,
              std::optional<shop::ServiceModel> service, bool phone, QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_addButton; }
    LimitedTextField *tableNoField() const { return m_tableNo; }
    LimitedTextField *personsField() const { return m_persons; }
    // Null when the form asks for no section.
    LimitedTextField *sectionField() const { return m_section; }

signals:
    // After a successful add or save (true) or the close button (false).
    void closeRequested(bool result);

private:
    void refresh();
    void submit();

    MainPageProvider &m_editor;
    AddServiceProvider &m_holder;
    bool m_isEdit;
    std::optional<shop::ServiceModel> m_service;
    bool m_busy = false;
    LimitedTextField *m_tableNo = nullptr;
    LimitedTextField *m_persons = nullptr;
    LimitedTextField *m_section = nullptr;
    QPushButton *m_addButton = nullptr;
};

}   // namespace managetable
