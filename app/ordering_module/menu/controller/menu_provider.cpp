/*
 * Keeps what is selected in the ordering menu and answers its text searches and barcode lookups.
 * Typed text waits in a pending string until its timer runs out, and only then becomes the applied
 * text that the item filter reads. Barcodes are looked up in a hash filled from the flat item
 * list, so that list has to be complete before the hash is rebuilt. Choosing a category empties
 * the navigation path, and views learn of changes through changed().
 */
#include "ordering_module/menu/controller/menu_provider.h"

#include "local_database_source/models/menu/menu_store.h"

namespace menu {

MenuProvider::MenuProvider(localdb::LocalStore *store, QObject *parent)
    : QObject(parent), m_local(store), m_selectedMenuName(QString::fromLatin1(kMainMenuName))
{
    // Each field has its own timer, so typing in one does not delay the other.
    for (QTimer *timer : {&m_itemCodeDebounce, &m_itemNameDebounce}) {
        timer->setSingleShot(true);
        timer->setInterval(kSearchDebounceMs);
    }
    connect(&m_itemCodeDebounce, &QTimer::timeout, this, [this] {
        m_searchItemCode = m_pendingItemCode;
        emit changed();
    });
    connect(&m_itemNameDebounce, &QTimer::timeout, this, [this] {
        m_searchItemName = m_pendingItemName;
        emit changed();
    });
}

MenuProvider::~MenuProvider()
{
    m_itemCodeDebounce.stop();
    m_itemNameDebounce.stop();
}

std::optional<MenuCategoryModel> MenuProvider::currentCategory() const
{
    if (m_navigationStack.isEmpty())
        return std::nullopt;
    return m_navigationStack.last();
}

// With the name search "tea", category 5, a menu called "Lunch" and no sub-category open, the key
// is "_tea_5_Lunch_0". Reloading the same menu can leave it unchanged; menuRevision() shows that
// case.
QString MenuProvider::searchKey() const
{
    const std::optional<MenuCategoryModel> current = currentCategory();
    const int currentId = current ? current->categryId.value_or(0) : 0;
    return m_searchItemCode + QLatin1Char('_') + m_searchItemName + QLatin1Char('_')
           + QString::number(m_selectedCategoryId) + QLatin1Char('_') + m_selectedMenuName + QLatin1Char('_')
           + QString::number(currentId);
}

void MenuProvider::setSelectedMenuTab(int index)
{
    if (index == m_selectedMenuTab)
        return;
    m_selectedMenuTab = index;
    emit changed();
}

// Choosing the same id again is not skipped: it leads back from an opened sub-category to the
// category's top.
void MenuProvider::setSelectedCategoryId(int id)
{
    m_selectedCategoryId = id;
    m_navigationStack.clear();
    emit changed();
}

void MenuProvider::setSelectedCategoryForGridView(const std::optional<MenuCategoryModel> &category)
{
    if (category == m_selectedGridCategory)
        return;
    m_selectedGridCategory = category;
    // No category means id 0.
    m_selectedCategoryId = category ? category->categryId.value_or(0) : 0;
    m_navigationStack.clear();
    emit changed();
}

// Leaves the applied text alone; the timeout handlers assign it. Trimming and lowering come first,
// so " Tea " equals an applied "tea".
void MenuProvider::applySearch(QString &applied, QTimer &timer, QString *pending, const QString &text)
{
    const QString normalized = text.trimmed().toLower();
    if (normalized == applied) {
        // Typing back to the applied text drops a change still waiting.
        timer.stop();
        return;
    }
    *pending = normalized;
    // Restarts a running timer, so the delay counts from the last keystroke.
    timer.start();
}

void MenuProvider::setSearchItemName(const QString &text)
{
    applySearch(m_searchItemName, m_itemNameDebounce, &m_pendingItemName, text);
}

void MenuProvider::setSearchItemCode(const QString &text)
{
    applySearch(m_searchItemCode, m_itemCodeDebounce, &m_pendingItemCode, text);
}

void MenuProvider::clearSearch()
{
    // Stopped before the early return, so that text typed but not yet applied is dropped too.
    m_itemCodeDebounce.stop();
    m_itemNameDebounce.stop();
    if (m_searchItemCode.isEmpty() && m_searchItemName.isEmpty())
        return;
    m_searchItemCode.clear();
    m_searchItemName.clear();
    emit changed();
}

void MenuProvider::setSearchDebounceInterval(int ms)
{
    m_itemCodeDebounce.setInterval(ms);
    m_itemNameDebounce.setInterval(ms);
}

// Used for both storing and looking up, so " ab12 " finds "AB12".
QString MenuProvider::normalizeBarcode(const QString &code)
{
    return code.trimmed().toUpper();
}

std::optional<MenuBarcodeMatch> MenuProvider::findByBarcode(const QString &code) const
{
    const QString key = normalizeBarcode(code);
    if (key.isEmpty())
        return std::nullopt;
    const auto found = m_barcodeIndex.constFind(key);
    if (found == m_barcodeIndex.constEnd())
        return std::nullopt;
    // Returned as a copy, which outlives a rebuild of the index.
    return *found;
}

void MenuProvider::indexBarcode(const std::optional<QString> &barcode, const MenuItemModel &item,
                                const std::optional<MenuItemSizeModel> &size)
{
    if (!barcode || barcode->trimmed().isEmpty())
        return;
    const QString key = normalizeBarcode(*barcode);
    // The first holder of a barcode keeps it; later duplicates are ignored.
    if (!m_barcodeIndex.contains(key))
        m_barcodeIndex.insert(key, MenuBarcodeMatch{item, size});
}

void MenuProvider::rebuildBarcodeIndex()
{
    m_barcodeIndex.clear();
    for (const MenuItemModel &item : std::as_const(m_allItems)) {
        // The item's own code goes in first, so it wins over a size with the same code.
        indexBarcode(item.barcode, item, std::nullopt);
        if (item.isSizeAvailable.value_or(0) == 1 && item.sizeListWidget) {
            for (const MenuItemSizeModel &size : *item.sizeListWidget)
                indexBarcode(size.barcode, item, size);
        }
    }
}

}   // namespace menu
