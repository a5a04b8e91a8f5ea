#pragma once

#include <QWidget>

namespace onlineorder {

// The empty state of a desk list: a picture and "<title> not found".
class NotFoundWidget : public QWidget {
    Q_OBJECT

public:
    explicit NotFoundWidget(const QString &title, QWidget *parent = nullptr);
};

}   // namespace onlineorder
