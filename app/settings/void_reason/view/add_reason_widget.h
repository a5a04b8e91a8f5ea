#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class BusyButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace settings {

class VoidReasonProvider;

// The add and edit form of a void reason: the reason text and its type,
// bound to the state holder's form state, and the button that saves it.
// On its own page (narrow screens) it has no heading of its own and a
// successful save calls `closePage`.
class AddReasonWidget : public QWidget {
    Q_OBJECT

public:
    AddReasonWidget(VoidReasonProvider &reasons, std::function<void()> closePage = {}, QWidget *parent = nullptr);

    QLineEdit *reasonField() const { return m_reasonField; }
    QComboBox *typeBox() const { return m_typeBox; }
    BusyButton *submitButton() const { return m_submit; }
    QToolButton *closeButton() const { return m_close; }

    // The submit steps: checks, saves and tells the outcome.
    QCoro::Task<> submit();

private:
    void follow();
    void fillTypes();

    VoidReasonProvider &m_reasons;
    std::function<void()> m_closePage;
    QLabel *m_heading = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_reasonField;
    QComboBox *m_typeBox;
    BusyButton *m_submit;
    QList<int> m_typeIds;
};

}   // namespace settings
