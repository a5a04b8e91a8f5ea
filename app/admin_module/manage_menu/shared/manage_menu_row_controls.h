#pragma once

#include <QAbstractButton>

class QTimer;

namespace managemenu {

// A square 32 x 32 control of a row.
class ManageMenuSquareButton : public QAbstractButton {
    Q_OBJECT

public:
    QSize sizeHint() const override;

protected:
    enum class Kind { edit, remove };
    ManageMenuSquareButton(Kind kind, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

class ManageMenuEditButton : public ManageMenuSquareButton {
    Q_OBJECT

public:
    explicit ManageMenuEditButton(QWidget *parent = nullptr) : ManageMenuSquareButton(Kind::edit, parent) {}
};

// It has no busy look: rows put the deleting indicator in its place.
class ManageMenuDeleteButton : public ManageMenuSquareButton {
    Q_OBJECT

public:
    explicit ManageMenuDeleteButton(QWidget *parent = nullptr) : ManageMenuSquareButton(Kind::remove, parent) {}
};

// The active / inactive switch of a record. It keeps no state of its own:
// a tap reports the wanted position and the owner sets the value it gets.
// While loading a spinner stands in its place and taps do nothing.
class ManageMenuStatusSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ManageMenuStatusSwitch(QWidget *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    QSize sizeHint() const override;

signals:
    void changeRequested(bool value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_value = false;
    bool m_loading = false;
    QTimer *m_turn;
};

}   // namespace managemenu
