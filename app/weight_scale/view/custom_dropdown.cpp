/*
 * Keeps a combo box in step with a list of keyed items given from outside. setItems() takes over
 * the new handler each time but rebuilds the rows only when they or the selected key differ, and
 * user choices go to the current handler by row index.
 */
#include "weight_scale/view/custom_dropdown.h"

CustomDropdown::CustomDropdown(QString hint, QWidget *parent) : QComboBox(parent), m_hint(std::move(hint))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPlaceholderText(m_hint);
    // activated comes from the user's choice only, not from setCurrentIndex().
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_onChanged && index >= 0 && index < m_items.size())
            m_onChanged(index);
    });
}

void CustomDropdown::setItems(const QList<Item> &items, const QString &selectedKey, std::function<void(int)> onChanged)
{
    const bool sameItems = items.size() == m_items.size()
                           && std::equal(items.begin(), items.end(), m_items.begin(), [](const Item &a, const Item &b) {
                                  return a.key == b.key && a.label == b.label;
                              });
    const bool handled = bool(onChanged);
    m_onChanged = std::move(onChanged);
    setEnabled(handled);
    // Checked after the handler is replaced, so an unchanged list still gets the new one.
    if (sameItems && selectedKey == m_selected && count() == items.size())
        return;
    m_items = items;
    m_selected = selectedKey;
    const QSignalBlocker quiet(this);
    clear();
    int current = -1;
    for (int i = 0; i < items.size(); ++i) {
        addItem(items[i].label);
        // If several items share the key, the last one is selected.
        if (items[i].key == selectedKey)
            current = i;
    }
    setCurrentIndex(current);   // -1 shows the hint
}
