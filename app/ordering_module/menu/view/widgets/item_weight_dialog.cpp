/*
 * Shows a keypad for entering a weighed item's amount, quantity or unit price. The dialog does no
 * arithmetic: tab, clear and key presses go to MenuProvider, and its changed signal brings
 * refresh, which copies the input, the selected tab and the resulting quantity and amount back to
 * the screen. That entry state lives in the shared provider, so the constructor has to initialise
 * it for this item, and only after refresh is connected. Add reads the final values from the
 * provider, not from the labels.
 */
#include "ordering_module/menu/view/widgets/item_weight_dialog.h"

#include "core/di/service_registry.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/view/screens/menu_page.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/controls/keypad_host.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace menu {

namespace {

// The three arrays run in parallel and are indexed by the provider's tab index: 0 amount, 1
// quantity, 2 price. Reordering one means reordering the others, and the index must keep its
// meaning in the provider.
const char *const kTabKeys[] = {"order_detail_edit_amount", "order_detail_edit_quantity", "order_detail_edit_price"};
const char *const kMobileTabKeys[] = {"order_detail_amount", "order_detail_quantity", "order_detail_price"};
const char *const kHintKeys[] = {"order_detail_enter_amount", "order_detail_enter_quantity", "order_detail_edit_price"};

}   // namespace

// The entry state is not owned here: the provider is held by reference and must outlive the
// dialog.
ItemWeightDialog::ItemWeightDialog(const MenuItemModel &item, MenuProvider &menu, AddCallback onAdd, QWidget *parent)
    : QDialog(parent), m_item(item), m_menu(menu), m_onAdd(std::move(onAdd))
{
    setObjectName(QStringLiteral("itemWeightDialog"));
    const bool mobile = Responsive::isMobile(parent);
    // On a mobile layout the dialog is as wide as the window; otherwise, or without a parent, it
    // is 600.
    setFixedWidth(mobile && parent ? int(Responsive::windowWidth(parent)) : 600);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    paintWhite(body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    // Header: captions, then the item, its quantity with the unit, the amount.
    auto *header = new QWidget(body);
    header->setObjectName(QStringLiteral("weightHeader"));
    auto *grid = new QGridLayout(header);
    const QStringList captions{l10n::tr("managemenu_item"), l10n::tr("managemenu_weight"), l10n::tr("amount")};
    for (int c = 0; c < 3; ++c) {
        auto *caption = new QLabel(captions.at(c), header);
        caption->setAlignment(c == 0 ? Qt::AlignLeft : c == 1 ? Qt::AlignCenter : Qt::AlignRight);
        grid->addWidget(caption, 0, c);
    }
    auto *name = new QLabel(item.itemName.value_or(QString()), header);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    m_quantity = new QLabel(header);
    m_quantity->setObjectName(QStringLiteral("weightQuantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setFont(bold);
    m_amount = new QLabel(header);
    m_amount->setObjectName(QStringLiteral("weightAmount"));
    m_amount->setAlignment(Qt::AlignRight);
    m_amount->setFont(bold);
    grid->addWidget(name, 1, 0);
    grid->addWidget(m_quantity, 1, 1);
    grid->addWidget(m_amount, 1, 2);
    column->addWidget(header);

    auto *tabs = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The narrow layout puts the shared word "edit" on its own line above the field's name, so
        // three tabs fit side by side.
        const QString label = mobile ? l10n::tr("order_detail_edit") + QLatin1Char('\n') + l10n::tr(kMobileTabKeys[i])
                                     : l10n::tr(kTabKeys[i]);
        auto *tab = new QPushButton(label, body);
        tab->setObjectName(QStringLiteral("weightTab%1").arg(i));
        tab->setMinimumHeight(40);
        tab->setProperty("variant", "toggle");
        // Equal shares; a label longer than its share (a longer language's)
        // takes what it needs from the others.
        tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Only the provider is told. The tab's highlight moves when the provider signals the
        // change and refresh runs.
        connect(tab, &QPushButton::clicked, this, [this, i] { m_menu.setEditItemTabIndex(i); });
        tabs->addWidget(tab, 1);
        m_tabs << tab;
    }
    // Made once and placed later: at the end of the tab row on a wide layout, beside the input on
    // a mobile one.
    m_clear = new QPushButton(l10n::tr("order_detail_clear"), body);
    m_clear->setObjectName(QStringLiteral("weightClear"));
    m_clear->setProperty("variant", "primary");
    m_clear->setMinimumHeight(40);
    m_clear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_menu.clearEditItemInput(); });
    if (!mobile)
        tabs->addWidget(m_clear, 1);
    column->addLayout(tabs);

    auto *inputRow = new QHBoxLayout;
    m_input = new QLineEdit(body);
    m_input->setObjectName(QStringLiteral("weightInput"));
    m_input->setReadOnly(true);   // the keypad types; the cursor can still be placed
    m_input->setMinimumHeight(44);
    inputRow->addWidget(m_input, 1);
    if (mobile)
        inputRow->addWidget(m_clear);
    column->addLayout(inputRow);

    auto *keypad = new QGridLayout;
    keypad->setSpacing(8);
    // The order is the layout, three keys to a row: index 9, backspace, lands in row 3, column 0,
    // and "0" at index 10 beside it. Each string is also the suffix of the button's object name
    // and the argument handed to press, so changing one affects keyButton and the provider's key
    // handling.
    const QStringList keys{QStringLiteral("1"), QStringLiteral("2"),         QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"),         QStringLiteral("7"), QStringLiteral("8"),
                           QStringLiteral("9"), QStringLiteral("backspace"), QStringLiteral("0"), QStringLiteral(".")};
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i);
        auto *button = new QPushButton(key == QLatin1String("backspace") ? QStringLiteral("\u232B") : key, body);
        button->setObjectName(QStringLiteral("weightKey_") + key);
        button->setFixedSize(60, 50);
        button->setProperty("variant", "weightKey");
        button->setProperty("accent", key == QLatin1String("backspace"));
        // A key must not take the focus from the input, where the user places the cursor or
        // selects the digits to replace.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        keypad->addWidget(button, i / 3, i % 3);
        m_keys << button;
    }
    auto *keypadRow = new QHBoxLayout;
    keypadRow->addStretch(1);
    keypadRow->addWidget(keypadHost(keypad, body));
    keypadRow->addStretch(1);
    column->addLayout(keypadRow);

    m_add = new QPushButton(l10n::tr("order_detail_add_item"), body);
    m_add->setObjectName(QStringLiteral("weightAdd"));
    m_add->setFixedHeight(48);
    m_add->setProperty("variant", "primary");
    connect(m_add, &QPushButton::clicked, this, [this] {
        // A unit price typed in this dialog comes before the item's own price; with neither, the
        // price is 0.
        const double price = m_menu.editItemPriceOverride().value_or(m_item.price.value_or(0));
        // Amount and quantity are taken from the provider at the moment of the click, so they
        // match what refresh last showed.
        if (m_onAdd)
            m_onAdd(m_menu.editItemAmount(), m_menu.editItemQuantity(), price);
        accept();
    });
    column->addWidget(m_add);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    // As tall as its content, scrolling only on a short window.
    const int available = parent ? parent->window()->height() - 40 : 700;
    // In a window 768 high, 728 is available and a body of 650 gives a height of 654. In one 320
    // high, the 280 left is raised to 300 and the body scrolls.
    resize(width(), qMin(body->sizeHint().height() + 4, qMax(300, available)));

    // Has to precede the initialisation below: the labels, hint and tab marks are still blank and
    // are filled only by refresh. With this dialog as the receiver, the connection ends when it is
    // destroyed.
    connect(&m_menu, &MenuProvider::changed, this, &ItemWeightDialog::refresh);
    // The store still holds the previous dialog's values until this runs.
    const QString unit = item.unit.value_or(QString()).trimmed();
    // An item with a blank unit is entered as "GM", and one without a price starts from 0.
    m_menu.initEditItemDialog(unit.isEmpty() ? QStringLiteral("GM") : unit, item.price.value_or(0));
}

ItemWeightDialog *ItemWeightDialog::present(const MenuItemModel &item, AddCallback onAdd, QWidget *parent)
{
    QWidget *host = parent ? parent : navigatorKey().context();
    auto *dialog = new ItemWeightDialog(item, getIt().get<MenuProvider>(), std::move(onAdd), host);
    presentDismissible(dialog, host);
    return dialog;
}

// Finds a key by the string used to build it, so the erase key is "backspace" and not the sign it
// shows. An unknown key gives null.
QPushButton *ItemWeightDialog::keyButton(const QString &key) const
{
    for (QPushButton *button : m_keys) {
        if (button->objectName() == QStringLiteral("weightKey_") + key)
            return button;
    }
    return nullptr;
}

// Gives null for an index outside the tabs.
QPushButton *ItemWeightDialog::tabButton(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index) : nullptr;
}

QString ItemWeightDialog::quantityText() const
{
    return m_quantity->text();
}

QString ItemWeightDialog::amountText() const
{
    return m_amount->text();
}

// Sends the key with the range it replaces, and the provider answers with the new cursor position.
// No answer means the field and its cursor are left alone.
void ItemWeightDialog::press(const QString &key)
{
    // selectionStart is -1 without a selection, so the cursor then serves as both ends: a cursor
    // at 2 sends the empty range 2 to 2, a plain insertion point.
    const int start = m_input->hasSelectedText() ? m_input->selectionStart() : m_input->cursorPosition();
    const int end = m_input->hasSelectedText() ? m_input->selectionEnd() : m_input->cursorPosition();
    if (const std::optional<int> cursor = m_menu.handleEditItemKeyPress(key, start, end)) {
        m_input->setText(m_menu.editItemInput());
        // setText puts the cursor at the end, so the position is restored after it; otherwise a
        // digit typed in the middle would send the next one to the end.
        m_input->setCursorPosition(*cursor);
    }
}

// Redraws everything from the provider and can run at any time, as it keeps no state of its own.
void ItemWeightDialog::refresh()
{
    const int tab = m_menu.editItemTabIndex();
    for (int i = 0; i < m_tabs.size(); ++i)
        AppStyle::setLook(m_tabs.at(i), "selected", i == tab);
    // Setting the same text again would still move the cursor to the end and drop the selection,
    // so an unchanged input is left untouched.
    if (m_input->text() != m_menu.editItemInput())
        m_input->setText(m_menu.editItemInput());
    // The range test keeps an unexpected tab index from reading past kHintKeys; the hint is then
    // empty.
    m_input->setPlaceholderText(tab >= 0 && tab < 3 ? l10n::tr(kHintKeys[tab]) : QString());
    const QString unit = m_menu.editItemUnit().isEmpty() ? QStringLiteral("GM") : m_menu.editItemUnit();
    m_quantity->setText(MenuProvider::formatEditQuantity(m_menu.editItemQuantity()) + QLatin1Char(' ') + unit);
    m_amount->setText(AppUtils::formatPrice(m_menu.editItemAmount()));
}

}   // namespace menu
