#include "shared/navigation/navigator.h"

#include <QStackedWidget>
#include <QWidget>

Navigator::Navigator(QObject *parent) : QObject(parent) {}

Navigator::~Navigator()
{
    for (const auto &screen : std::as_const(m_stack))
        delete screen.data();
}

void Navigator::attach(QStackedWidget *host)
{
    m_host = host;
    if (!m_host)
        return;
    for (const auto &screen : std::as_const(m_stack))
        if (screen && m_host->indexOf(screen) < 0)
            m_host->addWidget(screen);
    if (QWidget *top = current())
        m_host->setCurrentWidget(top);
}

void Navigator::push(QWidget *screen)
{
    if (!screen)
        return;
    m_stack.append(screen);
    show(screen);
    emit changed();
}

void Navigator::pushReplacement(QWidget *screen)
{
    if (!screen)
        return;
    QWidget *old = m_stack.isEmpty() ? nullptr : m_stack.takeLast().data();
    m_stack.append(screen);
    show(screen);
    discard(old);
    emit changed();
}

void Navigator::pushAndRemoveAll(QWidget *screen)
{
    if (!screen)
        return;
    const auto old = m_stack;
    m_stack.clear();
    m_stack.append(screen);
    show(screen);
    for (const auto &gone : old)
        discard(gone);
    emit changed();
}

bool Navigator::pop()
{
    if (m_stack.size() <= 1)
        return false;
    QWidget *old = m_stack.takeLast();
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
    while (current() != screen) {
        QWidget *old = m_stack.takeLast();
        discard(old);
    }
    show(screen);
    emit changed();
    return true;
}

QWidget *Navigator::current() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last().data();
}

bool Navigator::contains(const QWidget *screen) const
{
    if (!screen)
        return false;
    for (const auto &entry : m_stack)
        if (entry == screen)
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
    screen->hide();
    screen->deleteLater();
}

Navigator &navigatorKey()
{
    static Navigator *root = new Navigator;
    return *root;
}
