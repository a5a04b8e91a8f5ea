#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace managetable {

class AddServiceProvider;
class LimitedTextField;
class MainPageProvider;

// Adds a numbered run of tables (From to To, each with a prefix or a
// postfix) in one request. A view over the add-table holder.
class BulkAdd : public QWidget {
    Q_OBJECT

public:
    BulkAdd(MainPageProvider &editor, AddServiceProvider &holder, bool phone, QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_addButton; }
    QRadioButton *prefixChoice() const { return m_prefixChoice; }
    QRadioButton *postfixChoice() const { return m_postfixChoice; }
    LimitedTextField *fromField() const { return m_from; }
    LimitedTextField *toField() const { return m_to; }
    LimitedTextField *prefixField() const { return m_prefix; }
    LimitedTextField *postfixField() const { return m_postfix; }
    LimitedTextField *personsField() const { return m_persons; }
    LimitedTextField *sectionField() const { return m_section; }

signals:
    // After a successful add.
    void closeRequested(bool result);

private:
    void refresh();
    void chooseAffix(const QString &value);
    void validateFromTo();
    void submit();

    MainPageProvider &m_editor;
    AddServiceProvider &m_holder;
    bool m_busy = false;
    QRadioButton *m_prefixChoice = nullptr;
    QRadioButton *m_postfixChoice = nullptr;
    LimitedTextField *m_prefix = nullptr;
    LimitedTextField *m_postfix = nullptr;
    LimitedTextField *m_from = nullptr;
    LimitedTextField *m_to = nullptr;
    LimitedTextField *m_persons = nullptr;
    LimitedTextField *m_section = nullptr;
    QPushButton *m_addButton = nullptr;
};

}   // namespace managetable
