/*
 * Keeps a stack of screens and mirrors its last entry as the current page of an attached stacked
 * widget. Pushes and replacements change the stack first, then show the new screen, then give up
 * the removed ones, and only then emit changed, so listeners see the finished state. The stack
 * also works without a host. Entries pushed from a builder keep it, which lets a language change
 * swap them in place.
 */
#include "shared/navigation/navigator.h"

#include <QStackedWidget>
#include <QWidget>

namespace {

constexpr char kFollowsLanguage[] = "tablorixFollowsLanguage";

}   // namespace

void markFollowsLanguage(QWidget *screen)
{
    if (screen)
        screen->setProperty(kFollowsLanguage, true);
}

Navigator::Navigator(QObject *parent) : QObject(parent) {}

Navigator::~Navigator()
{
    // A screen already destroyed elsewhere reads as null through its QPointer, so it is not
    // deleted twice.
    for (const Entry &entry : std::as_const(m_stack))
        delete entry.screen.data();
}

void Navigator::attach(QStackedWidget *host)
{
    m_host = host;
    if (!m_host)
        return;
    for (const Entry &entry : std::as_const(m_stack))
        if (entry.screen && m_host->indexOf(entry.screen) < 0)
            m_host->addWidget(entry.screen);
    if (QWidget *top = current())
        m_host->setCurrentWidget(top);
}

void Navigator::pushEntry(QWidget *screen, Build build)
{
    if (!screen)
        return;
    m_stack.append(Entry{screen, std::move(build)});
    show(screen);
    emit changed();
}

void Navigator::replaceAll(QWidget *screen, Build build)
{
    if (!screen)
        return;
    const auto old = m_stack;
    m_stack.clear();
    m_stack.append(Entry{screen, std::move(build)});
    // The new screen is shown before the old ones leave, so the host does not switch to one of
    // them in between.
    show(screen);
    for (const Entry &gone : old)
        discard(gone.screen);
    emit changed();
}

void Navigator::push(QWidget *screen)
{
    pushEntry(screen, {});
}

void Navigator::push(const Build &build)
{
    pushEntry(build ? build() : nullptr, build);
}

void Navigator::pushReplacement(QWidget *screen)
{
    if (!screen)
        return;
    QWidget *old = m_stack.isEmpty() ? nullptr : m_stack.takeLast().screen.data();
    m_stack.append(Entry{screen, {}});
    show(screen);
    discard(old);
    emit changed();
}

void Navigator::pushAndRemoveAll(QWidget *screen)
{
    replaceAll(screen, {});
}

void Navigator::pushAndRemoveAll(const Build &build)
{
    replaceAll(build ? build() : nullptr, build);
}

int Navigator::rebuildForLanguage()
{
    int rebuilt = 0;
    for (Entry &entry : m_stack) {
        QWidget *old = entry.screen;
        if (!old || !entry.build || old->property(kFollowsLanguage).toBool())
            continue;
        QWidget *fresh = entry.build();
        if (!fresh)
            continue;
        // Read before entry.screen changes, since current() looks at that same entry when it is
        // the last.
        const bool onTop = old == current();
        entry.screen = fresh;
        if (m_host) {
            // With old at index 2 the fresh screen goes in at 3 and moves to 2 once discard
            // removes old.
            m_host->insertWidget(m_host->indexOf(old) + 1, fresh);
            if (onTop)
                m_host->setCurrentWidget(fresh);
        }
        discard(old);
        ++rebuilt;
    }
    if (rebuilt > 0)
        emit changed();
    return rebuilt;
}

bool Navigator::pop()
{
    if (m_stack.size() <= 1)
        return false;
    QWidget *old = m_stack.takeLast().screen;
    if (QWidget *top = current())
        show(top);
    discard(old);
    emit changed();
    return true;
}

bool Navigator::popUntil(QWidget *screen)
{
    if (!contains(screen))
        return false;
    // The contains check guarantees that the loop stops before the stack runs empty; with A, B, C
    // and a target of A it drops C, then B.
    while (current() != screen) {
        QWidget *old = m_stack.takeLast().screen;
        discard(old);
    }
    show(screen);
    emit changed();
    return true;
}

QWidget *Navigator::current() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().screen.data();
}

bool Navigator::contains(const QWidget *screen) const
{
    if (!screen)
        return false;
    for (const Entry &entry : m_stack)
        if (entry.screen == screen)
            return true;
    return false;
}

bool Navigator::isShowing(const QWidget *widget) const
{
    const QWidget *top = current();
    return widget && top && (top == widget || top->isAncestorOf(widget));
}

QWidget *Navigator::context() const
{
    return m_host ? m_host->window() : nullptr;
}

void Navigator::show(QWidget *screen)
{
    if (!m_host || !screen)
        return;
    if (m_host->indexOf(screen) < 0)
        m_host->addWidget(screen);
    m_host->setCurrentWidget(screen);
}

void Navigator::discard(QWidget *screen)
{
    if (!screen)
        return;
    if (m_host)
        m_host->removeWidget(screen);
    // removeWidget leaves the screen a child of the host, so it is hidden until the event loop
    // deletes it.
    screen->hide();
    screen->deleteLater();
}

Navigator &navigatorKey()
{
    // Never deleted, so its destructor does not touch widgets after the application object has
    // gone.
    static Navigator *root = new Navigator;
    return *root;
}
