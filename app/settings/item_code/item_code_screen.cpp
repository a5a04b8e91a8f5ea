/*
 * Shows the menu items in a table with one editable code each, beside the code type choice and the
 * save button. A keystroke goes from the line editor through the delegate into the table model,
 * which keeps the text per item id and tells the provider whether it differs from the code the
 * field began with. The provider's changed signal comes back through refresh(), which brings rows,
 * badge, button and page in line. Saving takes its texts from the model's fields, not from the
 * provider's items. The surrounding screen adds the app bar and margins that suit the width.
 */
#include "settings/item_code/item_code_screen.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "settings/item_code/item_code_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>

namespace settings {

namespace {

// ColumnCount has to stay last: its value, 2 here, is the number of columns that the model, the
// header signal and the repaint range rely on.
enum Column { NameColumn, CodeColumn, ColumnCount };

constexpr QRgb kChangedTint = 0xFFE0F4F2;

bool narrow(const QWidget *context)
{
    return Responsive::isMobile(context);
}

// Handed to saveChangedItems() as its callback; every notice other than Success takes the failure
// toast.
void showNotice(ItemCodeProvider::Notice notice, const QString &message)
{
    if (notice == ItemCodeProvider::Notice::Success)
        CustomToast::showCustomToast(message);
    else
        CustomToast::showFailedCustomToast(message);
}

// Runs on the holder, which outlives the screen: a reply that arrives after
// the screen closed still shows its toast.
QCoro::Task<> changeCodeType(ItemCodeProvider &provider, QString shopId, QString type)
{
    // shopId and type are by-value parameters, so the coroutine frame keeps them across the wait;
    // type is needed again afterwards for the toast's {type} token.
    auto changing = provider.updateItemCodeTypeSetting(shopId, type);
    if (co_await std::move(changing))
        CustomToast::showCustomToast(l10n::fillTokens(l10n::tr("setting_code_type_updated_to"), {{"{type}", type}}));
    else
        CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_update_code_type"));
}

// Works on a snapshot of the field texts taken when the save began, so typing during the wait does
// not alter it.
QCoro::Task<> saveCodes(ItemCodeProvider &provider, QHash<QString, QString> texts, QString shopId)
{
    auto saving = provider.saveChangedItems(std::move(texts), std::move(shopId), &showNotice);
    co_await std::move(saving);
}

// Gives an empty id when none is stored; the callers pass it on without checking.
QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

}   // namespace

// The items with the text of each one's code field. A field is made once per
// item id, holding the code the item had then; later loads never refill it.
class ItemCodeTableModel : public QAbstractTableModel {
public:
    explicit ItemCodeTableModel(ItemCodeProvider &provider, QObject *parent)
        : QAbstractTableModel(parent), m_provider(provider)
    {
        // A plain assignment is enough here because no view is attached yet; later changes of the
        // list must go through follow(), which signals them.
        m_rows = provider.items();
        initializeFields();
    }

    // Cells have no children, so a valid parent gives zero rows and columns, as Qt expects of a
    // flat table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const ItemModel &item = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // The code comes from the field, not from item.itemCode, so unsaved typing stays
            // visible when the provider's list is loaded again. Painting and editing share the
            // value, which keeps cell and editor in step.
            return index.column() == NameColumn ? item.itemName : m_fields.value(item.itemId).text;
        case Qt::BackgroundRole:
            // Does not look at the column, so the whole row is tinted. The invalid value for an
            // unchanged item is what the delegate tests before it fills the background.
            if (m_provider.isItemChanged(item.itemId))
                return QColor::fromRgba(kChangedTint);
            return {};
        case Qt::TextAlignmentRole:
            return index.column() == CodeColumn ? QVariant(Qt::AlignCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section == NameColumn ? l10n::tr("name") : l10n::tr("setting_item_code");
        // The code heading is centred in both layouts; the name heading joins it only in the
        // narrow one.
        if (role == Qt::TextAlignmentRole)
            return section == CodeColumn || m_narrow ? QVariant(Qt::AlignCenter)
                                                     : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // The table opens editors on every trigger, so this flag alone keeps the name column
        // read-only.
        if (index.column() == CodeColumn)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // An invalid index is refused here as well, since its column is -1 and so never
        // CodeColumn.
        if (role != Qt::EditRole || index.column() != CodeColumn || index.row() >= m_rows.size())
            return false;
        return setFieldText(m_rows.at(index.row()).itemId, value.toString());
    }

    // Common path of typing and of the widget's setFieldText(). The changed state is measured
    // against the text the field was created with: a field made with "12" is reported changed at
    // "123" and unchanged again once it is back to "12". An unknown id gives false.
    bool setFieldText(const QString &itemId, const QString &text)
    {
        const auto found = m_fields.find(itemId);
        if (found == m_fields.end())
            return false;
        // The view commits once more when an editor closes; equal text ends here, so the provider
        // gets no second notice for it.
        if (found->text == text)
            return true;
        // Has to be stored before the provider is told: its notice leads back through refresh() to
        // the open editor, and setEditorData() would put the old text over what was just typed.
        found->text = text;
        // The holder's notice repaints the row.
        m_provider.updateItemChangeStatus(itemId, text != found->createdWith);
        return true;
    }

    QString fieldText(const QString &itemId) const { return m_fields.value(itemId).text; }

    // Covers each id that ever got a field, which can be more than the rows now shown, because
    // fields are not removed when the list changes.
    QHash<QString, QString> fieldTexts() const
    {
        QHash<QString, QString> texts;
        for (auto field = m_fields.cbegin(); field != m_fields.cend(); ++field)
            texts.insert(field.key(), field->text);
        return texts;
    }

    void setNarrow(bool narrowLayout)
    {
        // layoutForWidth() calls this on every refresh and viewport resize, so an unchanged layout
        // must not make the header repaint.
        if (m_narrow == narrowLayout)
            return;
        m_narrow = narrowLayout;
        // The name heading's alignment depends on m_narrow, and the header asks for it again only
        // when told.
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    }

    // Follows the holder: a new list resets the rows, anything else (flags,
    // saved codes) repaints them.
    void follow()
    {
        const QList<ItemModel> &items = m_provider.items();
        // Only the ids and their order count: going from A, B to B, A or to A alone is a new list,
        // while a new name or code for the same ids is not. The distinction matters because a
        // model reset closes the open editor, and each keystroke that changes a text comes through
        // here.
        bool sameRows = items.size() == m_rows.size();
        for (qsizetype i = 0; sameRows && i < items.size(); ++i)
            sameRows = items.at(i).itemId == m_rows.at(i).itemId;
        if (!sameRows) {
            beginResetModel();
            m_rows = items;
            // Done before endResetModel(), so that views reading the new rows at once find a field
            // for each of them.
            initializeFields();
            endResetModel();
            return;
        }
        // The ids match, but names and codes may be new, so the rows are still taken over.
        m_rows = items;
        // An empty table has no last row from which to build the bottom-right index.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
    }

private:
    struct Field {
        QString text;
        // Baseline for the changed state; typing moves text only and leaves this alone.
        QString createdWith;
    };

    void initializeFields()
    {
        for (const ItemModel &item : std::as_const(m_rows)) {
            // An id that already has a field keeps its typed text. Rows with the same id share one
            // field, and the first of them supplies its code.
            if (!m_fields.contains(item.itemId))
                m_fields.insert(item.itemId, Field{item.itemCode, item.itemCode});
        }
    }

    ItemCodeProvider &m_provider;
    QList<ItemModel> m_rows;
    QHash<QString, Field> m_fields;
    bool m_narrow = false;
};

// A row: tinted while its item is changed, a thin grey line below it; the
// code cell is a one-line outlined field, inset from the cell's sides, that
// passes every keystroke on, so the row's tint follows the typing.
class CodeFieldDelegate : public QStyledItemDelegate {
public:
    CodeFieldDelegate(const ItemCodeProvider &provider, QObject *parent)
        : QStyledItemDelegate(parent), m_provider(provider)
    {
    }

    // Only stores the value; it takes effect at the next paint or editor placement.
    void setInset(int inset) { m_inset = inset; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Pairs with a restore() on both ways out, the early return for the name column included;
        // the pen, brush and render hint would otherwise leak into the next cell.
        painter->save();
        // Filled first, so that the grey line and the white field lie on top of the tint.
        if (const QVariant tint = index.data(Qt::BackgroundRole); tint.isValid())
            painter->fillRect(option.rect, tint.value<QColor>());
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() != CodeColumn) {
            painter->setPen(theme::color(theme::kTextPrimary));
            // 12 pixels are kept free on the left and 8 on the right: a cell 200 wide leaves 180
            // for the name, and a longer one ends in an ellipsis.
            const QRect room = option.rect.adjusted(12, 0, -8, 0);
            painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
            painter->restore();
            return;
        }
        const QRect field = fieldRect(option.rect);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::color(theme::kBrandTeal), 1));
        painter->setBrush(Qt::white);
        // The half-pixel inset puts the centre of the 1-pixel pen on pixel centres, which keeps
        // the antialiased outline sharp.
        painter->drawRoundedRect(QRectF(field).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter->setPen(theme::color(theme::kTextPrimary));
        painter->drawText(field.adjusted(8, 0, -8, 0), Qt::AlignCenter, text);
        painter->restore();
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("itemCodeField"));
        editor->setAlignment(Qt::AlignCenter);
        // The hint picks the layout of an on-screen keyboard. It is read when the editor is made,
        // so a later change of code type shows in the next editor.
        editor->setInputMethodHints(m_provider.codeType() == QLatin1String(ItemCodeProvider::kNumeric)
                                        ? Qt::ImhDigitsOnly
                                        : Qt::ImhNoPredictiveText);
        // createEditor() is const, while commitData is a signal of the non-const delegate, hence
        // the cast.
        auto *self = const_cast<CodeFieldDelegate *>(this);
        // textEdited fires for the user's input only, so the setText() in setEditorData() does not
        // commit its own text back to the model.
        connect(editor, &QLineEdit::textEdited, self, [self, editor] { emit self->commitData(editor); });
        return editor;
    }

    // A repaint of the row while typing must not move the cursor.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *field = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (field->text() != text)
            field->setText(text);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Uses the same rectangle as paint(), so the editor lies exactly over the drawn field.
        editor->setGeometry(fieldRect(option.rect));
    }

private:
    QRect fieldRect(const QRect &cell) const
    {
        // A row of 48 gives a field 32 high with 8 above and below. With an inset of 60, a cell
        // 200 wide gives a field of 80, while one of 130 would leave 10 and is raised to the
        // minimum of 40.
        const int height = qMin(cell.height() - 8, 32);
        QRect field(cell.left() + m_inset, cell.top() + (cell.height() - height) / 2, cell.width() - 2 * m_inset,
                    height);
        if (field.width() < 40)
            field.setWidth(qMin(40, cell.width()));
        return field;
    }

    const ItemCodeProvider &m_provider;
    int m_inset = 60;
};

ItemCodeWidget::ItemCodeWidget(ItemCodeProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ItemCodeWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    m_typeRow = top;
    m_types = new QButtonGroup(this);
    m_types->setExclusive(true);
    // The button text is the type constant itself, not a translation, because refresh() and
    // chooseType() compare it with the provider's codeType().
    for (const char *type : {ItemCodeProvider::kNumeric, ItemCodeProvider::kAlphaNumeric}) {
        auto *option = new QRadioButton(QString::fromLatin1(type), this);
        option->setObjectName(QStringLiteral("codeType") + QString::fromLatin1(type));
        m_types->addButton(option);
        top->addWidget(option);
    }
    // buttonClicked comes from clicks only, so the setChecked() in refresh() does not start
    // another change of type.
    connect(m_types, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *option) { chooseType(option->text()); });
    top->addStretch(1);
    m_save = new QPushButton(l10n::tr("save"), this);
    m_save->setObjectName(QStringLiteral("itemCodeSave"));
    m_save->setProperty("variant", QStringLiteral("filledAction"));
    // A layout inside the button, with the stretch first, holds the badge at its right edge.
    auto *saveRow = new QHBoxLayout(m_save);
    saveRow->setContentsMargins(0, 0, 8, 0);
    saveRow->addStretch(1);
    m_badge = new QLabel(m_save);
    m_badge->setObjectName(QStringLiteral("itemCodeBadge"));
    m_badge->setProperty("role", QStringLiteral("countBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    saveRow->addWidget(m_badge);
    connect(m_save, &QPushButton::clicked, this, &ItemCodeWidget::save);
    top->addWidget(m_save);
    column->addLayout(top);

    auto *pages = new QWidget(this);
    m_pages = new QStackedLayout(pages);
    // The order of the pages is fixed: 0 is the loader, 1 the empty text, 2 the table. refresh()
    // picks them by these numbers.
    m_pages->addWidget(commonLoader(pages));
    auto *empty = new QLabel(l10n::tr("setting_no_items_available"), pages);
    empty->setObjectName(QStringLiteral("itemCodeEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    m_pages->addWidget(empty);
    m_table = new QTableView(pages);
    m_table->setObjectName(QStringLiteral("itemCodeTable"));
    // The table is the parent of both model and delegate, so they go when it goes.
    m_model = new ItemCodeTableModel(provider, m_table);
    m_table->setModel(m_model);
    m_delegate = new CodeFieldDelegate(provider, m_table);
    m_table->setItemDelegate(m_delegate);
    // One click is enough to start typing; the model's flags limit this to the code column.
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(48);
    m_table->horizontalHeader()->setHighlightSections(false);
    // The widths are set by layoutForWidth(), so the user cannot drag them.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The viewport, not the table: its width is the one shared out, and it
    // changes when the scroll bar comes and goes.
    m_table->viewport()->installEventFilter(this);
    m_pages->addWidget(m_table);
    column->addWidget(pages, 1);

    // Connected once all parts exist, since refresh() touches the model, delegate, buttons and
    // pages. The direct call after it shows whatever the provider already holds.
    connect(&provider, &ItemCodeProvider::changed, this, &ItemCodeWidget::refresh);
    refresh();
}

ItemCodeWidget::~ItemCodeWidget() = default;

// Gives an empty string for an id without a field.
QString ItemCodeWidget::fieldText(const QString &itemId) const
{
    return m_model->fieldText(itemId);
}

// Takes the same path as typing, so tint, badge and save button follow; an unknown id changes
// nothing.
void ItemCodeWidget::setFieldText(const QString &itemId, const QString &text)
{
    m_model->setFieldText(itemId, text);
}

void ItemCodeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    if (m_loaded)
        return;
    // Set before the request starts, so hiding and showing the widget during the load does not
    // send a second one.
    m_loaded = true;
    // A QCoro task starts at the call and is not cancelled when its handle is dropped; the items
    // reach the table through the changed signal.
    auto loading = m_provider.fetchItems(storedShopId());
    Q_UNUSED(loading);
}

bool ItemCodeWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event still goes on to the viewport, which needs it for its own layout.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        layoutForWidth();
    return QWidget::eventFilter(watched, event);
}

void ItemCodeWidget::layoutForWidth()
{
    const bool phone = narrow(this);
    m_model->setNarrow(phone);
    m_delegate->setInset(phone ? 20 : 60);
    // Name and code share the width 4:1 (2:1 on phones).
    const int width = m_table->viewport()->width();
    const int nameParts = phone ? 2 : 4;
    // A viewport 500 wide gives the name 400, or on a phone layout 300 gives it 200. The stretched
    // last section takes the rest, the remainder of the integer division included.
    m_table->setColumnWidth(NameColumn, width * nameParts / (nameParts + 1));
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_typeRow->setSpacing(phone ? 4 : 10);
}

// Brings the whole widget in line with the provider and can run at any time after construction.
// follow() comes first, so the table already has its new rows when its page is shown.
void ItemCodeWidget::refresh()
{
    m_model->follow();
    layoutForWidth();
    // The button whose text equals the provider's type gets the mark; if neither matches, the
    // present mark stays.
    for (QAbstractButton *option : m_types->buttons()) {
        if (option->text() == m_provider.codeType())
            option->setChecked(true);
    }
    const qsizetype changedCount = m_provider.changedItems().size();
    // Off while nothing is changed and also during a save, so a second click cannot start another
    // one.
    m_save->setEnabled(changedCount > 0 && !m_provider.isSaving());
    m_badge->setVisible(changedCount > 0);
    m_badge->setText(QString::number(changedCount));
    // The wider minimum makes room for the badge beside the label.
    m_save->setMinimumWidth(changedCount > 0 ? 130 : 100);
    // Loading wins over the other two, so an empty list counts as "no items" only after the load
    // is over.
    m_pages->setCurrentIndex(m_provider.isLoading() ? 0 : m_provider.items().isEmpty() ? 1 : 2);
}

// The click has already moved the mark to the new button; refresh() puts it back on the provider's
// type, and a later refresh moves it once that type has changed.
void ItemCodeWidget::chooseType(const QString &type)
{
    // The choice shows only once the server took it.
    refresh();
    if (type == m_provider.codeType())
        return;
    auto changing = changeCodeType(m_provider, storedShopId(), type);
    Q_UNUSED(changing);
}

void ItemCodeWidget::save()
{
    // Texts and shop id are taken at the click. The dropped task runs on, and its outcome shows as
    // toasts and through the changed signal.
    auto saving = saveCodes(m_provider, m_model->fieldTexts(), storedShopId());
    Q_UNUSED(saving);
}

ItemCodeScreen::ItemCodeScreen(ItemCodeProvider &provider, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ItemCodeScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = l10n::tr("setting_item_code");
    ChromeContext chrome;
    // Without a registered context the admin bar gets a default-constructed one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Both bars are built once, and relayout() shows the one that fits, so crossing the width
    // limit only switches visibility.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions options;
    options.title = title;
    options.showHelpVideo = nav::registry().offers(nav::Id::VideoHelp);
    m_mobileBar = new CustomMobileAppBar(options, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(m_mobileBar);
    m_body = new QVBoxLayout;
    m_list = new ItemCodeWidget(provider, this);
    m_body->addWidget(m_list);
    column->addLayout(m_body, 1);
    relayout();
}

void ItemCodeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ItemCodeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

// Exactly one bar is visible after this. The margins change the room left for the list, whose
// viewport filter then shares out the columns again.
void ItemCodeScreen::relayout()
{
    const bool phone = narrow(this);
    m_adminBar->setVisible(!phone);
    m_mobileBar->setVisible(phone);
    const int inset = phone ? 10 : 20;
    m_body->setContentsMargins(inset, inset, inset, inset);
}

}   // namespace settings
