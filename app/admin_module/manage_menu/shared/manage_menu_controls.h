#pragma once

#include "shared/controls/custom_search_field.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>

class QHBoxLayout;

namespace managemenu {

// The masters of the menu screen, in the order of its tab strip.
enum class ManageMenuTab { items, categories, variants, choices, extras };

// "ManageMenuTab." and the member's name.
QString tabName(ManageMenuTab tab);

// The menu screens' button: filled in the accent colour, or outlined; grey
// and inert when disabled; a spinner in place of its content while busy.
class ManageMenuButton : public QPushButton {
    Q_OBJECT

public:
    struct Look {
        bool outlined = false;
        QColor textColor;     // invalid: white when filled, accent when outlined
        QColor borderColor;   // invalid: none when filled, accent when outlined
        int height = 46;
        int radius = 8;
        int fontSize = 14;
        bool fullWidth = false;   // as wide as the layout allows
    };

    ManageMenuButton(const QString &label, const QIcon &icon, Look look, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // Takes taps only while enabled and not busy.
    bool isUsable() const { return isEnabled() && !m_busy; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    bool m_busy = false;
};

// The search box of the menu lists: the shared search field with a clear
// control that shows while there is text. It filters nothing: the owner
// watches textChanged.
class ManageMenuSearchField : public CustomSearchField {
    Q_OBJECT

public:
    ManageMenuSearchField(const QString &hintText, std::function<void()> onClear, QWidget *parent = nullptr);

    // Empties the box, then runs the clear action.
    void clearSearch();
    QAction *clearAction() const { return m_clear; }

private:
    QAction *m_clear;
    std::function<void()> m_onClear;
};

// The strip of master tabs, scrolling sideways when narrow. It shows the
// tabs it is given (those built so far), in the order of ManageMenuTab.
class ManageMenuTabBar : public QWidget {
    Q_OBJECT

public:
    ManageMenuTabBar(QList<ManageMenuTab> tabs, ManageMenuTab selected, QWidget *parent = nullptr);

    void setSelectedTab(ManageMenuTab tab);
    ManageMenuTab selectedTab() const { return m_selected; }
    QAbstractButton *buttonOf(ManageMenuTab tab) const;

signals:
    // Also for the tab already selected.
    void tabSelected(managemenu::ManageMenuTab tab);

private:
    QList<QAbstractButton *> m_buttons;
    QList<ManageMenuTab> m_tabs;
    ManageMenuTab m_selected;
};

// The delete question: a red bin, the title, the message, then "cancel"
// (rejects) and the confirm label (accepts; inert with a spinner while busy).
class DeleteConfirmDialog : public QDialog {
    Q_OBJECT

public:
    // An empty confirm label reads the key "delete".
    DeleteConfirmDialog(const QString &title, const QString &message, const QString &confirmText,
                        QWidget *parent = nullptr);

    void setBusy(bool busy);
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

}   // namespace managemenu
