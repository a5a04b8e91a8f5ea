#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace managetable {

class ApiRepository;
class LimitedTextField;
class MainPageProvider;

// The floors with rename and delete controls; the floor named "Default
// Layout" has none. Rebuilt on every notice of the editor state, which
// holds the rename mode, its text and its error.
class EditFloorDialog : public QWidget {
    Q_OBJECT

public:
    EditFloorDialog(MainPageProvider &editor, ApiRepository &api, bool phone, QWidget *parent = nullptr);

    // Asks first; deletes on the server, then here once it said "success".
    QCoro::Task<> deleteFloor(QString floorId);
    // The confirmation; tests answer it in place of the user.
    std::function<QCoro::Task<bool>(QWidget *)> confirmDelete;

private:
    void rebuild();
    QWidget *floorItem(const QString &floorId, const QString &name, bool editing, QWidget *parent);
    QWidget *controls(const QString &floorId, const QString &name, bool editing, QWidget *parent);
    void startRename(const QString &floorId, const QString &name);
    void save(const QString &floorId);

    MainPageProvider &m_editor;
    ApiRepository &m_api;
    bool m_phone;
    QWidget *m_content = nullptr;
    QString m_deletingFloorId;
};

// The question before a floor goes: closes with true for "yes".
class FloorDeleteDialog : public QDialog {
    Q_OBJECT

public:
    explicit FloorDeleteDialog(QWidget *parent = nullptr);

    static QCoro::Task<bool> ask(QWidget *context);
};

// The add-floor dialog (on phones with the floor list below) and the
// edit-and-delete-floor dialog.
class FloorModal : public QDialog {
    Q_OBJECT

public:
    enum class Kind { add, edit };

    FloorModal(Kind kind, MainPageProvider &editor, ApiRepository &api, QWidget *context);

    LimitedTextField *nameField() const { return m_name; }
    QPushButton *addButton() const { return m_add; }
    EditFloorDialog *floorList() const { return m_list; }

    void reject() override;

private:
    void add();

    Kind m_kind;
    MainPageProvider &m_editor;
    LimitedTextField *m_name = nullptr;
    QPushButton *m_add = nullptr;
    EditFloorDialog *m_list = nullptr;
};

}   // namespace managetable
