#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace onlineorder {

// The accept dialog's message: a title, the message (plain or rich text)
// and one OK button. Closes with no result.
class ConvertToPosConfirmationDialog : public QDialog {
    Q_OBJECT

public:
    ConvertToPosConfirmationDialog(const QString &title, const QString &content, Qt::TextFormat format,
                                   QWidget *parent = nullptr);

    QLabel *contentLabel() const { return m_content; }
    QPushButton *okButton() const { return m_ok; }

private:
    QLabel *m_content;
    QPushButton *m_ok;
};

}   // namespace onlineorder
