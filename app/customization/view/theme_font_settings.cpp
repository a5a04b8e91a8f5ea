/*
 * Builds the settings cards for menu fonts, print scale and item-card colour, and shows them on a
 * page or in a dialog. Font and colour changes go to the provider, and the cards redraw from the
 * stored values when it emits changed(). The print card has no such signal, so the function that
 * stores its scale also redraws it. The provider, and the printer if given, are captured without
 * ownership and must outlive the screen.
 */
#include "customization/view/theme_font_settings.h"

#include "core/prefs/app_pref.h"
#include "customization/provider/customization_provider.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/color_picker_control.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/custom_colors.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace customization {

namespace {

// Written by the reset button of both font cards; it has to stay within the slider's 10 to 25 for
// the handle to show it truly.
constexpr double kDefaultFont = 14;

// Hands back two things: the card, which the caller must still add to a layout, and through `body`
// the card's own column, with the title row already in it, for the caller's controls.
QFrame *shell(QWidget *parent, const char *titleKey, QVBoxLayout **body)
{
    auto *card = new QFrame(parent);
    card->setProperty("role", QStringLiteral("themeCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    auto *header = new QHBoxLayout;
    auto *accent = new QFrame(card);
    accent->setProperty("role", QStringLiteral("accentRule"));
    accent->setFixedSize(4, 18);
    header->addWidget(accent);
    auto *title = new QLabel(l10n::tr(titleKey), card);
    title->setProperty("role", QStringLiteral("customizationCardTitle"));
    header->addWidget(title, 1);
    layout->addLayout(header);
    *body = layout;
    return card;
}

QPushButton *resetButton(QWidget *parent)
{
    auto *reset = new QPushButton(l10n::tr("order_detail_reset"), parent);
    reset->setProperty("variant", QStringLiteral("primary"));
    return reset;
}

// A font size card: a slider over whole sizes 10 to 25 and a preview.
QSlider *fontCard(QVBoxLayout *list, QWidget *parent, const char *titleKey, std::function<double()> read,
                  std::function<void(double)> write, CustomizationProvider &provider)
{
    // Nothing here updates the slider or preview directly after a write: `write` goes to the
    // provider, and its changed() brings the new value back through `read`. The connections use
    // the card as context, so they end with it.
    QVBoxLayout *body = nullptr;
    QFrame *card = shell(parent, titleKey, &body);
    auto *slider = new QSlider(Qt::Horizontal, card);
    slider->setRange(10, 25);
    slider->setPageStep(1);
    body->addWidget(slider);
    auto *row = new QHBoxLayout;
    auto *preview = new QLabel(l10n::tr("order_detail_demo"), card);
    preview->setProperty("role", QStringLiteral("fontPreview"));
    preview->setFixedHeight(48);
    row->addWidget(preview, 1);
    QPushButton *reset = resetButton(card);
    row->addWidget(reset);
    body->addLayout(row);
    list->addWidget(card);
    auto refresh = [slider, preview, read] {
        const double size = read();
        // Without the blocker, moving the handle would emit valueChanged and store the rounded
        // size. A saved 14.5 puts the handle at 15 and must stay 14.5, which the tooltip still
        // shows.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(std::lround(size)));
        slider->setToolTip(QString::number(size, 'f', 1));
        QFont font = preview->font();
        // setPixelSize needs a value above zero, so a stored size that rounds to 0 is drawn as 1.
        font.setPixelSize(qMax(1, int(std::lround(size))));
        font.setWeight(QFont::Medium);
        preview->setFont(font);
    };
    QObject::connect(slider, &QSlider::valueChanged, card, [write](int size) { write(size); });
    QObject::connect(reset, &QPushButton::clicked, card, [write] { write(kDefaultFont); });
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    refresh();
    return slider;
}

// Drops the alpha, so the text is always # and six capital digits: red 255, green 128, blue 0
// gives #FF8000.
QString hexText(const QColor &color)
{
    return color.name(QColor::HexRgb).toUpper();
}

}   // namespace

// Fifteen stops spread evenly from 0.8 to 3.5, about 0.193 apart: stop 0 gives 0.8, stop 7 gives
// 2.15 and stop 14 gives 3.5. A stop outside 0 to 14 is taken as the nearer end.
double printScaleAt(int stop)
{
    return 0.8 + qBound(0, stop, 14) * 2.7 / 14;
}

// Picks the nearest stop, so the way back is not exact for every scale: 1.0 gives 0.2 x 14 / 2.7 =
// 1.04, hence stop 1, whose own scale is 0.993. Scales beyond the ends are held at 0 or 14.
int printStopFor(double scale)
{
    return qBound(0, int(std::lround((scale - 0.8) * 14 / 2.7)), 14);
}

// Rounds to a whole percent: stop 1, at 0.993, reads 99%, while a scale of exactly 1.0 reads 100%.
QString printScaleLabel(double scale)
{
    return QString::number(std::lround(scale * 100)) + QLatin1Char('%');
}

// Changes nothing by itself: Done only accepts and Cancel only rejects, so the opener reads
// chosen() on accepted and a cancelled choice is dropped.
ThemeColorPickerDialog::ThemeColorPickerDialog(const QColor &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ThemeColorPickerDialog"));
    setWindowTitle(l10n::tr("Settle_print_choose_color"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    auto *title = new QLabel(l10n::tr("Settle_print_choose_color"), this);
    title->setProperty("role", QStringLiteral("customizationCardTitle"));
    column->addWidget(title);
    m_picker = new ColorPickerControl(initial, ColorPickerControl::Size{340, 0.45}, this);
    column->addWidget(m_picker);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(l10n::tr("Settle_print_cancel"), this);
    cancel->setProperty("variant", QStringLiteral("link"));
    auto *done = new QPushButton(l10n::tr("Settle_print_done"), this);
    done->setObjectName(QStringLiteral("done"));
    done->setProperty("variant", QStringLiteral("primary"));
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

// Forces full opacity whatever alpha the picker holds, so a see-through colour never reaches the
// setting.
QColor ThemeColorPickerDialog::chosen() const
{
    QColor color = m_picker->color();
    color.setAlpha(255);
    return color;
}

ThemeAndFontSettingsScreen::ThemeAndFontSettingsScreen(CustomizationProvider &provider, PrinterProvider *printer,
                                                       QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ThemeAndFontSettingsScreen"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *inner = new QWidget;
    AppStyle::paintWhite(inner);
    auto *list = new QVBoxLayout(inner);
    list->setContentsMargins(16, 12, 16, 12);
    list->setSpacing(12);
    scroll->setWidget(inner);

    m_itemFont = fontCard(
        list, inner, "Settle_print_item_name_font_size", &AppPref::getItemNameFontSize,
        [&provider](double size) { provider.setItemFontSize(size); }, provider);
    m_itemFont->setObjectName(QStringLiteral("itemFontSlider"));
    m_categoryFont = fontCard(
        list, inner, "Settle_print_category_name_font_size", &AppPref::getCategoryNameFontSize,
        [&provider](double size) { provider.setCategoryFontSize(size); }, provider);
    m_categoryFont->setObjectName(QStringLiteral("categoryFontSlider"));

    // Shared by the print and colour cards: each call to shell() points it at the new card's
    // column, so a card's rows must be added before the next call.
    QVBoxLayout *body = nullptr;
    QFrame *printCard = shell(inner, "customization_settings_font_size_for_print", &body);
    m_print = new QSlider(Qt::Horizontal, printCard);
    m_print->setObjectName(QStringLiteral("printSlider"));
    m_print->setRange(0, 14);
    body->addWidget(m_print);
    auto *printRow = new QHBoxLayout;
    auto *printPreview = new QLabel(l10n::tr("customization_settings_print_preview_sample"), printCard);
    printPreview->setProperty("role", QStringLiteral("fontPreview"));
    auto *printValue = new QLabel(printCard);
    printValue->setObjectName(QStringLiteral("printValue"));
    printRow->addWidget(printPreview, 1);
    printRow->addWidget(printValue);
    QPushButton *printReset = resetButton(printCard);
    printRow->addWidget(printReset);
    body->addLayout(printRow);
    list->addWidget(printCard);
    // The scale is read from the same place storeScale writes to: the printer provider when there
    // is one, otherwise the preferences.
    const double startScale = printer ? printer->fontSizeForPrint() : AppPref::getFontSizeForPrint();
    // Shows the scale as given and not the stop's own, so after a reset the label reads 100%
    // although the handle rests on stop 1. The preview is 12 pixels high at 1.0 and 42 at 3.5.
    auto showScale = [this, printPreview, printValue](double scale) {
        // Keeps a redraw from storing again. On a reset from stop 5 the handle moves to stop 1,
        // and its valueChanged would otherwise replace the stored 1.0 with 0.993.
        const QSignalBlocker quiet(m_print);
        m_print->setValue(printStopFor(scale));
        printValue->setText(printScaleLabel(scale));
        QFont font = printPreview->font();
        font.setPixelSize(qMax(1, int(std::lround(12 * scale))));
        font.setWeight(QFont::DemiBold);
        printPreview->setFont(font);
    };
    auto storeScale = [printer, showScale](double scale) {
        if (printer)
            printer->setFontSizeForPrint(scale);
        else
            AppPref::setFontSizeForPrint(scale);
        showScale(scale);
    };
    connect(m_print, &QSlider::valueChanged, this, [storeScale](int stop) { storeScale(printScaleAt(stop)); });
    connect(printReset, &QPushButton::clicked, this, [storeScale] { storeScale(1.0); });
    showScale(startScale);

    QFrame *colorCard = shell(inner, "order_detail_item_card_theme_color", &body);
    colorCard->setObjectName(QStringLiteral("colorCard"));
    auto *colorRow = new QHBoxLayout;
    auto *pick = new QToolButton(colorCard);
    pick->setObjectName(QStringLiteral("pickColor"));
    pick->setProperty("variant", QStringLiteral("optionCard"));
    pick->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pick->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    colorRow->addWidget(pick, 1);
    QPushButton *colorReset = resetButton(colorCard);
    colorRow->addWidget(colorReset);
    body->addLayout(colorRow);
    list->addWidget(colorCard);
    list->addStretch();
    // Reads the colour afresh on each call, so the same function serves the first drawing and
    // every changed() from the provider, including the one that follows a reset.
    auto showColor = [pick] {
        const QColor color = CustomColors::itemCardColor();
        QPixmap swatch(24, 24);
        swatch.fill(color);
        pick->setIcon(QIcon(swatch));
        pick->setText(hexText(color));
    };
    // open() returns at once, so the result arrives through accepted. The dialog can still be
    // asked for its colour there, because WA_DeleteOnClose defers the deletion to the event loop.
    connect(pick, &QToolButton::clicked, this, [this, &provider] {
        auto *dialog = new ThemeColorPickerDialog(CustomColors::itemCardColor(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, [&provider, dialog] { provider.setItemCardColor(dialog->chosen()); });
        dialog->open();
    });
    connect(colorReset, &QPushButton::clicked, this, [&provider] { provider.resetItemCardColor(); });
    connect(&provider, &CustomizationProvider::changed, this, showColor);
    showColor();
}

void ThemeAndFontSettingsScreen::navigate(CustomizationProvider &provider, PrinterProvider *printer,
                                          std::function<void(bool)> closed)
{
    // The values that count as the menu's look. The print scale is left out, so changing it alone
    // reports no change.
    const auto look = [] {
        return std::tuple{AppPref::getItemNameFontSize(), AppPref::getCategoryNameFontSize(),
                          CustomColors::itemCardColor().rgb()};
    };
    // Taken before the screen opens and compared on closing, so only the net result counts: a font
    // moved from 14 to 18 and back to 14 reports false.
    const auto before = look();
    auto finish = [closed, before, look] {
        if (closed)
            closed(look() != before);
    };
    QWidget *host = navigatorKey().context();
    const QString title = l10n::tr("order_detail_font_and_theme_setting");
    if (host && Responsive::isMobile(host)) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("ThemeAndFontPage"));
        AppStyle::paintWhite(page);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        MobileAppBarOptions options;
        options.title = title;
        options.showHelpVideo = true;
        options.helpVideoKey = QStringLiteral("Font and Theme Setting");
        column->addWidget(new CustomMobileAppBar(options, CustomMobileAppBar::registryVideoHelp(), page));
        column->addWidget(new ThemeAndFontSettingsScreen(provider, printer, page), 1);
        // Runs however the page is removed, as long as it is deleted. By then its child widgets
        // are already gone, which is why `finish` reads the stored values and no slider.
        QObject::connect(page, &QObject::destroyed, page, finish);
        navigatorKey().push(page);
        return;
    }
    auto *dialog = new QDialog(host);
    dialog->setObjectName(QStringLiteral("ThemeAndFontDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    // Leaves 40 pixels on each side of the host, within 320 to 580 wide and 400 to 780 high: a
    // 1024 x 768 host gives 580 x 688. Without a host the full 580 x 780 is used.
    const QSize room = host ? host->size() - QSize(80, 80) : QSize(580, 780);
    dialog->resize(qMin(580, qMax(320, room.width())), qMin(780, qMax(400, room.height())));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 12, 0, 0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 16, 0);
    auto *heading = new QLabel(title, dialog);
    heading->setProperty("role", QStringLiteral("title"));
    header->addWidget(heading, 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("close"));
    close->setText(QStringLiteral("\u2715"));
    close->setProperty("variant", QStringLiteral("circleClose"));
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new ThemeAndFontSettingsScreen(provider, printer, dialog), 1);
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    // finished comes after accept and reject alike, so the close button, Escape and the window's
    // own close all report once.
    QObject::connect(dialog, &QDialog::finished, dialog, finish);
    dialog->open();
}

}   // namespace customization
