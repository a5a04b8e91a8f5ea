#pragma once

#include <QWidget>

#include <functional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QScrollArea;
class QVBoxLayout;

namespace manageitem {

// What the add and edit item screens share: the phone or back-office header,
// the scrolling sections above an action bar that stays in view, the layout
// chosen again when the window crosses the phone width, and the one call of
// `closed` when the screen leaves the navigation stack.
class ItemFormScreen : public QWidget {
    Q_OBJECT

public:
    ~ItemFormScreen() override;

    bool isPhoneLayout() const { return m_phone; }

protected:
    ItemFormScreen(const QString &title, std::function<void(bool saved)> closed, QWidget *parent);

    // Builds the sections and the action bar for the layout; called again
    // after the layout changes (everything shown lives in the form).
    virtual QWidget *buildSections(bool phone) = 0;
    virtual QWidget *buildActions(bool phone) = 0;
    // Puts the body in place: the sections over the action bar, or what the
    // screen shows instead (loading, failure).
    void rebuild();
    // The body's slot: the edit screen shows its loading and failure views here.
    QVBoxLayout *bodyColumn() const { return m_bodyColumn; }
    virtual QWidget *bodyReplacement() { return nullptr; }

    // Leaves the stack (when on it) and reports once.
    void finish(bool saved);
    // Reports once without leaving: the screen was replaced.
    void reportClosed(bool saved);

    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(bool)> m_closed;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    QVBoxLayout *m_bodyColumn;
    QWidget *m_body = nullptr;
    bool m_phone = false;
    bool m_built = false;
    bool m_wasShown = false;
    bool m_reported = false;
    bool m_leavingSaved = false;
};

}   // namespace manageitem
