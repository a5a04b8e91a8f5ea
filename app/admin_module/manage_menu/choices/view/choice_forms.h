#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class WrapLayout;

namespace managemenu {
class ManageMenuButton;
class ManageMenuTextField;
}   // namespace managemenu

namespace managechoice {

class ManageChoiceController;

// One option typed for a new group, with its remove control.
class ChoiceOptionChip : public QWidget {
    Q_OBJECT

public:
    ChoiceOptionChip(const QString &text, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QToolButton *removeButton() const { return m_remove; }

signals:
    void removeRequested(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QToolButton *m_remove;
};

// A new group's name and options. The typed options live in the holder, so
// they outlast the form; the form empties them when it first shows.
class AddChoiceForm : public QWidget {
    Q_OBJECT

public:
    // `onSaved` runs after a creation while the form is still shown.
    AddChoiceForm(ManageChoiceController &controller, std::function<void()> onSaved = {}, QWidget *parent = nullptr);

    managemenu::ManageMenuTextField *nameField() const { return m_name; }
    managemenu::ManageMenuTextField *optionField() const { return m_option; }
    managemenu::ManageMenuButton *addMoreButton() const { return m_addMore; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }
    QList<ChoiceOptionChip *> chips() const { return m_chips; }

    void addMore();
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    static QCoro::Task<> saving(QPointer<AddChoiceForm> form, QPointer<ManageChoiceController> controller,
                                QString name);

    ManageChoiceController &m_controller;
    std::function<void()> m_onSaved;
    managemenu::ManageMenuTextField *m_name;
    managemenu::ManageMenuTextField *m_option;
    managemenu::ManageMenuButton *m_addMore;
    managemenu::ManageMenuButton *m_save;
    QWidget *m_chipBox;
    WrapLayout *m_chipFlow;
    QList<ChoiceOptionChip *> m_chips;
    bool m_shown = false;
};

// The form in a card beside the groups' table on wide windows.
class AddChoicePanel : public QFrame {
    Q_OBJECT

public:
    AddChoicePanel(ManageChoiceController &controller, QWidget *parent = nullptr);
    AddChoiceForm *form() const { return m_form; }

private:
    AddChoiceForm *m_form;
};

// The form in a dialog on phones; accepted after a creation, rejected by
// its close control or a tap outside.
class AddChoiceDialog : public QDialog {
    Q_OBJECT

public:
    AddChoiceDialog(ManageChoiceController &controller, QWidget *parent = nullptr);
    AddChoiceForm *form() const { return m_form; }

private:
    AddChoiceForm *m_form;
};

}   // namespace managechoice
