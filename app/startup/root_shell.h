#pragma once

#include <QWidget>

// The root of the user interface until the first screen exists: the app's
// background, filling the engine's view.
class RootShell : public QWidget {
    Q_OBJECT

public:
    explicit RootShell(QWidget *parent = nullptr);
};
