#pragma once

#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QVector>

#include <functional>

class QWidget;

// The one stack of screens on the main window. Screens are owned by the
// stack: a screen that is popped or replaced is deleted on a later turn, so a
// screen may pop itself from inside one of its own slots.
class Navigator : public QObject {
    Q_OBJECT

public:
    // Makes a screen; kept with the screens pushed from one, so that they can
    // be made again in a newly chosen language.
    using Build = std::function<QWidget *()>;

    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // Where the screens are shown; until then pushes are kept and shown once
    // a host is attached. Attaching again moves the stack to the new host.
    void attach(QStackedWidget *host);
    QStackedWidget *host() const { return m_host; }

    void push(QWidget *screen);
    void push(const Build &build);
    // Replaces the top screen (or pushes on an empty stack).
    void pushReplacement(QWidget *screen);
    // Clears the stack and shows only this screen.
    void pushAndRemoveAll(QWidget *screen);
    void pushAndRemoveAll(const Build &build);

    // Makes every screen that was pushed from its builder again, in place, so
    // that it reads the texts of the language now chosen; screens marked with
    // `markFollowsLanguage` rebuild themselves and are left. Returns how many
    // were made again.
    int rebuildForLanguage();
    // False when only the first screen (or none) is left.
    bool pop();
    // Pops until `screen` is on top; false when it is not on the stack.
    bool popUntil(QWidget *screen);

    QWidget *current() const;
    int depth() const { return int(m_stack.size()); }
    bool contains(const QWidget *screen) const;
    // True when `widget` is the top screen or lies inside it (a page that the
    // top screen embeds, such as the ordering screen on the landing page).
    bool isShowing(const QWidget *widget) const;

    // The parent for dialogs that have no screen of their own: the host's
    // window, or nullptr before a host is attached.
    QWidget *context() const;

signals:
    void changed();

private:
    struct Entry {
        QPointer<QWidget> screen;
        Build build;
    };

    void pushEntry(QWidget *screen, Build build);
    void replaceAll(QWidget *screen, Build build);
    void show(QWidget *screen);
    void discard(QWidget *screen);

    QPointer<QStackedWidget> m_host;
    QVector<Entry> m_stack;
};

// For a screen that follows the language state itself (it listens and builds
// its contents again), so that the navigator does not replace it.
void markFollowsLanguage(QWidget *screen);

// The root navigator, created on first use and never replaced.
Navigator &navigatorKey();
