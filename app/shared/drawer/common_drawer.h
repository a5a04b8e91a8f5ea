#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QFrame>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QVBoxLayout;

// The counter's side drawer: the places and tools of the ordering screen
// (and, in its reduced form, of the online-order desk's dashboard form).
// Built anew at every opening from the login and demo flags; holds no state.
// Each entry is a button named after its title key ("order_detail_reports",
// "Languages", "version"), for tests.
class CommonDrawer : public QFrame {
    Q_OBJECT

public:
    CommonDrawer(bool reduced, const ChromeContext &context, QWidget *parent = nullptr);

    // Shows a new drawer at the start edge of `screen` over a dimmed
    // backdrop; it goes away when it asks to close or the backdrop is tapped.
    static CommonDrawer *openOver(QWidget *screen, bool reduced, const ChromeContext &context);

    // The entries shown, top to bottom, by title key.
    QStringList entryKeys() const;
    QAbstractButton *entry(const QString &key) const;
    bool printerGroupExpanded() const;
    QCheckBox *cashDrawerCheckBox() const { return m_cashDrawerBox; }

signals:
    // The drawer is done: the holder closes it.
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAbstractButton *addItem(const QString &key, const QString &title, const QString &picture,
                             std::function<void()> onTap, int maxLines = 2);
    void addPrinterGroup();
    QAbstractButton *addChild(QVBoxLayout *into, const QString &key, std::function<void()> onTap,
                              bool checkBox = false);
    // Closes the drawer, then opens the screen on top of the current one.
    void closeThenOpen(const std::function<QWidget *()> &opener);
    void closeThenRun(const std::function<void(QWidget *)> &dialog);
    QWidget *dialogParent() const;
    void clearCart();
    void goHome(bool demo);

    bool m_reduced;
    ChromeContext m_context;
    QVBoxLayout *m_list = nullptr;
    QWidget *m_printerChildren = nullptr;
    QCheckBox *m_cashDrawerBox = nullptr;
    QList<QAbstractButton *> m_entries;
};
