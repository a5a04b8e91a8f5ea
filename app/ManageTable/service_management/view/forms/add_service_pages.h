#pragma once

#include <QWidget>

class QPushButton;

namespace managetable {

class AddServiceProvider;
class MainPageProvider;

// Page 1 of the add-service screen: which kind of service to add.
class ServiceSelectionWidget : public QWidget {
    Q_OBJECT

public:
    ServiceSelectionWidget(MainPageProvider &editor, AddServiceProvider &addState, QWidget *parent = nullptr);

    QPushButton *continueButton() const { return m_continue; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void refresh();
    void fitWidth();

    AddServiceProvider &m_holder;
    QWidget *m_content = nullptr;
    QPushButton *m_continue = nullptr;
    bool m_phone = false;
};

// Page 2 of the add-service screen: the tables of the new service. A
// successful add (or a stored pickup counter) closes the screen holding it.
class TableSelectionWidget : public QWidget {
    Q_OBJECT

public:
    TableSelectionWidget(MainPageProvider &editor, AddServiceProvider &addState, QWidget *parent = nullptr);

signals:
    // The screen holding the page was closed after an add.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuildIfNeeded();
    void rebuild();
    void finish();

    MainPageProvider &m_editor;
    AddServiceProvider &m_holder;
    QWidget *m_content = nullptr;
    QString m_builtFor;
};

}   // namespace managetable
