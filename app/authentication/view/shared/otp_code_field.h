#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

// A one-time code entered in six boxes of one digit each. Typing moves on to
// the next box, backspace in an empty box goes back, and a pasted code fills
// the boxes from the one pasted into.
class OtpCodeField : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLength = 6;

    explicit OtpCodeField(QWidget *parent = nullptr);

    QString code() const;
    // Empties the boxes for the next try; not an entry, so no codeChanged().
    void clear();
    const QList<QLineEdit *> &boxes() const { return m_boxes; }

signals:
    // Each edit by the user.
    void codeChanged(const QString &code);
    // The sixth digit is in.
    void completed(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onEdited(int index, const QString &text);

    QList<QLineEdit *> m_boxes;
};
