// The weight and price entry of a weighed item: amount, quantity or unit
// price typed on a keypad, the other values kept in step.
#include "ordering_module/menu/controller/menu_provider.h"

#include <algorithm>

namespace menu {

// Starts with the amount equal to the price, since the quantity is 1. Dropping the override makes
// editItemEffectivePrice() the base price again.
void MenuProvider::initEditItemDialog(const QString &unit, double basePrice)
{
    m_editItemTabIndex = 1;
    m_editItemInput.clear();
    m_editItemBasePrice = basePrice;
    m_editItemUnit = unit;
    m_editItemQuantity = 1;
    m_editItemAmount = basePrice;
    m_editItemPriceOverride.reset();
    emit changed();
}

// A full restart, not just an emptied field: it also returns to tab 1 and drops a typed unit
// price.
void MenuProvider::clearEditItemInput()
{
    initEditItemDialog(m_editItemUnit, m_editItemBasePrice);
}

void MenuProvider::setEditItemTabIndex(int index)
{
    m_editItemTabIndex = index;
    m_editItemInput.clear();
    // These tabs start over at quantity 1, at the typed unit price if there is one. Other tabs
    // keep the quantity, so a new unit price applies to what was already weighed.
    if (index == 0 || index == 1) {
        m_editItemQuantity = 1;
        m_editItemAmount = editItemEffectivePrice();
    }
    emit changed();
}

// Edits a copy of the text, so an ignored key leaves the state untouched and sends no signal.
std::optional<int> MenuProvider::handleEditItemKeyPress(const QString &key, int selectionStart, int selectionEnd)
{
    QString text = m_editItemInput;
    const int length = int(text.size());
    if (selectionStart < 0 || selectionEnd < 0)
        selectionStart = selectionEnd = length;
    // Keeps the positions inside the text and accepts a selection made backwards.
    int start = std::clamp(selectionStart, 0, length);
    int end = std::clamp(selectionEnd, 0, length);
    if (start > end)
        std::swap(start, end);
    int cursor = start;
    if (key == QLatin1String("backspace")) {
        if (start != end) {
            text.remove(start, end - start);
        } else if (start > 0) {
            text.remove(start - 1, 1);
            cursor = start - 1;
        }
    } else if (key == QLatin1String(".")) {
        // A point inside the selection is about to be replaced, so only the rest is checked. With
        // ".5" selected in "1.5", the key gives "1."; in an empty field it gives "0.".
        const QString outside = text.left(start) + text.mid(end);
        if (outside.contains(QLatin1Char('.')))
            return std::nullopt;
        const QString insert = outside.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
        text.replace(start, end - start, insert);
        cursor = start + int(insert.size());
    } else if (key.size() == 1 && key.at(0).isDigit()) {
        // A lone zero is replaced instead of extended: "0" then "5" gives "5", not "05".
        if (text == QLatin1String("0") && start == 1 && end == 1) {
            text = key;
            cursor = 1;
        } else {
            text.replace(start, end - start, key);
            cursor = start + 1;
        }
    } else {
        return std::nullopt;
    }
    m_editItemInput = text;
    calculateEditItem();
    emit changed();
    return cursor;
}

void MenuProvider::calculateEditItem()
{
    bool ok = false;
    double value = m_editItemInput.toDouble(&ok);
    // Text that is no number, such as a lone ".", counts as 0.
    if (!ok)
        value = 0;
    const double price = editItemEffectivePrice();
    const bool empty = m_editItemInput.isEmpty();
    switch (m_editItemTabIndex) {
    case 0:
        if (empty) {
            m_editItemQuantity = 1;
            m_editItemAmount = price;
        } else {
            // The amount was typed: 10 at a price of 4 gives quantity 2.5. A price of 0 or less
            // gives quantity 0 instead of a division.
            m_editItemAmount = value;
            m_editItemQuantity = price > 0 ? value / price : 0;
        }
        break;
    case 1:
        if (empty) {
            m_editItemQuantity = 1;
            m_editItemAmount = price;
        } else {
            m_editItemQuantity = value;
            m_editItemAmount = value * price;
        }
        break;
    default:
        if (empty) {
            m_editItemPriceOverride.reset();
            value = m_editItemBasePrice;
        } else {
            // The typed number becomes the unit price and the quantity stays: 6 at quantity 2.5
            // makes the amount 15.
            m_editItemPriceOverride = value;
        }
        m_editItemAmount = value * m_editItemQuantity;
        break;
    }
}

QString MenuProvider::formatEditQuantity(double quantity)
{
    const QString fixed = QString::number(quantity, 'f', 3);
    // Tested before "00", which "2.000" would match too. Four characters go, the point included:
    // "2.000" becomes "2", "2.500" becomes "2.5", and "2.250" stays.
    if (fixed.endsWith(QLatin1String("000")))
        return fixed.left(fixed.size() - 4);
    if (fixed.endsWith(QLatin1String("00")))
        return fixed.left(fixed.size() - 2);
    return fixed;
}

}   // namespace menu
