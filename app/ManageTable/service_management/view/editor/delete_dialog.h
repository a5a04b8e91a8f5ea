#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class QPushButton;

namespace managetable {

// Asks before the selected tables (or another thing of the editor) are
// deleted; deletes nothing itself.
class DeleteDialog : public QDialog {
    Q_OBJECT

public:
    DeleteDialog(const QString &serviceType, bool isMultiple, QWidget *parent = nullptr);
    DeleteDialog(QWidget *parent, const QString &question);

    // True only for "yes"; "no" and a dismissed dialog give false.
    static QCoro::Task<bool> ask(QWidget *parent, QString serviceType, bool isMultiple);
    static QCoro::Task<bool> ask(QWidget *parent, QString question);

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

private:
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};

// The type's singular or plural word; empty for a type without words.
QString serviceWord(const QString &serviceType, bool plural);

}   // namespace managetable
