/*
 * Shows the languages as a searchable grid of cards, either in a set-up form with heading and
 * location or as a page under an app bar. The cards are made once, in the order of the language
 * table, and are afterwards only hidden, marked and moved. Searches and taps go to the language
 * provider, and its changed signal leads to refresh, which brings the screen in line with it.
 * applyWidth switches between phone and wide form, and layoutGrid places the visible cards by
 * hand.
 */
#include "shared/language/language_selection_screen.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/custom_search_field.h"
#include "shared/controls/auto_size_text.h"
#include "shared/language/language_card.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/navigation/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCardGap = 10;
constexpr int kRowGap = 16;
// Used only for the wished card width, while kCardGap is the gap really left between cards. The
// wished widths can thus add up to more than the row holds, which layoutGrid makes good by taking
// the smaller width.
constexpr double kCardGapInFormula = 6;

// Only the language part counts, so en_US and en_GB are the same here. A row without a locale
// matches nothing.
bool sameLanguage(const std::optional<l10n::Locale> &row, const l10n::Locale &current)
{
    return row && l10n::canonicalLanguageCode(row->languageCode) == l10n::canonicalLanguageCode(current.languageCode);
}

}   // namespace

// The limits belong to the wider side: 599 gives one column, 600 two, 899 still two and 900 three.
int LanguageSelectionScreen::columnsFor(double windowWidth)
{
    if (windowWidth < 600)
        return 1;
    if (windowWidth < 900)
        return 2;
    return 3;
}

// The margin is both sides together, twice the 8 or 55 that applyWidth starts from. At a width of
// 1000 that is not a phone's, three columns give (1000 - 110 - 12) / 3, about 292.7. Column counts
// below 1 are raised to 1, which also avoids a division by zero.
double LanguageSelectionScreen::calculateItemWidth(double windowWidth, int columns)
{
    const double margin = Responsive::isMobileWidth(windowWidth) ? 16 : 110;
    columns = qMax(1, columns);
    return (windowWidth - margin - (columns - 1) * kCardGapInFormula) / columns;
}

LanguageSelectionScreen::LanguageSelectionScreen(bool isInitialSetup, const ChromeContext &context, QWidget *parent)
    : QWidget(parent), m_initialSetup(isInitialSetup), m_context(context)
{
    setObjectName(QStringLiteral("languageSelectionScreen"));
    markFollowsLanguage(this);
    setAutoFillBackground(true);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setSpacing(14);
    m_root->addWidget(m_body, 1);

    // Heading, intro and location line exist only in the set-up form and stay null otherwise, so
    // the other methods test them before use.
    if (m_initialSetup) {
        m_heading = new QLabel(m_body);
        m_heading->setAlignment(Qt::AlignCenter);
        body->addWidget(m_heading);
        m_intro = new QLabel(m_body);
        m_intro->setAlignment(Qt::AlignCenter);
        m_intro->setWordWrap(true);
        AppTextStyles::light(15, theme::color(theme::kGrey500)).applyTo(m_intro);
        body->addWidget(m_intro);
        auto *locationRow = new QHBoxLayout;
        locationRow->addStretch(1);
        locationRow->addWidget(
            chrome::pictureLabel(QStringLiteral("location"), 18, theme::color(theme::kBrandTeal), m_body));
        m_location = new QLabel(m_body);
        m_location->setObjectName(QStringLiteral("locationLine"));
        m_location->setTextFormat(Qt::RichText);
        AppTextStyles::body(15, theme::color(theme::kTextPrimary)).applyTo(m_location);
        locationRow->addWidget(m_location);
        locationRow->addStretch(1);
        body->addLayout(locationRow);
    }

    // The text goes to the provider, which does the filtering; nothing is filtered here. The query
    // therefore lives on outside this screen, which is why the first show clears it.
    m_search = new CustomSearchField(
        QString(),
        [this](const QString &text) {
            if (m_context.language)
                m_context.language->setSearchQuery(text);
        },
        m_body);
    m_search->setObjectName(QStringLiteral("languageSearch"));
    body->addWidget(m_search);

    auto *selectedBox = new QFrame(m_body);
    selectedBox->setObjectName(QStringLiteral("selectedBox"));
    auto *selectedRow = new QHBoxLayout(selectedBox);
    selectedRow->setContentsMargins(14, 10, 14, 10);
    selectedRow->setSpacing(12);
    selectedRow->addWidget(chrome::pictureLabel(QStringLiteral("check_circle"), 26, std::nullopt, selectedBox));
    auto *selectedText = new QVBoxLayout;
    selectedText->setSpacing(2);
    m_caption = new QLabel(selectedBox);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(m_caption);
    selectedText->addWidget(m_caption);
    m_selected = new AutoSizeText(QString(), AppTextStyles::semiBold(18).font, 12, 1, selectedBox);
    m_selected->setObjectName(QStringLiteral("selectedLanguage"));
    m_selected->setColor(theme::color(theme::kBlack));
    selectedText->addWidget(m_selected);
    selectedRow->addLayout(selectedText, 1);
    body->addWidget(selectedBox);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // A bar that is always there keeps the viewport equally wide however many cards a search
    // leaves, so the cards don't change width while the user types.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget(m_scroll);
    m_grid->setObjectName(QStringLiteral("languageGrid"));
    m_scroll->setWidget(m_grid);
    // The viewport can be resized later than the screen itself, and the card widths depend on it,
    // so its own resize events are watched.
    m_scroll->viewport()->installEventFilter(this);
    body->addWidget(m_scroll, 1);

    // One card for each table row, in the same order; refresh relies on this to pair them by
    // index. The grid has no layout, so cards have no useful place until layoutGrid runs.
    for (const LanguageRow &row : LanguageProvider::languageTable()) {
        auto *card = new LanguageCard(row.title, m_grid);
        const std::optional<l10n::Locale> locale = row.locale;
        // The card does not mark itself. The mark moves in refresh, after the provider has
        // reported the change.
        connect(card, &QAbstractButton::clicked, this, [this, locale] {
            if (m_context.language && locale)
                m_context.language->changeLanguage(*locale);
        });
        m_cards.append(card);
    }
    m_empty = new QLabel(m_grid);
    m_empty->setObjectName(QStringLiteral("noLanguageFound"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(16, theme::color(theme::kGrey500)).applyTo(m_empty);

    // Without a registered landing page the button would lead nowhere, so it is left out and
    // m_continue stays null.
    if (m_initialSetup && nav::registry().offers(nav::Id::LandingPage)) {
        m_continue = new QPushButton(m_body);
        m_continue->setObjectName(QStringLiteral("continueButton"));
        m_continue->setFixedHeight(theme::kFullWidthButtonHeight);
        AppTextStyles::semiBold(16, theme::color(theme::kWhite)).applyTo(m_continue);
        chrome::applyPrimaryLook(m_continue);
        connect(m_continue, &QPushButton::clicked, this, [] { chrome::openAlone<nav::Id::LandingPage>(); });
        body->addWidget(m_continue);
    }

    // The order matters: applyTexts notes which locale the texts belong to, so refresh does not
    // set them a second time. The header is not built yet, because m_phone has no value until
    // applyWidth gives it one.
    applyTexts();
    if (m_context.language)
        connect(m_context.language, &LanguageProvider::changed, this, &LanguageSelectionScreen::refresh);
    refresh();
    applyWidth();
}

// Sets every fixed text again and notes the locale it was done for, which refresh compares to find
// out whether the texts are stale.
void LanguageSelectionScreen::applyTexts()
{
    if (const auto texts = l10n::AppLocalizations::current())
        m_textsLocale = texts->locale().name();
    if (m_heading)
        m_heading->setText(l10n::tr("select_your_language"));
    if (m_intro)
        m_intro->setText(l10n::tr("choose_your_preferred_language_to_get_started"));
    m_search->setPlaceholderText(l10n::tr("language_selection_search_languages"));
    m_caption->setText(l10n::tr("selected_language"));
    m_empty->setText(l10n::tr("no_language_found"));
    if (m_continue)
        m_continue->setText(l10n::tr("manage_table_continue"));
    // The header takes its title when it is constructed, so new texts need a new header.
    if (m_phone)
        rebuildHeader(*m_phone);
}

QList<LanguageCard *> LanguageSelectionScreen::visibleCards() const
{
    QList<LanguageCard *> shown;
    // Tests the explicit hidden flag, so the filtered set is right even before the screen has been
    // shown.
    for (LanguageCard *card : m_cards)
        if (!card->isHidden())
            shown.append(card);
    return shown;
}

QString LanguageSelectionScreen::selectedTitle() const
{
    return m_selected->text();
}

bool LanguageSelectionScreen::showsNoLanguageFound() const
{
    return !m_empty->isHidden();
}

void LanguageSelectionScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyWidth();
    if (m_firstShow) {
        // Only the first show clears the query; coming back to the same screen later keeps it. The
        // timer puts the reset off until the show event has been dealt with, and is dropped if the
        // screen is destroyed first.
        m_firstShow = false;
        // Every opening starts with the full list.
        QTimer::singleShot(0, this, [this] {
            if (m_context.language)
                m_context.language->setSearchQuery(QString());
        });
    }
}

void LanguageSelectionScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

bool LanguageSelectionScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutGrid();
    // Passes the event on, so the viewport still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Brings texts, cards, selected title and location line in line with the provider, and may be
// called at any time after construction. Without a provider the whole table is shown with English
// marked, and the selected title reads as not found.
void LanguageSelectionScreen::refresh()
{
    // The screen stays open through a change of language: once the new
    // language's texts are loaded, its own texts follow.
    if (const auto texts = l10n::AppLocalizations::current(); texts && texts->locale().name() != m_textsLocale)
        applyTexts();
    LanguageProvider *provider = m_context.language;
    const l10n::Locale current =
        provider ? provider->locale() : l10n::Locale{QStringLiteral("en"), QStringLiteral("US")};
    const QList<LanguageRow> filtered = provider ? provider->filteredLanguages() : LanguageProvider::languageTable();
    // Cards are matched to the filtered rows by title, so two rows with equal titles would be
    // shown and hidden together.
    QStringList shownTitles;
    for (const LanguageRow &row : filtered)
        shownTitles.append(row.title);
    const QList<LanguageRow> &table = LanguageProvider::languageTable();
    for (qsizetype i = 0; i < m_cards.size() && i < table.size(); ++i) {
        m_cards[i]->setHidden(!shownTitles.contains(table[i].title));
        m_cards[i]->setSelected(sameLanguage(table[i].locale, current));
    }
    m_empty->setHidden(!filtered.isEmpty());
    const QString title = provider ? provider->selectedLanguage().title : QString();
    m_selected->setText(title.isEmpty() ? l10n::tr("not_found") : title);
    if (m_location) {
        // During construction the form is not yet known and the wide wording is used; the first
        // applyWidth calls refresh again with the real form.
        const bool phone = m_phone.value_or(false);
        // clang-format off
        const QString line = l10n::tr(phone ? "language_selection_current_location" : "language_selection_you_are_currently_located_in");
        // clang-format on
        const QString country = provider ? provider->countryName() : QString();
        // The label reads rich text, so sentence and country are escaped separately, before the
        // coloured span is added. Escaping leaves braces alone, so the {country} token can still
        // be found, and a "<" in either text shows as a character.
        m_location->setText(l10n::fillTokens(
            line.toHtmlEscaped(),
            {{"{country}", QStringLiteral("<span style=\"color:%1;\">%2</span>")
                               .arg(theme::color(theme::kBrandTeal).name(), country.toHtmlEscaped())}}));
    }
    // Comes last because hiding cards changes their places and the tick can change how a title
    // wraps.
    layoutGrid();
}

void LanguageSelectionScreen::applyWidth()
{
    const bool phone = Responsive::isMobile(this);
    // An empty m_phone differs from both true and false, so the first call always goes in; later
    // ones do so only when the breakpoint is crossed. The new value is stored first, since refresh
    // reads it.
    if (m_phone != phone) {
        m_phone = phone;
        const int side = phone ? 8 : 55;
        m_body->layout()->setContentsMargins(side - 4, 16, side - 4, 16);
        if (m_heading)
            AppTextStyles::semiBold(phone ? 20 : 24, theme::color(theme::kBlack)).applyTo(m_heading);
        rebuildHeader(phone);
        refresh();
    }
    // Needed for resizes that keep the same form but change the width.
    layoutGrid();
}

void LanguageSelectionScreen::rebuildHeader(bool phone)
{
    if (m_initialSetup)
        return;
    if (m_header) {
        // Deletion waits for the event loop, so the old header is hidden now to keep the two from
        // showing together.
        m_header->hide();
        m_header->deleteLater();
    }
    if (phone) {
        MobileAppBarOptions options;
        options.title = l10n::tr("language_selection_title");
        options.showHelpVideo = true;
        options.helpVideoKey = QStringLiteral("Languages");
        m_header = new CustomMobileAppBar(options, nav::registry().get<nav::Id::VideoHelp>(), this);
    } else {
        m_header = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("languages"), m_context, this);
    }
    m_root->insertWidget(0, m_header);
}

// Places the visible cards row by row, left to right, in table order. With a window of 1000 and a
// viewport of 880, three columns wish for 292.7 each but only 286.7 fit, so cards are 286 wide, a
// row is 878 and starts 1 pixel in. Cards never go below 60, and left never below 0.
void LanguageSelectionScreen::layoutGrid()
{
    const double windowWidth = Responsive::windowWidth(this);
    if (windowWidth <= 0)
        return;
    const int columns = columnsFor(windowWidth);
    const int available = m_scroll->viewport()->width();
    // The card width follows the window; a narrower view (scroll bar, frame)
    // shrinks the cards rather than cutting them.
    const double fitted = (available - (columns - 1) * kCardGap) / double(columns);
    const int cardWidth = qMax(60, int(qMin(calculateItemWidth(windowWidth, columns), fitted)));
    const int rowWidth = columns * cardWidth + (columns - 1) * kCardGap;
    const int left = qMax(0, (available - rowWidth) / 2);
    int x = 0;
    int y = 0;
    int column = 0;
    int rowHeight = 0;
    for (LanguageCard *card : std::as_const(m_cards)) {
        if (card->isHidden())
            continue;
        const int height = card->heightForWidth(cardWidth);
        card->setGeometry(left + x, y, cardWidth, height);
        // Each card keeps its own height; the tallest one decides where the next row starts.
        rowHeight = qMax(rowHeight, height);
        if (++column == columns) {
            column = 0;
            x = 0;
            y += rowHeight + kRowGap;
            rowHeight = 0;
        } else {
            x += cardWidth + kCardGap;
        }
    }
    // A part-filled last row has not been added yet, while a full one has left a gap too many.
    // With three columns and cards 50 high, five cards give 66 + 50 and six give 132 - 16, both
    // 116.
    if (column != 0)
        y += rowHeight;
    else if (y > 0)
        y -= kRowGap;
    if (!m_empty->isHidden()) {
        m_empty->setGeometry(0, 0, available, 60);
        y = 60;
    }
    // With no layout in the grid, this minimum height is what tells the scroll area how far to
    // scroll.
    m_grid->setMinimumHeight(y + 4);
}
