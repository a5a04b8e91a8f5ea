#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QVBoxLayout;

namespace settings {

class AddReasonWidget;
class ReasonListWidget;
class VoidReasonProvider;

// The void-reason settings: on wide screens the reason list and the add and
// edit form side by side; on narrow ones the list alone, the form opening
// on a page of its own. Reloads the reason types and the shop's reasons
// each time it opens.
class VoidReasonScreen : public QWidget {
    Q_OBJECT

public:
    explicit VoidReasonScreen(VoidReasonProvider &reasons, QWidget *parent = nullptr);

    ReasonListWidget *list() const { return m_list; }
    AddReasonWidget *form() const { return m_form; }

    // The phone header of the screen and of its form page.
    static CustomMobileAppBar *mobileBar(QWidget *parent);
    // A white page with a margin-free column, for the screen and its form page.
    static QVBoxLayout *whitePage(QWidget *page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    VoidReasonProvider &m_reasons;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    ReasonListWidget *m_list;
    AddReasonWidget *m_form;
    bool m_loaded = false;
};

}   // namespace settings
