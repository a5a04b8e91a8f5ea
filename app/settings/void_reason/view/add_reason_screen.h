#pragma once

#include <QWidget>

namespace settings {

class AddReasonWidget;
class VoidReasonProvider;

// Narrow screens: the add and edit form on a page of its own, closed by a
// successful save.
class AddReasonScreen : public QWidget {
    Q_OBJECT

public:
    explicit AddReasonScreen(VoidReasonProvider &reasons, QWidget *parent = nullptr);

    AddReasonWidget *form() const { return m_form; }

private:
    AddReasonWidget *m_form;
};

}   // namespace settings
