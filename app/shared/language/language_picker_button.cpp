/*
 * Offers the choice of language from a compact button and from the frameless panel it opens. The
 * button's label follows the provider's changed signal and each show event, and openPicker decides
 * whether the panel is a bottom sheet or a centred dialog. The panel makes its rows anew for every
 * search edit and language change. A tap closes the panel first, and a coroutine then changes the
 * language and opens the landing page. The panel is deleted on closing, so that coroutine works on
 * its own copies and never reads the panel.
 */
#include "shared/language/language_picker_button.h"

#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/custom_search_field.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shares of the host window's height: the sheet opens at the first, and a drag keeps it between
// the other two.
constexpr double kSheetStart = 0.7;
constexpr double kSheetMin = 0.4;
constexpr double kSheetMax = 0.95;
constexpr int kDialogMaxWidth = 420;
constexpr int kDialogMaxHeight = 600;

// Both sides of a language comparison go through this, so that they are in the same form when
// compared.
QString canonical(const QString &code)
{
    return l10n::canonicalLanguageCode(code);
}

// One row of the picker: the title on one line, bold with a check when selected.
class LanguageRowButton : public QAbstractButton {
public:
    // The label gets no text here, because the room for it is known only when resizeEvent runs.
    // The selected look is fixed for the row's life; a change of selection is shown by making new
    // rows.
    LanguageRowButton(const QString &title, bool selected, QWidget *parent)
        : QAbstractButton(parent), m_selected(selected)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 10, 12, 10);
        auto *label = new QLabel(this);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Ignoring the text's own width lets the row decide how wide the label is. Otherwise a
        // long title would ask for its full width and there would be nothing to shorten.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const TextStyle style = selected ? AppTextStyles::header(15) : AppTextStyles::body(15);
        style.applyTo(label);
        if (selected)
            label->setProperty("role", "accent");
        m_label = label;
        row->addWidget(label, 1);
        if (selected)
            row->addWidget(chrome::pictureLabel(QStringLiteral("check_circle"), 20, std::nullopt, this));
    }

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        // Shortens the button's full text rather than what the label holds now, so a row that
        // grows gets its letters back. The floor of 10 keeps the width usable while the label is
        // still very narrow.
        m_label->setText(m_label->fontMetrics().elidedText(text(), Qt::ElideRight, qMax(10, m_label->width())));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_selected ? QPen(theme::color(theme::kBrandTeal), 1) : QPen(Qt::NoPen));
        painter.setBrush(m_selected ? CustomColors::liteFrom(theme::color(theme::kBrandTeal))
                                    : (underMouse() ? theme::color(theme::kGrey100) : theme::color(theme::kWhite)));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool m_selected;
    QLabel *m_label;
};

// After the panel has closed: the language, then a fresh start from the landing page.
QCoro::Task<> applyChoice(QPointer<LanguageProvider> language, l10n::Locale locale,
                          std::function<QWidget *()> landingPage)
{
    // A provider that is null or already destroyed ends the whole step, so the landing page is not
    // opened either.
    if (!language)
        co_return;
    // The landing page is built only after this has finished, so that its widgets are created
    // under the new language.
    auto changing = language->changeLanguage(locale);
    co_await std::move(changing);
    // With no navigator host or no page builder, the language change stands alone and the current
    // screen stays.
    if (navigatorKey().host() && landingPage)
        chrome::openAlone(landingPage());
}

}   // namespace

// The provider may be null, in which case the label shows English. Otherwise it must outlive the
// button, which keeps a plain pointer and reads it again on every show and every opening of the
// panel.
LanguagePickerButton::LanguagePickerButton(LanguageProvider *language, std::function<QWidget *()> landingPage,
                                           QWidget *parent)
    : QAbstractButton(parent), m_language(language), m_landingPage(std::move(landingPage))
{
    setObjectName(QStringLiteral("languagePickerButton"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 8, 6);
    row->setSpacing(6);
    row->addWidget(chrome::pictureLabel(QStringLiteral("language"), 18, theme::color(theme::kBrandTeal), this));
    m_label = new QLabel(this);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTextStyles::body(14, theme::color(theme::kBlack)).applyTo(m_label);
    row->addWidget(m_label);
    row->addWidget(chrome::pictureLabel(QStringLiteral("chevron_down"), 16, theme::color(theme::kBlack), this));
    connect(this, &QAbstractButton::clicked, this, [this] { openPicker(); });
    if (m_language)
        // Only a change of the language itself shows here.
        connect(m_language, &LanguageProvider::changed, this, [this] {
            if (m_language->locale().name() != m_shownCode)
                refreshLabel();
        });
    refreshLabel();
}

// Looks up the first table row with the same language and takes the part of its title after the
// last " - ". "German - Deutsch" gives "Deutsch", "English - Default" gives "English", and a title
// without the separator comes back whole. If no row matches, the first row's title is used, so the
// table must not be empty.
QString LanguagePickerButton::shortLabel(const l10n::Locale &locale)
{
    const QList<LanguageRow> &table = LanguageProvider::languageTable();
    QString title = table.first().title;
    for (const LanguageRow &row : table)
        if (row.locale && canonical(row.locale->languageCode) == canonical(locale.languageCode)) {
            title = row.title;
            break;
        }
    const QStringList parts = title.split(QStringLiteral(" - "));
    if (parts.size() >= 2 && parts.last() != QLatin1String("Default"))
        return parts.last();
    return parts.first();
}

QString LanguagePickerButton::label() const
{
    return m_label->text();
}

// Phone widths show the bare code in capitals, such as "EN", and wider windows the short name. The
// locale name is remembered so that the changed handler can ignore signals that leave the language
// as it was. The new text may be wider or narrower, so updateGeometry makes the surrounding layout
// ask for the size again.
void LanguagePickerButton::refreshLabel()
{
    const l10n::Locale locale =
        m_language ? m_language->locale() : l10n::Locale{QStringLiteral("en"), QStringLiteral("US")};
    m_shownCode = locale.name();
    m_label->setText(Responsive::isMobile(this) ? locale.languageCode.toUpper() : shortLabel(locale));
    updateGeometry();
}

QDialog *LanguagePickerButton::openPicker()
{
    QWidget *host = window();
    const bool sheet = Responsive::isMobile(this);
    auto *panel = new LanguagePickerPanel(m_language, m_landingPage, sheet, host);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The host is a top-level window, so this is in screen coordinates, as is the geometry set on
    // the panel, which is a window too.
    const QRect area = host->geometry();
    if (sheet) {
        // A window 800 high gives a sheet of 560 whose top lies 240 below the window's top, so the
        // two bottom edges meet.
        const int height = int(area.height() * kSheetStart);
        panel->setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
    } else {
        // The dialog keeps at least 16 pixels free on each side. In a window of 1000 by 500 it
        // becomes 420 by 468, placed 290 from the left and 16 from the top.
        const int width = qMin(kDialogMaxWidth, area.width() - 32);
        const int height = qMin(kDialogMaxHeight, area.height() - 32);
        panel->setGeometry(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width,
                           height);
    }
    // Opens window-modal and returns at once, so the caller gets the pointer while the panel is
    // still up.
    panel->open();
    return panel;
}

QSize LanguagePickerButton::sizeHint() const
{
    return layout()->sizeHint();
}

void LanguagePickerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300), 1));
    painter.setBrush(theme::color(theme::kWhite));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

void LanguagePickerButton::showEvent(QShowEvent *event)
{
    QAbstractButton::showEvent(event);
    // The label's form follows the window's breakpoint.
    refreshLabel();
}

LanguagePickerPanel::LanguagePickerPanel(LanguageProvider *language, std::function<QWidget *()> landingPage,
                                         bool bottomSheet, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_language(language),
      m_landingPage(std::move(landingPage)), m_bottomSheet(bottomSheet)
{
    setObjectName(QStringLiteral("languagePickerPanel"));
    // Leaves the area outside the rounded corners see-through; paintEvent draws the visible card.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, bottomSheet ? 8 : 16, 16, 16);
    column->setSpacing(12);
    if (bottomSheet) {
        auto *handle = new QFrame(this);
        handle->setObjectName(QStringLiteral("dragHandle"));
        handle->setFixedSize(40, 4);
        column->addWidget(handle, 0, Qt::AlignHCenter);
    }
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("choose_your_language"), this);
    AppTextStyles::semiBold(18, theme::color(theme::kBlack)).applyTo(title);
    header->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    m_search = new CustomSearchField(
        l10n::tr("search_languages"), [this](const QString &) { rebuildRows(); }, this);
    column->addWidget(m_search);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("pickerList"));
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 4, 0);
    m_rows->setSpacing(6);
    m_empty = new QLabel(l10n::tr("no_language_found"), list);
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(m_empty);
    // This label and the stretch after it stay in the layout for good. Rows are inserted ahead of
    // them, and the stretch takes up the spare height so that a short list keeps to the top.
    m_rows->addWidget(m_empty);
    m_rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    if (m_language)
        // The marks move when the language changes.
        connect(m_language, &LanguageProvider::changed, this, &LanguagePickerPanel::rebuildRows);
    // Must come after the search field, the row layout and the empty label exist, since it uses
    // all three.
    rebuildRows();
}

QStringList LanguagePickerPanel::shownTitles() const
{
    QStringList titles;
    for (const QAbstractButton *row : m_rowButtons)
        titles.append(row->text());
    return titles;
}

// Finds only rows that pass the current search, by exact title; null when there is none.
QAbstractButton *LanguagePickerPanel::row(const QString &title) const
{
    for (QAbstractButton *row : m_rowButtons)
        if (row->text() == title)
            return row;
    return nullptr;
}

// Asks for the explicit hidden flag, so the answer also holds before the panel is on screen.
bool LanguagePickerPanel::showsNoLanguageFound() const
{
    return !m_empty->isHidden();
}

// Throws away all rows and makes one for each table entry whose title contains the search text,
// ignoring case: "deu" keeps "German - Deutsch". An empty search keeps everything, while spaces
// typed count as part of the text.
void LanguagePickerPanel::rebuildRows()
{
    for (QAbstractButton *row : std::as_const(m_rowButtons)) {
        row->hide();
        // A rebuild can come while a row's own click is still being handled, so the row must not
        // be deleted on the spot. Hiding it first takes it out of view and out of the layout's
        // reckoning.
        row->deleteLater();
    }
    m_rowButtons.clear();
    const QString search = m_search->text().toLower();
    const QString current = m_language ? canonical(m_language->locale().languageCode) : QStringLiteral("en");
    int at = 0;
    for (const LanguageRow &entry : LanguageProvider::languageTable()) {
        if (!search.isEmpty() && !entry.title.toLower().contains(search))
            continue;
        const bool selected = entry.locale && canonical(entry.locale->languageCode) == current;
        auto *row = new LanguageRowButton(entry.title, selected, m_empty->parentWidget());
        const std::optional<l10n::Locale> locale = entry.locale;
        // An entry without a locale is listed but never marked, and a tap on it does nothing.
        connect(row, &QAbstractButton::clicked, this, [this, locale] {
            if (locale)
                onLanguageTap(*locale);
        });
        // Counting from 0 keeps table order and puts new rows ahead of old ones that still await
        // deletion.
        m_rows->insertWidget(at++, row);
        m_rowButtons.append(row);
    }
    m_empty->setHidden(!m_rowButtons.isEmpty());
}

// Provider and page builder are copied before close, which sets off the panel's deletion. The task
// is not awaited, so this returns while the language change may still be running.
void LanguagePickerPanel::onLanguageTap(const l10n::Locale &locale)
{
    const QPointer<LanguageProvider> language(m_language);
    const auto landing = m_landingPage;
    close();
    applyChoice(language, locale, landing);
}

void LanguagePickerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey300), 1));
    painter.setBrush(theme::color(theme::kWhite));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_bottomSheet) {
        // Round only the top corners: the sheet stands on the window's bottom edge.
        QPainterPath path;
        // The path reaches 24 pixels below the panel, as much as the corner radius, so the lower
        // curves fall past the edge and are cut off.
        path.addRoundedRect(box.adjusted(0, 0, 0, 24), 24, 24);
        painter.setClipRect(rect());
        painter.drawPath(path);
    } else {
        painter.drawRoundedRect(box, 16, 16);
    }
}

void LanguagePickerPanel::mousePressEvent(QMouseEvent *event)
{
    // The sheet is dragged by its top strip, between 0.4 and 0.95 of the window.
    if (m_bottomSheet && event->position().y() < 24) {
        // Global coordinates are needed because the panel's top edge moves during the drag, and a
        // local y would shift with it.
        m_dragStartY = int(event->globalPosition().y());
        m_dragStartHeight = height();
    }
    QDialog::mousePressEvent(event);
}

// Adds the distance the pointer has risen to the starting height, then holds it within the limits.
// In a window 800 high, a sheet of 560 dragged from y 300 to 200 becomes 660; dragged down to 700
// it would be 160 and stops at 320. The bottom edge stays put, so only the top one moves.
void LanguagePickerPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStartY >= 0 && parentWidget()) {
        const QRect area = parentWidget()->window()->geometry();
        const int wanted = m_dragStartHeight - (int(event->globalPosition().y()) - m_dragStartY);
        const int height = qBound(int(area.height() * kSheetMin), wanted, int(area.height() * kSheetMax));
        setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
    }
    QDialog::mouseMoveEvent(event);
}

void LanguagePickerPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Back to the value that means no drag, so later moves leave the height alone.
    m_dragStartY = -1;
    QDialog::mouseReleaseEvent(event);
}
