/*
 * Builds the form that creates or edits a deal and keeps it in step with the provider. The
 * constructor fills the fields from the provider and only then connects them, so each later edit
 * goes out through a setter; the provider answers with changed(), and refresh() brings chips, save
 * button and group cards up to date. The text fields are not written again after construction, so
 * the provider must hold the deal before the screen is made. save() checks the provider's state,
 * sends it as an update or a creation, and on success empties the editor and leaves the screen.
 */
#include "admin_module/item_deal/view/add_item_deal_screen.h"
#include "admin_module/item_deal/view/deal_view_parts.h"

#include "admin_module/item_deal/repository/deal_request_service.h"
#include "admin_module/item_deal/state/item_deal_provider.h"
#include "admin_module/manage_menu/items/screens/item_image_picker.h"
#include "core/di/service_registry.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/select_item/select_item_screen.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace itemdeal {

namespace {

using viewparts::boldLabel;

// A section card: its title, a lighter subtitle, a divider and the content.
QFrame *sectionCard(const QString &title, const QString &subtitle, QWidget *content, QWidget *parent)
{
    auto *card = new QFrame(parent);
    AppStyle::setLook(card, "role", QStringLiteral("panel"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(boldLabel(title, 16, card));
    auto *sub = new QLabel(subtitle, card);
    sub->setWordWrap(true);
    QFont font = sub->font();
    font.setPixelSize(13);
    sub->setFont(font);
    sub->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(sub);
    column->addWidget(dialogparts::divider(card));
    // The constructor makes the section contents without a parent; from here on the card owns
    // them.
    content->setParent(card);
    column->addWidget(content);
    return card;
}

// The label, a red star when required, and the field under it.
QWidget *labelled(const QString &label, bool required, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(box);
    caption->setTextFormat(Qt::RichText);
    // The caption is rich text because of the star, so the label is escaped: a "<" in a
    // translation would otherwise be read as markup.
    caption->setText(label.toHtmlEscaped()
                     + (required ? QStringLiteral(" <span style=\"color:#f44336\">*</span>") : QString()));
    column->addWidget(caption);
    // The field comes with another parent and moves into the box, so that it is shown, hidden and
    // deleted with its label.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

// A numeric field takes digits, one point and at most two decimals while typing: "12.5", ".75" and
// "12." pass, a third decimal does not. An empty text passes as well, so saveProblem() still has
// to check for a missing price.
QLineEdit *textField(const QString &label, bool numeric, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setMinimumHeight(40);
    if (numeric) {
        field->setPlaceholderText(QStringLiteral("0"));
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,2}$")), field));
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    } else {
        field->setPlaceholderText(l10n::fillTokens(l10n::tr("item_deal_enter_field"), {{"{field}", label}}));
    }
    return field;
}

// The price as the field shows it: 120 without decimals, 12.5 as it is.
QString fieldPrice(double value)
{
    return DealRequestService::number(value).dump().c_str();
}

// A checkable button flips its own state on a click, before the provider has changed. The state
// shown in the end is the one that refresh() sets through markSelected().
QPushButton *chip(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setMinimumHeight(38);
    AppStyle::setLook(button, "variant", QStringLiteral("floorChip"));
    return button;
}

// Sets both the check state and the look's property, so the two cannot drift apart. setChecked()
// does not emit clicked(), so this does not call the provider again.
void markSelected(QPushButton *button, bool selected)
{
    button->setChecked(selected);
    AppStyle::setLook(button, "selected", selected);
}

// The plural text starts at 2; a count of 0 uses the singular one, with "0" filled in.
QString countText(int count)
{
    return l10n::fillTokens(count > 1 ? l10n::tr("item_deal_count_items_selected")
                                      : l10n::tr("item_deal_count_item_selected"),
                            {{"{count}", QString::number(count)}});
}

}   // namespace

// Returns the text of the first problem found, in the order of the form, or none when the deal can
// be sent. It reads the provider alone and needs no screen, so it judges exactly the state that
// the request body is built from.
std::optional<QString> AddItemDealScreen::saveProblem(const ItemDealProvider &deals)
{
    if (deals.dealName().trimmed().isEmpty())
        return l10n::tr("item_deal_enter_name_error");
    if (deals.description().trimmed().isEmpty())
        return l10n::tr("item_deal_enter_desc_error");
    if (deals.orderTypes().isEmpty())
        return l10n::tr("item_deal_select_order_type_error");
    // One empty group is enough to refuse the deal, even when the others have items.
    for (const ItemGroupModel &group : deals.itemGroups())
        if (group.items.isEmpty())
            return l10n::tr("item_deal_select_item_group_error");
    const std::optional<double> price = textform::decimalOfText(deals.priceText());
    if (!price || *price <= 0)
        return l10n::tr("item_deal_valid_price_error");
    // The MRP may be left out, but once written it must be a number above 0 and strictly greater
    // than the price: with a price of 100 an MRP of 100 is refused and 100.5 is accepted.
    if (!deals.mrpText().isEmpty()) {
        const std::optional<double> mrp = textform::decimalOfText(deals.mrpText());
        if (!mrp || *mrp <= 0)
            return l10n::tr("item_deal_valid_mrp_error");
        if (*mrp <= *price)
            return l10n::tr("item_deal_mrp_greater_error");
    }
    return std::nullopt;
}

// context.deals must not be null, while the picture provider and the menu may be missing. Title
// and button text are chosen once, from the edit mode at construction; save() asks for the mode
// again when it runs.
AddItemDealScreen::AddItemDealScreen(DealScreensContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    ItemDealProvider &deals = *context.deals;
    const bool editing = deals.isEditMode();
    const QString title =
        l10n::tr(editing ? QStringLiteral("item_deal_edit_deal") : QStringLiteral("item_deal_create_new_deal"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChromeContext chrome;
    // Without a registered chrome context the bar gets a default one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Both bars are built at once, and the window callback further down shows one and hides the
    // other; the form below is shared, so a resize loses no input.
    auto *wide = new CustomAdminAppbar(1, title, chrome, this);
    MobileAppBarOptions phone;
    phone.title = title;
    auto *narrow = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(wide);
    column->addWidget(narrow);

    auto *content = new QWidget(this);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);

    // Basic information, with the picture beside it or under it.
    auto *basic = new QWidget;
    auto *basicTurn = new QBoxLayout(QBoxLayout::LeftToRight, basic);
    basicTurn->setContentsMargins(0, 0, 0, 0);
    // This layout has to be the first one in m_turning: arrange() sets the picture's alignment on
    // m_turning.first().
    m_turning.append(basicTurn);
    auto *details = new QWidget(basic);
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    m_name = textField(l10n::tr("item_deal_name"), false, details);
    m_name->setText(deals.dealName());
    detailColumn->addWidget(labelled(l10n::tr("item_deal_name"), true, m_name, details));
    m_description = new QPlainTextEdit(details);
    m_description->setPlaceholderText(l10n::tr("item_deal_enter_description"));
    // Three lines of text plus 16 pixels: a line spacing of 18 gives a height of 70.
    m_description->setFixedHeight(3 * m_description->fontMetrics().lineSpacing() + 16);
    m_description->setPlainText(deals.description());
    detailColumn->addWidget(labelled(l10n::tr("item_deal_description"), true, m_description, details));

    auto *choices = new QWidget(details);
    auto *choiceTurn = new QBoxLayout(QBoxLayout::LeftToRight, choices);
    choiceTurn->setContentsMargins(0, 0, 0, 0);
    m_turning.append(choiceTurn);
    auto *status = new QWidget(choices);
    status->setMaximumWidth(200);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(0);
    m_active = chip(l10n::tr("item_deal_active"), status);
    m_inactive = chip(l10n::tr("item_deal_inactive"), status);
    for (QPushButton *part : {m_active, m_inactive}) {
        part->setMaximumHeight(40);
        statusRow->addWidget(part, 1);
    }
    connect(m_active, &QPushButton::clicked, this, [this] { m_context.deals->setActive(true); });
    connect(m_inactive, &QPushButton::clicked, this, [this] { m_context.deals->setActive(false); });
    choiceTurn->addWidget(labelled(l10n::tr("item_deal_status"), false, status, choices));
    auto *types = new QWidget(choices);
    types->setMaximumWidth(400);
    auto *typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char *, const char *> typeChips[] = {
        {"item_deal_take_away", kTakeAway}, {"item_deal_dine_in", kDineIn}, {"item_deal_delivery", kDelivery}};
    for (const auto &[key, value] : typeChips) {
        QPushButton *button = chip(l10n::tr(QString::fromLatin1(key)), types);
        const QString label = QString::fromLatin1(value);
        // The key is the same label that the provider keeps in orderTypes(), not the translated
        // text, so refresh() can look each chip up there in any language.
        m_chips.insert(label, button);
        connect(button, &QPushButton::clicked, this, [this, label] { m_context.deals->toggleOrderType(label); });
        typeRow->addWidget(button, 1);
    }
    choiceTurn->addWidget(labelled(l10n::tr("item_deal_order_types"), false, types, choices), 1);
    detailColumn->addWidget(choices);
    basicTurn->addWidget(details, 1);
    // Without a picture provider the form has no picker; arrange() tests m_picture for that
    // reason.
    auto *picture = context.images ? new manageitem::AddItemImagePicker(*context.images, 210,
                                                                        l10n::tr("item_deal_deal_photo"), basic)
                                   : nullptr;
    if (picture) {
        m_picture = picture;
        basicTurn->addWidget(picture, 0, Qt::AlignTop);
    }
    body->addWidget(sectionCard(l10n::tr("item_deal_basic_information"), l10n::tr("item_deal_basic_information_desc"),
                                basic, content));

    auto *groups = new QWidget;
    auto *groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    // The cards have a widget and a layout of their own, so that rebuildGroups() can empty
    // m_groups without touching the add button below.
    auto *cards = new QWidget(groups);
    m_groups = new QVBoxLayout(cards);
    m_groups->setContentsMargins(0, 0, 0, 0);
    groupColumn->addWidget(cards);
    m_addGroup = new QPushButton(QStringLiteral("+  ") + l10n::tr("item_deal_add_item_group"), groups);
    AppStyle::setLook(m_addGroup, "variant", QStringLiteral("floorChip"));
    m_addGroup->setMinimumHeight(40);
    connect(m_addGroup, &QPushButton::clicked, this, [this] { m_context.deals->addItemGroup(); });
    groupColumn->addWidget(m_addGroup, 0, Qt::AlignLeft);
    body->addWidget(
        sectionCard(l10n::tr("item_deal_item_groups"), l10n::tr("item_deal_item_groups_desc"), groups, content));

    auto *pricing = new QWidget;
    auto *priceTurn = new QBoxLayout(QBoxLayout::LeftToRight, pricing);
    priceTurn->setContentsMargins(0, 0, 0, 0);
    m_turning.append(priceTurn);
    m_price = textField(l10n::tr("item_deal_deal_price"), true, pricing);
    m_mrp = textField(l10n::tr("item_deal_deal_mrp"), true, pricing);
    // The prices are taken from the stored detail to show 120 as "120", where the provider's text
    // is "120.0". The fields are not connected yet, so the provider keeps its own text of the same
    // price until the user types. An MRP of 0 leaves its field blank.
    if (editing && deals.currentDetail()->dealInfo) {
        const DealInfo &info = *deals.currentDetail()->dealInfo;
        m_price->setText(fieldPrice(info.dealPrice));
        if (info.dealMrp > 0)
            m_mrp->setText(fieldPrice(info.dealMrp));
    }
    const auto withNote = [pricing](QWidget *field, const QString &note) {
        auto *box = new QWidget(pricing);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        field->setParent(box);
        column->addWidget(field);
        auto *hint = new QLabel(note, box);
        hint->setWordWrap(true);
        hint->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(hint);
        return box;
    };
    priceTurn->addWidget(withNote(labelled(l10n::tr("item_deal_deal_price"), true, m_price, pricing),
                                  l10n::tr("item_deal_deal_price_hint_desc")),
                         1);
    priceTurn->addWidget(withNote(labelled(l10n::tr("item_deal_deal_mrp"), false, m_mrp, pricing),
                                  l10n::tr("item_deal_deal_mrp_hint_desc")),
                         1);
    body->addWidget(sectionCard(l10n::tr("item_deal_pricing"), l10n::tr("item_deal_pricing_desc"), pricing, content));

    auto *actions = new QWidget(content);
    actions->setMaximumWidth(400);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    m_save = new BusyButton(
        l10n::tr(editing ? QStringLiteral("item_deal_update_deal") : QStringLiteral("item_deal_save_deal")),
        QStringLiteral("primary"), actions);
    m_cancel = new QPushButton(l10n::tr("cancel"), actions);
    AppStyle::setLook(m_cancel, "variant", QStringLiteral("outlined"));
    // The cast gives both entries of the list the same type, without which the loop would not
    // compile.
    for (QPushButton *button : {static_cast<QPushButton *>(m_save), m_cancel}) {
        button->setMinimumHeight(44);
        actionRow->addWidget(button, 1);
    }
    connect(m_save, &QPushButton::clicked, this, &AddItemDealScreen::save);
    // First closes whatever lies above this screen, and pops the screen itself only when
    // popUntil() answers true.
    connect(m_cancel, &QPushButton::clicked, this, [this] { navigatorKey().popUntil(this) && navigatorKey().pop(); });
    body->addWidget(actions);
    body->addStretch();

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Connected after the initial texts are set, so filling the form does not write back into the
    // provider.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) { m_context.deals->setDealName(text); });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_context.deals->setDescription(m_description->toPlainText()); });
    connect(m_price, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_context.deals->setPriceText(text); });
    connect(m_mrp, &QLineEdit::textChanged, this, [this](const QString &text) { m_context.deals->setMrpText(text); });
    connect(context.deals, &ItemDealProvider::changed, this, &AddItemDealScreen::refresh);
    Responsive::followWindow(this, [this, wide, narrow] {
        const bool small = Responsive::isMobile(this);
        wide->setVisible(!small);
        narrow->setVisible(small);
        arrange(small);
    });
    // No changed() has come yet, so the first marking of the chips and the first group cards have
    // to be asked for here.
    refresh();
}

// Turns the side-by-side rows into columns on a narrow window and back again; the widgets stay the
// same, so their contents and the focus are kept.
void AddItemDealScreen::arrange(bool narrow)
{
    for (QBoxLayout *turn : std::as_const(m_turning))
        turn->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Beside the details 320 wide; under them as wide as the card.
    if (m_picture) {
        // Equal minimum and maximum fix the width at 320; QWIDGETSIZE_MAX is Qt's value for no
        // upper limit.
        m_picture->setMinimumWidth(narrow ? 0 : 320);
        m_picture->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : 320);
        // The top alignment keeps the picture at the upper edge of the taller details. When
        // narrow, the alignment is cleared, since an aligned widget would not be stretched to the
        // column's width.
        m_turning.first()->setAlignment(m_picture, narrow ? Qt::Alignment() : Qt::AlignTop);
    }
}

// Runs on each changed(), which means on every keystroke in a text field. It leaves the text
// fields alone, so the cursor stays where it is, and rebuilds the cards only when the groups
// themselves differ.
void AddItemDealScreen::refresh()
{
    const ItemDealProvider &deals = *m_context.deals;
    markSelected(m_active, deals.isActive());
    markSelected(m_inactive, !deals.isActive());
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it)
        markSelected(it.value(), deals.orderTypes().contains(it.key()));
    m_save->setBusy(deals.isSaving());
    // The signature lists each group's id, name and selection keys: group "1" with two items gives
    // "|1:Item Group 1," followed by the two keys with a comma between them. Whatever a card shows
    // or captures must be covered by it, or the card would go stale.
    QString signature;
    for (const ItemGroupModel &group : deals.itemGroups()) {
        signature += QLatin1Char('|') + group.id + QLatin1Char(':') + group.name;
        for (const selectitem::SelectedItem &item : group.items)
            signature += QLatin1Char(',') + item.selectionKey();
    }
    if (signature != m_groupsSignature) {
        m_groupsSignature = signature;
        rebuildGroups();
    }
}

// Makes all group cards anew from the provider. This can run inside a click on one of the old
// cards, as the bin and the "×" change the provider, which emits changed() directly; the old rows
// must therefore not be deleted on the spot.
void AddItemDealScreen::rebuildGroups()
{
    viewparts::retireRows(m_groups);
    m_selectButtons.clear();
    const QList<ItemGroupModel> &groups = m_context.deals->itemGroups();
    for (int index = 0; index < groups.size(); ++index) {
        const ItemGroupModel &group = groups.at(index);
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("group_%1").arg(index));
        AppStyle::setLook(card, "role", QStringLiteral("optionTile"));
        auto *column = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        top->addWidget(boldLabel(group.name, 15, card));
        // A single group gets no bin, in line with removeItemGroup(), which refuses to take the
        // last one.
        if (groups.size() > 1) {
            auto *bin = new QToolButton(card);
            bin->setObjectName(QStringLiteral("removeGroup"));
            bin->setIcon(QIcon(svgPixmap(QStringLiteral("assets/deleteAdditionalMenu.svg"), QSize(26, 26))));
            bin->setIconSize(QSize(26, 26));
            bin->setAutoRaise(true);
            bin->setToolTip(l10n::tr("item_deal_delete"));
            // The captured index stays right because removing or adding a group alters the
            // signature, and the cards are then rebuilt with new indices.
            connect(bin, &QToolButton::clicked, this, [this, index] { m_context.deals->removeItemGroup(index); });
            top->addWidget(bin);
        }
        top->addStretch();
        top->addWidget(new QLabel(countText(int(group.items.size())), card));
        column->addLayout(top);
        column->addWidget(dialogparts::divider(card));
        if (!group.items.isEmpty()) {
            auto *chips = new QWidget(card);
            auto *wrap = new WrapLayout(8, 8, chips);
            for (const selectitem::SelectedItem &item : group.items) {
                auto *itemChip = new QFrame(chips);
                auto *line = new QHBoxLayout(itemChip);
                line->setContentsMargins(8, 2, 2, 2);
                // Item and size names are escaped, as the label shows rich text and the names are
                // data.
                QString text = item.item.itemName.toHtmlEscaped();
                // A size name that is the word "null" counts as missing, so the chip shows the
                // item name alone.
                if (item.variant && !item.variant->sizeName.isEmpty()
                    && item.variant->sizeName != QLatin1String("null"))
                    text += QStringLiteral(" <span style=\"color:#9e9e9e;font-size:12px\">(")
                            + item.variant->sizeName.toHtmlEscaped() + QStringLiteral(")</span>");
                auto *label = new QLabel(text, itemChip);
                label->setTextFormat(Qt::RichText);
                line->addWidget(label);
                auto *close = new QToolButton(itemChip);
                close->setText(QStringLiteral("×"));
                close->setAutoRaise(true);
                // The item is captured as a copy: the click removes it from the provider's list,
                // where a reference would lose its target.
                connect(close, &QToolButton::clicked, this,
                        [this, index, item] { m_context.deals->removeGroupItem(index, item); });
                line->addWidget(close);
                AppStyle::setLook(itemChip, "role", QStringLiteral("optionTile"));
                wrap->addWidget(itemChip);
            }
            column->addWidget(chips);
        }
        auto *select =
            new QPushButton(QStringLiteral("+  ")
                                + l10n::tr(group.items.isEmpty() ? QStringLiteral("item_deal_select_item_from_menu")
                                                                 : QStringLiteral("item_deal_add_edit_items")),
                            card);
        select->setObjectName(QStringLiteral("selectItems"));
        select->setMinimumHeight(44);
        AppStyle::setLook(select, "variant", QStringLiteral("floorChip"));
        connect(select, &QPushButton::clicked, this, [this, index] { chooseItems(index); });
        column->addWidget(select);
        // Appended in the order of the groups, so the position in m_selectButtons is the group's
        // index.
        m_selectButtons.append(select);
        m_groups->addWidget(card);
    }
}

// Opens the item picker with the group's present selection and puts the result back into the
// provider. m_picking keeps a second click from opening another picker on top; without a menu
// nothing opens.
void AddItemDealScreen::chooseItems(int group)
{
    if (m_picking || !m_context.menu || group >= m_context.deals->itemGroups().size())
        return;
    m_picking = true;
    // The lambda captures nothing and gets its data as parameters by value: those are copied into
    // the coroutine's frame, while the lambda object is gone once chooseItems() returns at the
    // first wait.
    const auto picking = [](QPointer<AddItemDealScreen> self, DealScreensContext context, int group,
                            QList<selectitem::SelectedItem> chosen) -> QCoro::Task<> {
        auto opening =
            SelectItemScreen::open(*context.menu, l10n::tr("item_deal_select_item_from_menu"), chosen, false);
        const std::optional<QList<selectitem::SelectedItem>> result = co_await std::move(opening);
        if (!self)
            co_return;
        // Cleared on a cancelled choice too, otherwise no picker could be opened from this screen
        // again.
        self->m_picking = false;
        // No result leaves the group as it was; an empty list is a result and empties the group.
        if (result)
            context.deals->setGroupItems(group, *result);
    };
    auto running =
        picking(QPointer<AddItemDealScreen>(this), m_context, group, m_context.deals->itemGroups().at(group).items);
    // Dropping the task does not stop it: a QCoro coroutine starts at once and runs on by itself
    // to its end.
    Q_UNUSED(running);
}

// A problem is shown as a toast before anything is sent, and the form stays open with its
// contents.
void AddItemDealScreen::save()
{
    if (const std::optional<QString> problem = saveProblem(*m_context.deals)) {
        CustomToast::showFailedCustomToast(*problem);
        return;
    }
    // Free of captures for the same reason as the picker's coroutine: the parameters outlive this
    // call, the lambda does not.
    const auto saving = [](QPointer<AddItemDealScreen> self, DealScreensContext context) -> QCoro::Task<> {
        const std::optional<QString> picture = context.images ? context.images->selectedImage() : std::nullopt;
        auto sending =
            context.deals->isEditMode() ? context.deals->updateDeal(picture) : context.deals->addDeal(picture);
        const bool saved = co_await std::move(sending);
        // False also comes back when another save is still running, so a second click neither
        // resets the editor nor closes the screen under the first one. After a refusal the input
        // stays for another try.
        if (!saved)
            co_return;
        // Done even when the screen has been closed meanwhile, so the next deal does not start
        // with this one's fields or picture. The provider and the images come from the copied
        // context, not from self.
        context.deals->reset();
        if (context.images)
            context.images->setSelectedImage(std::nullopt);
        // Navigation needs the screen itself, so it is skipped when the screen is already gone.
        if (self)
            navigatorKey().popUntil(self) && navigatorKey().pop();
    };
    auto running = saving(QPointer<AddItemDealScreen>(this), m_context);
    Q_UNUSED(running);
}

}   // namespace itemdeal
