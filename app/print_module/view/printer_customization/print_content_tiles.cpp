/*
 * Holds the print-content options as data, plus the small calculations the settings screen needs
 * to lay them out. buildTiles assembles the list through four helpers, each filling the fields its
 * kind of tile needs, and contentTiles hands out that one list. A tile reads its setting straight
 * from AppPref but writes through the PrintContentSettings passed to its toggle or save, so it
 * keeps no copy of the setting. The order of the list matters: it is the screen order, and a tile
 * with an empty section belongs to the last section opened before it.
 */
#include "print_module/view/printer_customization/print_content_tiles.h"

#include "core/prefs/app_pref.h"
#include "print_module/controller/print_content_settings.h"
#include "shared/responsive.h"

#include <cmath>

namespace printcontent {

namespace {

using P = print::PrintContentSettings;

// The getter is a plain function pointer and the setter a member pointer, so a row in buildTiles
// only names the two. The setter is bound to an object when the switch is used, which lets the
// tile exist before any PrintContentSettings does.
ContentTile switchTile(const char *section, const char *title, bool (*value)(), void (P::*toggle)(bool),
                       TileShown shown = TileShown::Always)
{
    ContentTile tile;
    tile.section = QString::fromLatin1(section);
    tile.title = QString::fromLatin1(title);
    tile.shown = shown;
    tile.value = value;
    tile.toggle = [toggle](P &p, bool on) { (p.*toggle)(on); };
    return tile;
}

// Takes std::function rather than raw pointers because some getters return an optional and need a
// lambda to supply the default. The text is not checked here, so save reports success for whatever
// it is given.
ContentTile textTile(const char *section, const char *title, const char *hint, std::function<bool()> value,
                     std::function<void(P &, bool)> toggle, std::function<QString()> text,
                     std::function<void(P &, const QString &)> store)
{
    ContentTile tile;
    tile.section = QString::fromLatin1(section);
    tile.title = QString::fromLatin1(title);
    tile.kind = TileKind::SwitchInput;
    tile.hint = QString::fromLatin1(hint);
    tile.value = std::move(value);
    tile.toggle = std::move(toggle);
    tile.text = std::move(text);
    tile.save = [store = std::move(store)](P &p, const QString &t) {
        store(p, t);
        return true;
    };
    return tile;
}

// The field starts with the stored size in sizeText form, and save passes the text through
// parsePrintSize. A refused text returns false before the setter runs, so the stored size stays as
// it was.
ContentTile sizeTile(const char *section, const char *title, const char *hint, double (*stored)(),
                     void (P::*store)(double))
{
    ContentTile tile;
    tile.section = QString::fromLatin1(section);
    tile.title = QString::fromLatin1(title);
    tile.kind = TileKind::Input;
    tile.hint = QString::fromLatin1(hint);
    // An Input tile has no switch to bind, so it counts as on and its toggle stays empty and must
    // not be called.
    tile.value = [] { return true; };
    tile.text = [stored] { return sizeText(stored()); };
    tile.save = [store](P &p, const QString &t) {
        const auto size = parsePrintSize(t);
        if (!size)
            return false;
        (p.*store)(*size);
        return true;
    };
    return tile;
}

// For kinds whose widget brings its own reads and writes: value, toggle, text and save all stay
// empty here.
ContentTile plainTile(const char *section, const char *title, TileKind kind)
{
    ContentTile tile;
    tile.section = QString::fromLatin1(section);
    tile.title = QString::fromLatin1(title);
    tile.kind = kind;
    return tile;
}

// The first tile must name a section, because the screen adds each tile to the last section it has
// opened. To move the first tile of a section, move the section key along to whichever tile then
// comes first.
QList<ContentTile> buildTiles()
{
    QList<ContentTile> t;
    t << switchTile("printer_setting_bill_information", "printer_setting_shop_logo", &AppPref::getIsShopLogo,
                    &P::toggleShopLogo)
      << switchTile("", "printer_setting_restaurant_name", &AppPref::getIsResName, &P::toggleResName)
      << switchTile("", "printer_setting_restaurant_address", &AppPref::getIsResAdd, &P::toggleResAdd)
      << switchTile("", "printer_setting_restaurant_mobile_no", &AppPref::getIsResMoNo, &P::toggleResMoNo)
      << switchTile("", "printer_setting_website_name", &AppPref::getIsWebsiteNm, &P::toggleWebsiteNm)
      << switchTile("", "printer_setting_tax", &AppPref::getIsTax, &P::toggleTax)
      << switchTile("", "printer_setting_order_id", &AppPref::getIsOrderId, &P::toggleOrderId)
      << switchTile("", "printer_setting_captain_name", &AppPref::getIsCaptainName, &P::toggleCaptainName)
      << switchTile("", "printer_setting_ordered_time", &AppPref::getIsOrderTime, &P::toggleOrderTime)
      << switchTile("", "printer_setting_customer_name", &AppPref::getIsCustomerName, &P::toggleCustomerName)
      << switchTile("", "printer_setting_order_type", &AppPref::getIsOrderType, &P::toggleOrderType)
      << switchTile("", "printer_setting_payment_type", &AppPref::getIsPaymentType, &P::togglePaymentType)
      << switchTile("", "printer_setting_sub_total", &AppPref::getIsSubTotal, &P::toggleSubTotal)
      << switchTile("", "printer_setting_payment_paid_unpaid", &AppPref::getIsPayment, &P::togglePayment)
      << switchTile("", "printer_setting_powered_by_tablorix", &AppPref::getIsPowered, &P::togglePowered)
      << switchTile("printer_setting_printing", "customization_settings_section_wise_print",
                    &AppPref::getSectionPrinter, &P::toggleSectionPrinter)
      << switchTile("", "customization_settings_auto_print_end_day_summary", &AppPref::getAutoPrintEndDaySummary,
                    &P::toggleAutoPrintEndDaySummary, TileShown::CounterMode)
      << switchTile("", "customization_settings_print_end_day_extra_details", &AppPref::getEndDayExtraDetails,
                    &P::toggleEndDayExtraDetails, TileShown::CounterMode)
      << switchTile("", "customization_settings_print_qr_code_for_e_invoice", &AppPref::getIsPrintQRCode,
                    &P::togglePrintQRCodeForEInvoice, TileShown::Malaysia)
      << switchTile("", "customization_settings_print_qty_left_side_bill", &AppPref::getIsPrintQtyOnLeftSideOfBill,
                    &P::togglePrintQtyOnLeft)
      << switchTile("", "customization_settings_auto_print_kot_new_local_order", &AppPref::getIsAdminKotAutoPrint,
                    &P::toggleAdminKotAutoPrint, TileShown::Admin)
      << plainTile("", "customization_settings_include_qr_on_bill", TileKind::QrCode)
      << textTile(
             "printer_setting_bill_text_and_layout", "printer_setting_custom_footer",
             "printer_setting_enter_customs_text", [] { return AppPref::getIsCustomerFot().value_or(false); },
             [](P &p, bool on) { p.toggleCustomFooter(on); },
             [] { return AppPref::getCustomText().value_or(QString()); },
             [](P &p, const QString &v) { p.setCustomFooter(v); })
      << textTile(
             "", "printer_setting_invoice_title", "printer_setting_enter_invoice_title", &AppPref::getIsInvoiceTitle,
             [](P &p, bool on) { p.toggleInvoiceTitle(on); }, &AppPref::getInvoiceTitle,
             [](P &p, const QString &v) { p.setInvoiceTitle(v); })
      << textTile(
             "", "printer_setting_fssai_number_on_bill", "printer_setting_enter_fssai_number",
             &AppPref::getIsFssaiNumber, [](P &p, bool on) { p.toggleFssaiNumber(on); }, &AppPref::getFssaiNumber,
             [](P &p, const QString &v) { p.setFssaiNumber(v); })
      << switchTile("", "printer_setting_full_item_name_on_bill", &AppPref::getFullItemNameInBill,
                    &P::toggleFullItemNameInBill)
      << switchTile("", "printer_setting_kot_id_on_bill", &AppPref::getKotIdInBill, &P::toggleKotIdInBill)
      << sizeTile("printer_setting_logo_and_qr_code_size", "printer_setting_restaurant_logo_size_on_bill",
                  "printer_setting_enter_logo_size", &AppPref::getRestaurantLogoSize, &P::setRestaurantLogoSize)
      << sizeTile("", "printer_setting_qr_code_size_on_bill", "printer_setting_enter_qr_code_size",
                  &AppPref::getQrCodeSize, &P::setQRCodeSize)
      << switchTile("printer_setting_job_kot", "printer_setting_separate_kot_each",
                    &AppPref::getIsSeparateKotForEachItem, &P::toggleSeparateKotForEachItem)
      << switchTile("", "printer_setting_strike_cancelled_items_on_kot", &AppPref::getIsStrikeReducedQtyOnKot,
                    &P::toggleStrikeReducedQtyOnKot)
      << switchTile("", "printer_setting_print_ready_time_on_kot", &AppPref::getIsReadyTimeOnKot,
                    &P::toggleReadyTimeOnKot)
      << switchTile("", "printer_setting_print_extra_category_name", &AppPref::getIsPrintExtraCategoryName,
                    &P::togglePrintExtraCategoryName)
      << plainTile("", "printer_setting_extra_choice_indicator_kot", TileKind::ExtraIndicator)
      << switchTile("printer_setting_advanced_settings", "printer_setting_printer_beep_sound", &AppPref::getIsBeepSound,
                    &P::toggleBeepSound);
    // This getter returns an optional, which the bool function pointer of switchTile cannot hold.
    // The tile is made with a null getter, leaving value empty, and gets its lambda before it
    // joins the list; an unset preference reads as off.
    ContentTile expenses = switchTile("", "printer_setting_auto_print_expenses", nullptr, &P::toggleAutoPrintExpenses);
    expenses.value = [] { return AppPref::getIsAutoPrintExpenses().value_or(false); };
    t << expenses << plainTile("", "printer_setting_receipt_label_printing_language", TileKind::Nav);
    return t;
}

}   // namespace

// Built on the first call and unchanged afterwards, so references and indexes into the list stay
// valid. It stores translation keys rather than translated text.
const QList<ContentTile> &contentTiles()
{
    static const QList<ContentTile> tiles = buildTiles();
    return tiles;
}

bool isShown(TileShown shown, const TileAudience &audience)
{
    switch (shown) {
    case TileShown::Always:
        return true;
    case TileShown::CounterMode:
        return audience.counterMode;
    case TileShown::Malaysia:
        return audience.malaysia;
    case TileShown::Admin:
        return audience.admin;
    }
    // Reached only by a value outside the four enumerators, which is then shown.
    return true;
}

// The lower bound of each step is inclusive: 599 gives one column, 600 and 899 give two, 900 gives
// three.
int itemsPerRow(double width)
{
    if (width < 600)
        return 1;
    return width >= 900 ? 3 : 2;
}

// The 6 is the gap between columns and has to match the horizontal spacing of the screen's grids.
// With the margin of 100, a width of 1000 at three per row gives (1000 - 100 - 2 * 6) / 3 = 296.
// perRow must be at least 1.
double itemWidth(double width, int perRow)
{
    const double margin = Responsive::isMobileWidth(width) ? 16 : 100;
    return (width - margin - (perRow - 1) * 6) / perRow;
}

std::optional<double> parsePrintSize(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !(value > 0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString sizeText(double value)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 shows as "0.1". A whole number
    // such as 100 comes out as "100" and gains ".0"; text with an exponent, such as "1e+20", is
    // left alone because "1e+20.0" would not parse again.
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

}   // namespace printcontent
