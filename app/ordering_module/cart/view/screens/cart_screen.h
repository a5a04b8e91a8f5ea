#pragma once

#include <QWidget>

// The cart panel; on a narrow window a page of its own.
class CartScreen : public QWidget {
    Q_OBJECT

public:
    explicit CartScreen(QWidget *parent = nullptr);
};
