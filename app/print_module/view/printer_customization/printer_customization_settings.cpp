/*
 * Builds the scrolling screen of print options from the tile list. The constructor makes one
 * widget per entry, grouped under section headers, and relayout afterwards only hides, sizes and
 * places those widgets. Tiles with a switch go through bindSwitch, which passes a user's toggle to
 * the provider and reads the preference again when the provider reports a change. m_tiles runs
 * parallel to the tile list, and each section holds indexes that are good for both. The tiles'
 * callbacks keep references to the provider, so it must outlive the screen.
 */
#include "print_module/view/printer_customization/printer_customization_settings.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/view/printer_customization/print_content_tiles.h"
#include "settings/provider/setting_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using printcontent::ContentTile;
using printcontent::TileKind;

namespace {

// Gives back the card plus its two layouts: callers append the switch to headRow and further rows
// to column. The untranslated key becomes the object name, so a card can be found in any language.
QFrame *tileCard(const QString &titleKey, QWidget *parent, QHBoxLayout **headRow, QVBoxLayout **column)
{
    auto *card = new QFrame(parent);
    card->setObjectName(titleKey);
    card->setFrameShape(QFrame::StyledPanel);
    *column = new QVBoxLayout(card);
    *headRow = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr(titleKey), card);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("title"));
    (*headRow)->addWidget(title, 1);
    (*column)->addLayout(*headRow);
    return card;
}

QCheckBox *tileSwitch(QWidget *card, QHBoxLayout *row)
{
    auto *box = new QCheckBox(card);
    box->setObjectName(QStringLiteral("switch"));
    row->addWidget(box);
    return box;
}

// Re-reads the preference on every change of the provider; the check box
// is set without echoing back into the provider.
void bindSwitch(QCheckBox *box, PrinterProvider &provider, std::function<bool()> value,
                std::function<void(bool)> onToggle, std::function<void(bool)> onShown = {})
{
    // value and onShown are captured by copy because this lambda lives on in the connection below.
    // onShown runs on each refresh, not only when the value flips, so it must be cheap to repeat.
    auto refresh = [box, value, onShown] {
        const bool on = value();
        const QSignalBlocker block(box);
        box->setChecked(on);
        if (onShown)
            onShown(on);
    };
    // The first refresh runs before this function returns, so the widgets that onShown touches
    // must exist before bindSwitch is called.
    refresh();
    // With box as the context object, the connection ends when the box is destroyed, and refresh
    // never runs on a dead pointer.
    QObject::connect(&provider, &PrinterProvider::changed, box, refresh);
    QObject::connect(box, &QCheckBox::toggled, box, [onToggle](bool on) { onToggle(on); });
}

QWidget *switchTile(const ContentTile &tile, PrinterProvider &provider, QWidget *parent)
{
    QHBoxLayout *row;
    QVBoxLayout *column;
    QFrame *card = tileCard(tile.title, parent, &row, &column);
    bindSwitch(tileSwitch(card, row), provider, tile.value,
               [&provider, tile](bool on) { tile.toggle(provider.content(), on); });
    return card;
}

// Serves both Input and SwitchInput. The text is stored only on the save button, while the switch
// of a SwitchInput tile takes effect at once.
QWidget *inputTile(const ContentTile &tile, PrinterProvider &provider, QWidget *parent)
{
    QHBoxLayout *row;
    QVBoxLayout *column;
    QFrame *card = tileCard(tile.title, parent, &row, &column);
    auto *inputRow = new QWidget(card);
    auto *inputs = new QHBoxLayout(inputRow);
    inputs->setContentsMargins(0, 0, 0, 0);
    // The stored text is read once, here. A later change of the provider does not refill the
    // field, so it cannot wipe out what the user is typing.
    auto *field = new QLineEdit(tile.text(), inputRow);
    field->setObjectName(QStringLiteral("input"));
    field->setPlaceholderText(l10n::tr(tile.hint));
    auto *save = new QPushButton(l10n::tr("save"), inputRow);
    save->setObjectName(QStringLiteral("save"));
    inputs->addWidget(field, 1);
    inputs->addWidget(save);
    column->addWidget(inputRow);
    QObject::connect(save, &QPushButton::clicked, card, [field, &provider, tile] {
        // Only a truly empty field stops here, as the text is not trimmed. A single space goes on
        // to save, where a size tile refuses it and a text tile stores it.
        if (field->text().isEmpty()) {
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_please_enter_value"));
            return;
        }
        // Only size tiles return false, which is why the message can speak of a size.
        if (!tile.save(provider.content(), field->text())) {
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_enter_valid_size"));
            return;
        }
        CustomToast::showCustomToast(l10n::tr("saved_successfully"));
    });
    // Turning the switch off hides the input row but leaves the stored text alone, so the same
    // text is there when it is turned on again.
    if (tile.kind == TileKind::SwitchInput)
        bindSwitch(
            tileSwitch(card, row), provider, tile.value,
            [&provider, tile](bool on) { tile.toggle(provider.content(), on); },
            [inputRow](bool on) { inputRow->setVisible(on); });
    return card;
}

// type is the code stored as the preference and kept as the combo box item data; choice and hint
// are translation keys. A new type needs only a new row in the table below.
struct QrLinkLabels {
    const char *type;
    const char *choice;
    const char *hint;
};
constexpr QrLinkLabels kQrTypes[] = {
    {"0", "printer_setting_qr_type_upi_id", "printer_setting_qr_type_upi_id_hint"},
    {"1", "printer_setting_qr_type_payment_link", "printer_setting_qr_type_payment_link_hint"},
    {"2", "printer_setting_qr_type_other_link", "printer_setting_qr_type_other_link_hint"},
};

// A stored type that matches no row gets the general link hint.
QString qrLinkHint(const QString &type)
{
    for (const QrLinkLabels &t : kQrTypes)
        if (type == QLatin1String(t.type))
            return l10n::tr(t.hint);
    return l10n::tr("printer_setting_enter_link");
}

// The link is stored after a pause in typing, and at once when the tile
// goes away, so a link typed just before leaving is not lost.
class QrCodeTile : public QFrame {
public:
    QrCodeTile(const ContentTile &tile, PrinterProvider &provider, QWidget *parent) : QFrame(parent)
    {
        setObjectName(tile.title);
        setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(this);
        auto *head = new QHBoxLayout;
        auto *title = new QLabel(l10n::tr(tile.title), this);
        title->setWordWrap(true);
        head->addWidget(title, 1);
        column->addLayout(head);
        auto *row = new QWidget(this);
        auto *inputs = new QHBoxLayout(row);
        inputs->setContentsMargins(0, 0, 0, 0);
        m_type = new QComboBox(row);
        m_type->setObjectName(QStringLiteral("qrType"));
        for (const QrLinkLabels &t : kQrTypes)
            m_type->addItem(l10n::tr(t.choice), QString::fromLatin1(t.type));
        m_link = new QLineEdit(AppPref::getQrCodeLink(), row);
        m_link->setObjectName(QStringLiteral("qrLink"));
        inputs->addWidget(m_type, 1);
        inputs->addWidget(m_link, 3);
        column->addWidget(row);
        m_timer.setSingleShot(true);
        m_timer.setInterval(400);
        connect(&m_timer, &QTimer::timeout, this, [this] { storeLink(); });
        // textEdited fires for typing but not for setText. Each key restarts the 400 ms timer:
        // keys at 0, 300 and 600 ms lead to a single store at 1000 ms.
        connect(m_link, &QLineEdit::textEdited, this, [this] { m_timer.start(); });
        // activated fires for a user's choice only, so the refresh below can set the index without
        // storing the type again.
        connect(m_type, &QComboBox::activated, this, [this, &provider](int index) {
            const QString type = m_type->itemData(index).toString();
            if (!type.isEmpty())
                provider.content().setQRCodeType(type);
        });
        bindSwitch(
            tileSwitch(this, head), provider, &AppPref::getIsQRCodeInBill,
            [&provider](bool on) { provider.content().toggleQRCodeInBill(on); },
            [this, row](bool on) {
                row->setVisible(on);
                const QString type = AppPref::getTypeOfQrCode();
                const QSignalBlocker block(m_type);
                // findData gives -1 for a type not in the table, which leaves the combo box with
                // nothing selected instead of showing a wrong type.
                m_type->setCurrentIndex(m_type->findData(type));
                m_link->setPlaceholderText(qrLinkHint(type));
            });
    }
    ~QrCodeTile() override
    {
        // An active timer means there are edits not stored yet. The line edit is a child widget
        // and is deleted only after this body, in the base class destructor, so its text can still
        // be read.
        if (m_timer.isActive())
            storeLink();
    }

private:
    void storeLink()
    {
        m_timer.stop();
        AppPref::setQrCodeLink(m_link->text());
    }
    QComboBox *m_type = nullptr;
    QLineEdit *m_link = nullptr;
    QTimer m_timer;
};

// The two marks act as a choice of one without a button group: a click stores the mark, and the
// refresh checks whichever chip equals the stored marker and unchecks the other.
QWidget *extraIndicatorTile(const ContentTile &tile, PrinterProvider &provider, QWidget *parent)
{
    QHBoxLayout *row;
    QVBoxLayout *column;
    QFrame *card = tileCard(tile.title, parent, &row, &column);
    QList<QPushButton *> chips;
    for (const QString &mark : {QStringLiteral("#"), QStringLiteral("*")}) {
        auto *chip = new QPushButton(mark, card);
        chip->setObjectName(QStringLiteral("chip") + mark);
        chip->setCheckable(true);
        QObject::connect(chip, &QPushButton::clicked, card,
                         [&provider, mark] { provider.content().setExtraIndicatorStr(mark); });
        // Inserting at count() appends, so the head row reads title, "#", "*" and then the switch,
        // which is added last.
        row->insertWidget(row->count(), chip);
        chips.append(chip);
    }
    bindSwitch(
        tileSwitch(card, row), provider, &AppPref::getIsExtraIndicator,
        [&provider](bool on) { provider.content().toggleExtraIndicator(on); },
        [chips](bool on) {
            const QString marker = AppPref::getExtraIndicator();
            for (QPushButton *chip : chips) {
                chip->setVisible(on);
                // The chip's own text is compared with the preference, so it has to stay the raw
                // mark and must not be translated or decorated. setChecked does not emit clicked,
                // so nothing is stored from here.
                chip->setChecked(chip->text() == marker);
            }
        });
    return card;
}

QWidget *navTile(const ContentTile &tile, const std::function<void()> &open, QWidget *parent)
{
    // "&" in a title ("Receipt & Label ...") would mark a shortcut letter instead of showing.
    auto *button = new QPushButton(
        l10n::tr(tile.title).replace(QLatin1Char('&'), QStringLiteral("&&")) + QStringLiteral("  →"), parent);
    button->setObjectName(tile.title);
    button->setMinimumHeight(56);
    // open is captured by copy, since the reference passed in need not live as long as the button.
    QObject::connect(button, &QPushButton::clicked, parent, [open] {
        if (open)
            open();
    });
    return button;
}

}   // namespace

PrinterCustomizationSettings::PrinterCustomizationSettings(PrinterProvider &provider, std::function<void()> openFonts,
                                                           QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PrinterCustomizationSettings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ChromeContext chrome;
    // Without a registered context the app bar gets a default-constructed one, so the screen can
    // also be built on its own.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    outer->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen,
                                           l10n::tr("printer_setting_customize_your_printer"), chrome, this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll, 1);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    scroll->setWidget(body);

    const QList<ContentTile> &tiles = printcontent::contentTiles();
    for (int i = 0; i < tiles.size(); ++i) {
        const ContentTile &tile = tiles[i];
        // A section key starts a new header and grid; tiles with an empty key join the section
        // opened last. The first tile must therefore have a key, or m_sections.last() below would
        // be called on an empty list.
        if (!tile.section.isEmpty()) {
            Section section;
            section.header = new QLabel(l10n::tr(tile.section), body);
            section.header->setObjectName(tile.section);
            section.header->setProperty("role", "printSectionHeader");
            section.grid = new QWidget(body);
            auto *grid = new QGridLayout(section.grid);
            grid->setHorizontalSpacing(6);
            grid->setVerticalSpacing(4);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            column->addWidget(section.header);
            column->addWidget(section.grid);
            m_sections.append(section);
        }
        QWidget *grid = m_sections.last().grid;
        QWidget *widget = nullptr;
        // Each widget is created as a child of the grid widget but joins no layout yet; relayout
        // gives it its cell.
        switch (tile.kind) {
        case TileKind::Switch:
            widget = switchTile(tile, provider, grid);
            break;
        case TileKind::SwitchInput:
        case TileKind::Input:
            widget = inputTile(tile, provider, grid);
            break;
        case TileKind::QrCode:
            widget = new QrCodeTile(tile, provider, grid);
            break;
        case TileKind::ExtraIndicator:
            widget = extraIndicatorTile(tile, provider, grid);
            break;
        case TileKind::Nav:
            widget = navTile(tile, openFonts, grid);
            break;
        }
        // Every entry adds exactly one widget, which keeps m_tiles[i] in step with tiles[i].
        // Skipping an entry here would shift all later indexes.
        m_tiles.append(widget);
        m_sections.last().tiles.append(i);
    }
    column->addStretch(1);

    // Tile visibility depends on shop mode, login and country, so the tiles are placed again when
    // the settings change.
    if (getIt().isRegistered<settings::SettingProvider>())
        connect(&getIt().get<settings::SettingProvider>(), &settings::SettingProvider::changed, this,
                &PrinterCustomizationSettings::rebuild);
    rebuild();
}

PrinterCustomizationSettings::~PrinterCustomizationSettings() = default;

void PrinterCustomizationSettings::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs on every resize and not only when the column count changes, because the tile width
    // follows the window width too.
    relayout();
}

// Keeps the existing widgets, so text typed but not yet saved survives; the labels are not
// translated again.
void PrinterCustomizationSettings::rebuild()
{
    m_perRow = 0;
    relayout();
}

void PrinterCustomizationSettings::relayout()
{
    const double width = this->width();
    const int perRow = printcontent::itemsPerRow(width);
    // The fraction is cut off, so the columns never add up to more than the computed width. The
    // floor of 120 matters in very narrow windows: at 130 the formula gives at most 130 - 16 =
    // 114.
    const int tileWidth = qMax(120, int(printcontent::itemWidth(width, perRow)));
    const qint64 shopMode = AppPref::getPosMode();
    // Filled by position in the order admin, malaysia, counterMode. All three are bool, so
    // reordering the struct would mix them up without a compile error.
    const printcontent::TileAudience audience{AppPref::getIsAdminLogin(),
                                              AppPref::getCountryName() == QLatin1String("Malaysia"),
                                              shopMode == 0 || shopMode == 2};
    const QList<ContentTile> &tiles = printcontent::contentTiles();
    for (const Section &section : std::as_const(m_sections)) {
        auto *grid = static_cast<QGridLayout *>(section.grid->layout());
        // takeAt hands over the layout item, which must be deleted here; the tile widget itself
        // remains a child of the grid widget.
        while (grid->count() > 0)
            delete grid->takeAt(0);
        int place = 0;
        for (int index : section.tiles) {
            QWidget *tile = m_tiles[index];
            const bool shown = printcontent::isShown(tiles[index].shown, audience);
            tile->setVisible(shown);
            if (!shown)
                continue;
            tile->setFixedWidth(tileWidth);
            // place counts shown tiles only, so a hidden one leaves no gap. With three per row,
            // the fifth shown tile has place 4 and lands in row 1, column 1.
            grid->addWidget(tile, place / perRow, place % perRow);
            ++place;
        }
    }
    m_perRow = perRow;
}
