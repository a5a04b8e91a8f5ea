/*
 * Builds a list of countries with a search box and reports the one the user picks. The dialog
 * keeps no country data of its own: typing goes to the provider, which filters after its delay and
 * emits changed(), and that signal rebuilds the rows from filteredCountries(). Rows carry an index
 * into that list, so a tap is resolved against the provider and handed to the callback before the
 * dialog closes. The provider is held by reference and has to outlive the dialog.
 */
#include "shared/phone_field/country_picker_dialog.h"

#include "localization/app_localizations.h"
#include "shared/icons.h"
#include "shared/phone_field/country_flag.h"
#include "shared/phone_field/phone_field_provider.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row: flag, name taking the free width, calling code in a grey badge.
QWidget *countryTile(const CountryModel &country)
{
    auto *tile = new QWidget;
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    auto *flag = new QLabel(tile);
    flag->setPixmap(countryFlag(country.isoCode()));
    row->addWidget(flag);
    auto *name = new QLabel(country.name(), tile);
    AppTextStyles::body(14).applyTo(name);
    row->addWidget(name, 1);
    auto *badge = new QLabel(country.dialCode(), tile);
    badge->setProperty("role", "codeBadge");
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // Lets mouse events go straight to the list's viewport under the tile, which turns them into
    // itemClicked.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    return tile;
}

}   // namespace

CountryPickerDialog::CountryPickerDialog(PhoneFieldProvider &provider,
                                         std::function<void(const CountryModel &)> onSelect, QWidget *parent)
    : QDialog(parent), m_provider(provider), m_onSelect(std::move(onSelect))
{
    setWindowTitle(l10n::tr("select_country"));
    setMaximumSize(theme::kCountryPickerMaxWidth, theme::kCountryPickerMaxHeight);
    resize(theme::kCountryPickerMaxWidth, theme::kCountryPickerMaxHeight);
    auto *layout = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("select_country"), this);
    AppTextStyles::header(16).applyTo(title);
    titleRow->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(l10n::tr("online_order_close"));
    close->setAutoRaise(true);
    // Rejecting ends the dialog without running the callback.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(l10n::tr("search_country"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(searchIcon(theme::color(theme::kGrey500)), QLineEdit::LeadingPosition);
    // textChanged also covers the clear button, so emptying the box brings the full list back
    // through the same delay.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_provider.onSearchChanged(text); });
    layout->addWidget(m_search);

    auto *divider = new QFrame(this);
    divider->setProperty("role", "divider");
    layout->addWidget(divider);

    m_stack = new QStackedLayout;
    m_list = new QListWidget(this);
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = item->data(Qt::UserRole).toInt();
        const QList<CountryModel> &countries = m_provider.filteredCountries();
        // A row index only has meaning for the list it was built from, so it is checked against
        // the current size before use.
        if (row >= 0 && row < countries.size())
            selectCountry(countries.at(row));
    });
    m_empty = new QLabel(l10n::tr("no_countries_found"), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    layout->addLayout(m_stack, 1);

    // A change notified while the dialog closes (or after) must not reach it.
    QPointer<CountryPickerDialog> self(this);
    connect(&m_provider, &PhoneFieldProvider::changed, this, [self] {
        if (self)
            self->rebuild();
    });
    rebuild();
}

// Runs once from the constructor and again on changed(), which announces a new country as well as
// a new filter. All rows are made afresh, so the stored indexes match the provider's current list.
void CountryPickerDialog::rebuild()
{
    const QList<CountryModel> &countries = m_provider.filteredCountries();
    m_list->clear();
    for (int i = 0; i < countries.size(); ++i) {
        auto *item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, i);
        item->setData(Qt::AccessibleTextRole, countries.at(i).name());
        // The list does not size rows from their item widgets, so the height has to be given here.
        item->setSizeHint(QSize(0, theme::kCountryRowHeight));
        m_list->setItemWidget(item, countryTile(countries.at(i)));
    }
    m_stack->setCurrentWidget(countries.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void CountryPickerDialog::selectCountry(const CountryModel &country)
{
    // The callback may change the provider's country and so rebuild the rows while this call is
    // running. A reference into filteredCountries() survives that, because onCountrySelected()
    // leaves the list itself untouched.
    if (m_onSelect)
        m_onSelect(country);
    accept();
}
