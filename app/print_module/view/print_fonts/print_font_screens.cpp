/*
 * Runs two screens over one PrinterProvider: one chooses the script, or pair of scripts, to print
 * in, the other lists fonts to download or remove. The selection screen keeps its mode and picks
 * in members and rebuilds its cards from them, so a choice reaches the provider only through
 * save(). The download screen keeps just the search text and rebuilds its list when the provider
 * reports a change. A rebuild can be started by a click on a widget it replaces, so old widgets go
 * through retire() and callbacks hold copies of the fonts they need.
 */
#include "print_module/view/print_fonts/print_font_screens.h"

#include "core/di/service_registry.h"
#include "localization/app_keys.h"
#include "print_module/controller/printer_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

namespace printfonts {

// Matches the text anywhere in the display name or the script code, ignoring case, and keeps the
// order of the input: "LAT" finds a font with the code "latin" whatever its display name. The
// search text is not trimmed, so a space has to match too.
QList<print::FontOption> filterFonts(const QList<print::FontOption> &fonts, const QString &search)
{
    if (search.isEmpty())
        return fonts;
    const QString needle = search.toLower();
    QList<print::FontOption> kept;
    for (const print::FontOption &font : fonts)
        if (font.displayName.toLower().contains(needle) || font.scriptCode.toLower().contains(needle))
            kept.append(font);
    return kept;
}

QString removeFontConfirm(const QString &displayName)
{
    // The name is put in after translation, so each language can place {name} where its grammar
    // wants it.
    return l10n::tr("printer_setting_remove_font_confirm").replace(QStringLiteral("{name}"), displayName);
}

// The text is put together on the first call and kept in a static, so the returned reference stays
// valid after the call and both screens share one string.
const QString &infoNote()
{
    // The key stays one literal, findable as it stands in the translations.
    // clang-format off
    static const QString note = l10n::tr("printer_setting_note") + QStringLiteral(": ")
        + l10n::tr("printer_setting_if_your_receipt_includes_text_in_languages_other_than_english_please_download_and_install_the_required_fonts_from_the_download_fonts_section_to_ensure_accurate_printing");
    // clang-format on
    return note;
}

}   // namespace printfonts

namespace {

// Falls back to a default-constructed ChromeContext when none is registered, so both screens can
// be built without that service.
QWidget *fontScreenBar(const QString &titleKey, QWidget *parent)
{
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr(titleKey), chrome, parent);
}

// An empty buttonKey gives a banner without a button, which is how the download screen uses it;
// the action is then ignored.
QWidget *infoBanner(const QString &buttonKey, const std::function<void()> &action, QWidget *parent)
{
    auto *banner = new QFrame(parent);
    banner->setObjectName(QStringLiteral("PrintFontsInfoBanner"));
    auto *row = new QHBoxLayout(banner);
    row->addWidget(new QLabel(QStringLiteral("ⓘ"), banner));
    auto *note = new QLabel(printfonts::infoNote(), banner);
    note->setWordWrap(true);
    row->addWidget(note, 1);
    if (!buttonKey.isEmpty()) {
        auto *button = new QPushButton(l10n::tr(buttonKey), banner);
        button->setObjectName(QStringLiteral("downloadLanguages"));
        // The lambda owns a copy of the action, since the caller's function object may be gone by
        // the time of a click. Calling an empty std::function throws, so it is tested first.
        QObject::connect(button, &QPushButton::clicked, banner, [action] {
            if (action)
                action();
        });
        row->addWidget(button);
    }
    return banner;
}

QLineEdit *fontSearchField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("FontSearchField"));
    field->setPlaceholderText(l10n::tr("printer_setting_search_language"));
    return field;
}

// The old widget may be the one whose click rebuilt the view, so it goes
// later; until then it is out of sight and out of name lookups.
void retire(QWidget *old)
{
    // Clearing the parent also takes the widget out of its former parent's child list, so
    // findChildren() and findChild() on that parent no longer return it. deleteLater() waits for
    // the event loop, by which time the click handler has returned.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
}

// Returns a dash when the code is not in the list, for instance when a stored script has no
// downloaded font, so the picker button still has a caption.
QString nameOf(const QList<print::FontOption> &fonts, const QString &code)
{
    for (const print::FontOption &font : fonts)
        if (font.scriptCode == code)
            return font.displayName;
    return QStringLiteral("—");
}

// Takes the option by value because the coroutine outlives the click that started it: the list may
// be rebuilt during the await, and the button's own copy of the font goes with it. The provider is
// held by reference and has to outlive the download.
QCoro::Task<> runDownload(PrinterProvider &provider, print::FontOption option)
{
    // The success toast sits inside the try, after the await, so it appears only when the download
    // did not throw. A std::exception ends here as a log line and a toast with its reason, and
    // does not leave the coroutine.
    try {
        co_await provider.downloadFont(option);
        CustomToast::showCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_font_downloaded"), {{"{name}", option.displayName}}));
    } catch (const std::exception &error) {
        qDebug() << "font download failed:" << error.what();
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("printer_setting_download_failed"),
                                                            {{"{reason}", QString::fromUtf8(error.what())}}));
    }
}

}   // namespace

SelectPrintingFontsScreen::SelectPrintingFontsScreen(PrinterProvider &provider, std::function<void()> openDownloads,
                                                     QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("SelectPrintingFontsScreen"));
    // From here on the members are a working copy. Leaving the screen without save() drops the
    // picks and leaves the provider's settings as they were.
    m_mode = provider.dualLanguagePrint() ? LangMode::dual : LangMode::single;
    m_primary = provider.primaryPrintScript();
    // With no stored secondary script, "latin" is the starting pick, so the dual card has a value
    // to show as soon as it is opened.
    m_secondary = provider.secondaryPrintScript().value_or(QStringLiteral("latin"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fontScreenBar(QStringLiteral("printer_setting_receipt_label_printing_language"), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    auto *column = new QVBoxLayout(body);
    auto *intro = new QLabel(
        l10n::tr("printer_setting_select_receipt_print_format_and_download_in_your_preferred_language"), body);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(infoBanner(QStringLiteral("printer_setting_downloads_languages"), openDownloads, body));
    m_cards = new QWidget(body);
    new QVBoxLayout(m_cards);
    m_cards->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_cards);
    column->addStretch(1);

    // Compares the address of the list, not its contents: while the provider returns the same list
    // object, a change signal leaves the cards alone. When they are rebuilt, unsaved picks survive
    // because they live in the members.
    connect(&m_provider, &PrinterProvider::changed, this, [this] {
        if (&m_provider.downloadedFonts() != m_shownFonts)
            rebuildCards();
    });
    rebuildCards();
}

// Choosing the current mode again does nothing, which spares a rebuild. The primary and secondary
// picks are kept across a switch, so going to single and back to dual shows the same pair.
void SelectPrintingFontsScreen::setMode(LangMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    rebuildCards();
}

// The rebuild refreshes the picker's caption and the marked row in its dialog, since both were
// fixed when the picker was made.
void SelectPrintingFontsScreen::setPrimary(const QString &code)
{
    m_primary = code;
    rebuildCards();
}

void SelectPrintingFontsScreen::setSecondary(const QString &code)
{
    m_secondary = code;
    rebuildCards();
}

// Writes the working copy to the provider. Single mode also clears the stored secondary script,
// though m_secondary keeps its value on this screen.
void SelectPrintingFontsScreen::save()
{
    if (m_mode == LangMode::single) {
        m_provider.setPrimaryPrintScript(m_primary);
        m_provider.setSecondaryPrintScript(std::nullopt);
        m_provider.setDualLanguagePrint(false);
    } else {
        // Tested before the first setter, so a refused pair such as "latin" with "latin" changes
        // nothing in the provider and the earlier settings stay whole.
        if (m_primary == m_secondary) {
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_primary_and_secondary_must_differ"));
            return;
        }
        m_provider.setPrimaryPrintScript(m_primary);
        m_provider.setSecondaryPrintScript(m_secondary);
        m_provider.setDualLanguagePrint(true);
    }
    CustomToast::showCustomToast(l10n::tr("printer_setting_saved"));
}

// Adds a caption and a button to the parent, which must already have a layout. The button opens a
// searchable list of the downloaded fonts, and the chosen script code goes to onPick. The name has
// to be unique on the screen, as it also forms the dialog's name: "primaryPicker" opens
// "primaryPickerDialog".
QPushButton *SelectPrintingFontsScreen::picker(const QString &name, const QString &captionKey, const QString &code,
                                               std::function<void(const QString &)> onPick, QWidget *parent)
{
    // A copy, which the click handler then captures, so an open dialog goes on filtering the same
    // fonts even if the provider's list changes meanwhile.
    const QList<print::FontOption> options = m_provider.downloadedFonts();
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(l10n::tr(captionKey), box));
    auto *button = new QPushButton(nameOf(options, code) + QStringLiteral("  ▾"), box);
    button->setObjectName(name);
    column->addWidget(button);
    parent->layout()->addWidget(box);
    connect(button, &QPushButton::clicked, this, [this, options, code, onPick, name] {
        // The screen is the parent, not the button: picking a font rebuilds the cards and retires
        // the button, and the dialog must not be destroyed along with it.
        auto *dialog = new QDialog(this);
        dialog->setObjectName(name + QStringLiteral("Dialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(l10n::tr("printer_setting_select_language"));
        dialog->setMaximumSize(500, 600);
        auto *layout = new QVBoxLayout(dialog);
        auto *search = fontSearchField(dialog);
        layout->addWidget(search);
        auto *list = new QListWidget(dialog);
        list->setObjectName(QStringLiteral("fonts"));
        layout->addWidget(list);
        // Refills the whole list for each search text. It captures the list as a bare pointer,
        // which holds because the list, the search field and the connection all end with the
        // dialog.
        auto fill = [list, options, code](const QString &text) {
            list->clear();
            for (const print::FontOption &font : printfonts::filterFonts(options, text)) {
                auto *row = new QListWidgetItem(
                    (font.scriptCode == code ? QStringLiteral("◉ ") : QStringLiteral("○ ")) + font.displayName, list);
                // The visible text starts with a selection mark, so the script code is stored
                // separately and read back from here on a click.
                row->setData(Qt::UserRole, font.scriptCode);
            }
        };
        // textChanged does not fire for the initial empty text, so the full list is filled in by
        // hand.
        fill(QString());
        connect(search, &QLineEdit::textChanged, dialog, fill);
        // The code is copied out of the row first, then the dialog closes, and only then does
        // onPick rebuild the cards. The dialog is therefore already on its way out when the
        // widgets behind it are replaced.
        connect(list, &QListWidget::itemClicked, dialog, [dialog, onPick](QListWidgetItem *row) {
            const QString picked = row->data(Qt::UserRole).toString();
            dialog->accept();
            onPick(picked);
        });
        dialog->open();
    });
    return button;
}

// Builds both cards anew from the mode and the two picks. The current mode's card gets the Save
// button and the pickers; the other one shows just its check box.
void SelectPrintingFontsScreen::rebuildCards()
{
    // Remembered for the comparison in the changed handler, which would otherwise rebuild the
    // cards at the next signal.
    m_shownFonts = &m_provider.downloadedFonts();
    // findChildren() returns a separate list, so taking children away inside the loop is allowed.
    // The layout drops its entry for a widget when that widget loses its parent, so no items have
    // to be removed by hand.
    for (QWidget *old : m_cards->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        retire(old);
    auto card = [this](LangMode mode, const char *name, const char *titleKey, const char *subtitleKey) {
        auto *frame = new QFrame(m_cards);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(frame);
        auto *head = new QHBoxLayout;
        auto *check = new QCheckBox(l10n::tr(titleKey) + QLatin1Char('\n') + l10n::tr(subtitleKey), frame);
        check->setObjectName(QStringLiteral("select"));
        check->setChecked(m_mode == mode);
        // The two check boxes act as a pair of radio buttons. A click on the selected one would
        // clear it, and setMode() returns early without a rebuild in that case, so the check is
        // put back here.
        connect(check, &QCheckBox::clicked, this, [this, mode, check] {
            check->setChecked(true);
            setMode(mode);
        });
        head->addWidget(check, 1);
        if (m_mode == mode) {
            auto *save = new QPushButton(l10n::tr("printer_setting_save"), frame);
            save->setObjectName(QStringLiteral("save"));
            connect(save, &QPushButton::clicked, this, &SelectPrintingFontsScreen::save);
            head->addWidget(save);
        }
        column->addLayout(head);
        m_cards->layout()->addWidget(frame);
        return frame;
    };
    QFrame *single = card(LangMode::single, "singleCard", "printer_setting_single_language",
                          "printer_setting_print_bill_in_one_language_only");
    // frame->layout() is the column made in the lambda, so what is added from here on lands below
    // the check box row.
    if (m_mode == LangMode::single) {
        single->layout()->addWidget(new QLabel(l10n::tr("printer_setting_choose_a_language_to_print"), single));
        picker(
            QStringLiteral("primaryPicker"), QStringLiteral("printer_setting_default_language"), m_primary,
            [this](const QString &c) { setPrimary(c); }, single);
    }
    QFrame *dual = card(LangMode::dual, "dualCard", "printer_setting_dual_language",
                        "printer_setting_print_bill_in_two_languages_together_on_the_same_bill");
    if (m_mode == LangMode::dual) {
        dual->layout()->addWidget(
            new QLabel(l10n::tr("printer_setting_choose_a_dual_language_to_download_and_enable_for_printing"), dual));
        auto *pair = new QWidget(dual);
        // The pickers stand side by side from a width of 600 and one above the other at 599 or
        // less. The cast gives both branches of the conditional a common type, QLayout.
        pair->setLayout(width() >= 600 ? static_cast<QLayout *>(new QHBoxLayout) : new QVBoxLayout);
        pair->layout()->setContentsMargins(0, 0, 0, 0);
        pair->layout()->setSpacing(16);
        dual->layout()->addWidget(pair);
        picker(
            QStringLiteral("primaryPicker"), QStringLiteral("printer_setting_default_primary_language"), m_primary,
            [this](const QString &c) { setPrimary(c); }, pair);
        picker(
            QStringLiteral("secondaryPicker"), QStringLiteral("printer_setting_default_secondary_language"),
            m_secondary, [this](const QString &c) { setSecondary(c); }, pair);
    }
}

// The search field sits outside m_list, so rebuilding the list on each key press leaves the field,
// its text and its focus in place.
DownloadPrintingFontsScreen::DownloadPrintingFontsScreen(PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("DownloadPrintingFontsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fontScreenBar(QStringLiteral("printer_setting_download_fonts_for_printing_labels"), this));
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(panel);
    column->addWidget(infoBanner(QString(), {}, panel));
    QLineEdit *search = fontSearchField(panel);
    connect(search, &QLineEdit::textChanged, this, &DownloadPrintingFontsScreen::setSearch);
    column->addWidget(search);
    auto *scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    m_list = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setSpacing(4);
    scroll->setWidget(m_list);
    column->addWidget(scroll, 1);
    outer->addWidget(panel, 1);
    connect(&m_provider, &PrinterProvider::changed, this, &DownloadPrintingFontsScreen::rebuildList);
    rebuildList();
}

void DownloadPrintingFontsScreen::setSearch(const QString &text)
{
    m_search = text;
    rebuildList();
}

// Replaces the list's contents with one of four views: busy bar, load error with a retry button,
// "no fonts" message, or a tile for each matching font.
void DownloadPrintingFontsScreen::rebuildList()
{
    // takeAt() returns null once the layout is empty, which ends the loop. The trailing stretch
    // has no widget, hence the check. Deleting the item frees only the layout's entry; the widget
    // itself is left to retire().
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (item->widget())
            retire(item->widget());
        delete item;
    }
    const QList<print::FontOption> fonts = printfonts::filterFonts(m_provider.availableFonts(), m_search);
    const print::FontLoadState state = m_provider.fontLoadState();
    auto centred = [this](QWidget *w) { m_listLayout->addWidget(w, 0, Qt::AlignCenter); };
    // The load state matters only when there is nothing to show, so fonts already known stay
    // listed during a reload or after a failed one. Emptiness is judged after filtering, so a
    // search without a match also reaches these branches.
    if (fonts.isEmpty() && state == print::FontLoadState::loading) {
        auto *spinner = new QProgressBar(m_list);
        spinner->setObjectName(QStringLiteral("loading"));
        // A range from 0 to 0 turns the bar into a busy indicator, as no progress value is known.
        // The tiles below do the same.
        spinner->setRange(0, 0);
        centred(spinner);
    } else if (fonts.isEmpty() && state == print::FontLoadState::error) {
        auto *message = new QLabel(l10n::tr("printer_setting_failed_to_load_fonts"), m_list);
        message->setObjectName(QStringLiteral("loadFailed"));
        centred(message);
        if (const auto error = m_provider.fontLoadError()) {
            auto *detail = new QLabel(*error, m_list);
            detail->setProperty("role", "fontDetail");
            centred(detail);
        }
        auto *retry = new QPushButton(l10n::tr("printer_setting_retry"), m_list);
        retry->setObjectName(QStringLiteral("retry"));
        connect(retry, &QPushButton::clicked, this, [this] { m_provider.loadFonts(); });
        centred(retry);
    } else if (fonts.isEmpty()) {
        auto *none = new QLabel(l10n::tr("printer_setting_no_fonts_found"), m_list);
        none->setObjectName(QStringLiteral("noFonts"));
        centred(none);
    } else {
        for (const print::FontOption &font : fonts) {
            auto *tile = new QFrame(m_list);
            tile->setObjectName(font.scriptCode);
            tile->setFrameShape(QFrame::StyledPanel);
            auto *row = new QHBoxLayout(tile);
            row->addWidget(new QLabel(font.displayName, tile), 1);
            QWidget *action = nullptr;
            // The order of the tests matters. A running download comes first, so its tile offers
            // no second one, and "latin" comes before isDownloaded, so the built-in font gets a
            // tick and no remove button. One branch always sets the action.
            if (m_provider.isFontDownloading(font.scriptCode)) {
                auto *spinner = new QProgressBar(tile);
                spinner->setRange(0, 0);
                spinner->setMaximumWidth(40);
                action = spinner;
                action->setObjectName(QStringLiteral("downloading"));
            } else if (font.scriptCode == QLatin1String("latin")) {
                action = new QLabel(QStringLiteral("✔"), tile);
                action->setObjectName(QStringLiteral("builtIn"));
            } else if (font.isDownloaded) {
                auto *remove = new QPushButton(QStringLiteral("🗑"), tile);
                remove->setObjectName(QStringLiteral("remove"));
                remove->setProperty("variant", "fontRemove");
                // font refers into a local list that ends with this function, so the lambda
                // captures a copy; the download button does the same.
                connect(remove, &QPushButton::clicked, this, [this, font] { handleDelete(font); });
                action = remove;
            } else {
                auto *download = new QPushButton(QStringLiteral("⬇"), tile);
                download->setObjectName(QStringLiteral("download"));
                download->setProperty("variant", "fontDownload");
                connect(download, &QPushButton::clicked, this, [this, font] { handleDownload(font); });
                action = download;
            }
            row->addWidget(action);
            m_listLayout->addWidget(tile);
        }
    }
    // Takes up the spare height, so a few tiles stay at the top of the scroll area.
    m_listLayout->addStretch(1);
}

// Returns as soon as the download first waits. The coroutine then carries on without this screen
// and reports through toasts.
void DownloadPrintingFontsScreen::handleDownload(const print::FontOption &option)
{
    runDownload(m_provider, option);
}

// Asks before removing a font. "latin" is refused here as well as having no remove button in the
// list, so the rule holds for other callers too.
void DownloadPrintingFontsScreen::handleDelete(const print::FontOption &option)
{
    if (option.scriptCode == QLatin1String("latin")) {
        CustomToast::showFailedCustomToast(l10n::tr("printer_setting_latin_font_cannot_be_removed"));
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Question, l10n::tr("printer_setting_remove_font"),
                                printfonts::removeFontConfirm(option.displayName), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("removeFontDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // With Cancel in the reject role, Escape counts as Cancel and leaves the font installed.
    box->addButton(l10n::tr("cancel"), QMessageBox::RejectRole);
    QPushButton *yes = box->addButton(l10n::tr("printer_setting_remove"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("confirmRemove"));
    QPointer<DownloadPrintingFontsScreen> screen(this);
    // open() does not block, so the answer arrives after this function has returned. The option is
    // captured by value because the reference came from a button that a list rebuild may delete
    // while the question is open. Comparing with yes makes other answers do nothing.
    connect(box, &QMessageBox::buttonClicked, this, [screen, yes, option](QAbstractButton *button) {
        if (button == yes && screen)
            screen->m_provider.deleteFont(option);
    });
    box->open();
}
