#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QToolButton;

// The plain top bar of a narrow page: a back control and the title, nothing
// else. The back control closes the page that holds the bar and hands the
// title back to whoever opened it, through `closed`.
class CustomAppBar : public QFrame {
    Q_OBJECT

public:
    explicit CustomAppBar(QString title, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_titleLabel; }

signals:
    // The page was closed by the back control; `result` is the title.
    void closed(const QString &result);

private:
    void goBack();

    QString m_title;
    QToolButton *m_back;
    QLabel *m_titleLabel;
};
