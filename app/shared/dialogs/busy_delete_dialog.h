#pragma once

#include <QDialog>
#include <QPixmap>

class BusyButton;
class QPushButton;

// A question before a deletion that the dialog runs itself: an optional
// picture, the title, the message, "Cancel" (rejects) and the red delete
// button, which only says it was pressed (`deletePressed`) and shows a
// spinner while the owner's request runs (`setBusy`).
class BusyDeleteDialog : public QDialog {
    Q_OBJECT

public:
    BusyDeleteDialog(const QString &title, const QString &message, const QPixmap &picture, int width,
                     QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *deleteButton() const { return m_delete; }
    void setBusy(bool busy);

signals:
    void deletePressed();

private:
    QPushButton *m_cancel;
    BusyButton *m_delete;
};
