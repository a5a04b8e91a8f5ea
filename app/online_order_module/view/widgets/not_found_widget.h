#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace onlineorder {

class NotFoundPicture;

// The empty state of a desk list: a picture and "<title> not found".
class NotFoundWidget : public QWidget {
    Q_OBJECT

public:
    explicit NotFoundWidget(const QString &title, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString text() const;
    NotFoundPicture *picture() const { return m_picture; }

private:
    NotFoundPicture *m_picture = nullptr;
    QLabel *m_text = nullptr;
};

}   // namespace onlineorder
