/*
 * Lets assistive tools read a ticket card whose buttons are painted and so have no widgets of
 * their own. A factory registered with Qt wraps a card in an accessible object, which answers for
 * the card's texts and lists the painted buttons ahead of its real child widgets. Button objects
 * are created when a child is first asked for and kept by registered id until the card's object is
 * destroyed. They hold just the card and an index, so names, places and states are read from the
 * card at query time, and a press is handed back to it.
 */
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_accessible.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace ordering {

namespace {

// One painted button of a card as a screen reader finds it: a button with
// its name, place and state, pressed through its action.
class KotCardButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KotCardButtonAccessible(KotCardWidget *card, int index) : m_card(card), m_index(index) {}

    const KotCardWidget *card() const { return m_card.data(); }
    int index() const { return m_index; }

    // False once the card is destroyed, which clears the guarded pointer, or once the card has
    // fewer buttons than this index needs.
    bool isValid() const override { return m_card && m_index < m_card->buttonCount(); }
    // A painted button has no QObject, so Qt can't find or drop this interface through one;
    // KotCardAccessible registers and deletes it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_card ? m_card->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_card.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return m_card->buttonName(m_index);
        if (kind == QAccessible::Description)
            return m_card->buttonDescription(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The card reports its buttons in its own coordinates, while accessibility rectangles are
        // in screen coordinates.
        const QRect local = m_card->buttonRect(m_index);
        return {m_card->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.focused = m_card->focusedButton() == m_index;
        state.invisible = !m_card->isVisible();
        if (m_card->isButtonBusy(m_index)) {
            state.disabled = true;
            state.busy = true;
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The explicit cast matters: with two base classes the action part lies at another
        // address, and a plain `this` turned into void* would point at the wrong one.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_card->pressButton(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<KotCardWidget> m_card;
    int m_index;
};

// What a screen reader learns of a card: its title as the name, every
// text it paints as the description, read when asked, and its painted
// buttons as its first children.
class KotCardAccessible : public QAccessibleWidget {
public:
    explicit KotCardAccessible(KotCardWidget *card) : QAccessibleWidget(card, QAccessible::Grouping) {}
    ~KotCardAccessible() override
    {
        // Registered interfaces without a QObject stay in Qt's cache until they are deleted by id,
        // so the buttons must go with their card.
        for (QAccessible::Id id : std::as_const(m_buttons))
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text kind) const override
    {
        // A text set on the widget itself, such as its accessible name, wins over the painted
        // ones.
        const QString own = QAccessibleWidget::text(kind);
        if (!own.isEmpty())
            return own;
        if (kind == QAccessible::Name)
            return card()->text(KotCardWidget::Part::title);
        if (kind == QAccessible::Description)
            return card()->spokenTexts().join(QLatin1Char('\n'));
        return own;
    }

    // Painted buttons take the first indexes and real child widgets follow. With 3 buttons and 2
    // widgets the count is 5, and child(3) is the base class's child 0.
    int childCount() const override { return card()->buttonCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int buttons = card()->buttonCount();
        if (index < 0)
            return nullptr;
        if (index >= buttons)
            return QAccessibleWidget::child(index - buttons);
        if (const auto known = m_buttons.constFind(index); known != m_buttons.constEnd())
            return QAccessible::accessibleInterface(*known);
        // Registration hands the object to Qt's cache; keeping the id makes later calls for this
        // index return the same object. The const_cast is needed because pressing a button changes
        // the card.
        auto *button = new KotCardButtonAccessible(const_cast<KotCardWidget *>(card()), index);
        m_buttons.insert(index, QAccessible::registerAccessibleInterface(button));
        return button;
    }
    // The inverse of child(): with 3 buttons, the base class's widget 1 is reported as 4. A button
    // of another card gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const auto *button = dynamic_cast<const KotCardButtonAccessible *>(child))
            return button->card() == card() ? button->index() : -1;
        const int widget = QAccessibleWidget::indexOfChild(child);
        return widget < 0 ? -1 : widget + card()->buttonCount();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint at = card()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < card()->buttonCount(); ++i)
            if (card()->buttonRect(i).contains(at))
                return child(i);
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const int focused = card()->focusedButton();
        return focused >= 0 ? child(focused) : QAccessibleWidget::focusChild();
    }

private:
    const KotCardWidget *card() const { return static_cast<const KotCardWidget *>(widget()); }

    // Button index to registered id, filled by the const child() and therefore mutable.
    mutable QHash<int, QAccessible::Id> m_buttons;
};

QAccessibleInterface *kotCardAccessible(const QString &className, QObject *object)
{
    // The class name and the widget check must both hold before the static_cast; a null result
    // leaves the object to Qt's other factories.
    if (className == QLatin1String(KotCardWidget::staticMetaObject.className()) && object && object->isWidgetType())
        return new KotCardAccessible(static_cast<KotCardWidget *>(object));
    return nullptr;
}

}   // namespace

void installKotCardAccessibility()
{
    // The initializer of a function's static runs once, so repeated calls install nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(kotCardAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

}   // namespace ordering
