/*
 * Shows the shop's enabled address parts as text fields that mirror the checkout's customer state.
 * Typing writes to that state, and its signals lead back to rebuild(), which recreates the fields
 * when their ids change, or to refreshTexts(), which only updates the texts. The optional search
 * asks the same state object for suggestions and hands it the chosen one.
 */
#include "ordering_module/checkout/view/widgets/address_fields_form.h"

#include "core/prefs/app_pref.h"
#include "localization/app_keys.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <QCoro/QCoroTask>
#include <QVBoxLayout>

AddressFieldsForm::AddressFieldsForm(bool isMobile, CheckOutCustomerProvider &checkout, QWidget *parent)
    : QWidget(parent), m_isMobile(isMobile), m_checkout(checkout)
{
    setObjectName(QStringLiteral("addressFieldsForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("order_detail_address_details"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    auto *clear = new QPushButton(l10n::tr("order_detail_clear"), this);
    clear->setObjectName(QStringLiteral("addressClear"));
    // Changes only the shared state; the search box is emptied by rebuild() once it sees a new
    // clear count.
    connect(clear, &QPushButton::clicked, this, [this] { m_checkout.clearAddressFields(); });
    titleRow->addWidget(clear);
    column->addLayout(titleRow);
    // An unset preference counts as off. m_search then stays null, which rebuild() tests for.
    if (AppPref::getIsAddressSuggestion().value_or(false))
        buildSearch(column);
    m_none = new QLabel(l10n::tr("order_detail_no_address_fields_enabled"), this);
    m_none->setAlignment(Qt::AlignCenter);
    column->addWidget(m_none);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    column->addLayout(m_grid);
    connect(&m_checkout, &CheckOutCustomerProvider::changed, this, &AddressFieldsForm::rebuild);
    connect(&m_checkout, &CheckOutCustomerProvider::addressFieldsChanged, this, &AddressFieldsForm::refreshTexts);
    rebuild();
}

void AddressFieldsForm::buildSearch(QLayout *column)
{
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("addressSearch"));
    m_search->setPlaceholderText(QStringLiteral("\U0001F50D ") + l10n::tr("order_detail_search_address_or_pincode"));
    column->addWidget(m_search);
    m_suggestionList = new QListWidget(this);
    m_suggestionList->setObjectName(QStringLiteral("addressSuggestions"));
    m_suggestionList->setMaximumHeight(200);
    m_suggestionList->hide();
    column->addWidget(m_suggestionList);
    // Starts from the present count, so that clears made before this form existed are not taken
    // for new ones.
    m_shownClearCount = m_checkout.addressClearCount();
    // textEdited reports typing but not setText(), so filling in a chosen address does not start
    // another search.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only the newest search may fill the list.
        const int generation = m_searches.start();
        const QPointer<AddressFieldsForm> self(this);
        QCoro::connect(m_checkout.searchAddress(text), this,
                       [self, generation](std::optional<QList<GeocodedAddress>> found) {
                           // A result without a value leaves the list as it is, while an empty
                           // list hides it.
                           if (self && found && self->m_searches.isCurrent(generation))
                               self->showSuggestions(*found);
                       });
    });
    connect(m_suggestionList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The row serves as index into m_suggestions, which works because showSuggestions() fills
        // both in the same order.
        const int row = m_suggestionList->row(item);
        if (row < 0 || row >= m_suggestions.size())
            return;
        // A copy, so the choice stays valid even if the list is replaced while it is being
        // handled.
        const GeocodedAddress chosen = m_suggestions.at(row);
        m_suggestionList->hide();
        m_search->setText(chosen.formattedAddress);
        m_checkout.selectAddressSuggestion(chosen);
    });
}

void AddressFieldsForm::showSuggestions(const QList<GeocodedAddress> &suggestions)
{
    m_suggestions = suggestions;
    m_suggestionList->clear();
    for (const GeocodedAddress &suggestion : suggestions)
        m_suggestionList->addItem(QStringLiteral("\u2302 ") + suggestion.formattedAddress);
    m_suggestionList->setVisible(!suggestions.isEmpty());
}

// Brings the form in line with the enabled fields, doing as little as possible, since it runs on
// each general change of the customer state.
void AddressFieldsForm::rebuild()
{
    // Clearing the address clears the search too.
    if (m_search && m_checkout.addressClearCount() != m_shownClearCount) {
        m_shownClearCount = m_checkout.addressClearCount();
        // Searches still under way are dropped first; a late answer could otherwise fill the list
        // again after the clear.
        m_searches.dropAll();
        m_search->clear();
        showSuggestions({});
    }
    QList<int> ids;
    for (const auto &field : m_checkout.enabledFields())
        ids << field.id;
    // With the same ids in the same order, the widgets are kept along with their focus and cursor.
    // If ids 4 and 7 are shown and still enabled, only the texts are refreshed; 7 and 4 would
    // cause a rebuild.
    if (ids == m_shownIds && !m_fields.isEmpty() == !ids.isEmpty()) {
        refreshTexts();
        return;
    }
    m_shownIds = ids;
    // takeAt() hands over the layout item but deleting it does not delete its widget, so both are
    // deleted. Each box takes its field and error label with it, which is why the two maps must be
    // emptied next.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_fields.clear();
    m_errors.clear();
    const auto &enabled = m_checkout.enabledFields();
    m_none->setVisible(enabled.isEmpty());
    for (int i = 0; i < enabled.size(); ++i) {
        const auto &part = enabled.at(i);
        auto *box = new QWidget(this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(new QLabel(part.customLabel, box));
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("addressField%1").arg(part.id));
        auto *error = new QLabel(box);
        error->setProperty("role", "error");
        error->hide();
        layout->addWidget(edit);
        layout->addWidget(error);
        const int id = part.id;
        connect(edit, &QLineEdit::textEdited, this,
                [this, id](const QString &text) { m_checkout.setAddressField(id, text); });
        // The action key moves on; the last field ends the input.
        connect(edit, &QLineEdit::returnPressed, this, [this, i] {
            // With ids 4, 7 and 9, Return in the first field (i = 0) moves to field 7, and in the
            // last (i = 2) it drops the focus because 3 is not below 3.
            if (i + 1 < m_shownIds.size())
                m_fields.value(m_shownIds.at(i + 1))->setFocus();
            else
                focusWidget() ? focusWidget()->clearFocus() : void();
        });
        m_fields.insert(id, edit);
        m_errors.insert(id, error);
        // One field a row on mobile, otherwise two: index 3 lands in row 1, column 1.
        if (m_isMobile)
            m_grid->addWidget(box, i, 0);
        else
            m_grid->addWidget(box, i / 2, i % 2);
    }
    if (!m_isMobile) {
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
    }
    // New fields start blank, so the stored values are loaded now.
    refreshTexts();
}

// Writes a text only when it differs, because setText() moves the cursor to the end and would
// disturb typing in the middle of a field.
void AddressFieldsForm::refreshTexts()
{
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        const QString text = m_checkout.addressField(it.key());
        if (it.value()->text() != text)
            it.value()->setText(text);
    }
}

// Goes through all the fields instead of stopping at the first empty one, so the errors appear
// together. Text of spaces alone counts as empty, and with no enabled fields the result is true.
bool AddressFieldsForm::validate()
{
    bool ok = true;
    for (const auto &part : m_checkout.enabledFields()) {
        QLabel *error = m_errors.value(part.id);
        QLineEdit *edit = m_fields.value(part.id);
        // A part enabled without a widget built for it yet is passed over.
        if (!error || !edit)
            continue;
        const bool empty = edit->text().trimmed().isEmpty();
        error->setText(l10n::fillTokens(l10n::tr("order_detail_field_is_required"), {{"{field}", part.customLabel}}));
        error->setVisible(empty);
        ok = ok && !empty;
    }
    return ok;
}
