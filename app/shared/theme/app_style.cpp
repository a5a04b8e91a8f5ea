/*
 * Sets the look of the whole application from the theme's colours: a palette, a font and one long
 * style sheet, put on the QApplication by apply(). The sheet is joined from a base set of rules
 * and six groups, one function each, whose placeholders are filled with theme colours before the
 * joining. Rules find widgets by class, object name and dynamic property, and where two weigh the
 * same the later one in the joined text wins. setLook() changes such a property on a live widget
 * and has the rules matched again, while paintWhite() works through the widget's palette instead.
 */
#include "shared/theme/app_style.h"

#include "shared/dialogs/modal_backdrop.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QApplication>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

// Turns a theme constant into the text a style sheet takes for a colour: red 17, green 34 and blue
// 51 read "#112233". HexRgb leaves the alpha out, so a see-through colour can't go through here;
// the rules that need one write it by hand, as rgba(...) or as eight hex digits with the alpha in
// front. #800aa89e is #0aa89e at 128 of 255, about half see-through.
QString hex(QRgb rgba)
{
    return theme::color(rgba).name(QColor::HexRgb);
}

// The table map and editor, the menu and its add-ons, the order boards.
QString tableMenuOrderRules()
{
    // Where two rules here select with equal weight, the later one wins, so the order of the state
    // rules decides mixed states. An add-on card that is both selected and soldOut gets grey500
    // text, since the soldOut rule follows the selected one; a methodChip both selected and
    // inactive looks inactive. The holdAction button shows why a combined rule can be needed:
    // danger and :pressed weigh the same and danger comes later, so without the rule for both
    // together a held red button would not darken. A new state belongs after those it should beat.
    QString rules = QStringLiteral(R"(
#tableMap { background: #f5f5f5; }
#tableMap QWidget#titleBar, #tableMap QWidget#legend { background: white; }
#tableMap QScrollArea#floorStrip, #tableMap QScrollArea#floorStrip > QWidget > QWidget { background: transparent; }
#tableMap QLabel#emptyMap { color: #bdbdbd; font-size: 120px; }
#tableMap QFrame#sectionCard { background: white; border: 1px solid @grey300; border-radius: 6px; }
#tableMap QLabel#sectionTitle { background: #e0f5f3; font-weight: bold; font-size: 16px; padding: 8px; }
QLabel[role="mapTitle"] { font-size: 18px; font-weight: 600; padding: 8px 0; }
QPushButton[variant="mapBack"] { font-size: 20px; padding: 4px 8px; border: none; }
QPushButton[variant="mapAction"] {
    background: @teal; color: white; border: none; border-radius: 4px; padding: 8px 14px; font-weight: 600;
}
QPushButton[variant="mapAction"][danger="true"] { background: #e53935; }
QPushButton[variant="floorChip"] {
    background: white; color: #212121; border: 1px solid #bdbdbd; border-radius: 4px; padding: 6px 14px;
    font-size: 16px; font-weight: 600;
}
QPushButton[variant="floorChip"][selected="true"] { background: @teal; color: white; border: 1px solid @teal; }
QLabel[role="dialogHeading"] { font-weight: 600; font-size: 16px; }
QLabel[role="tablePill"] { background: #e0f5f3; color: @teal; border-radius: 12px; padding: 4px 12px; }
QPushButton[variant="guestKey"] {
    background: white; border: 1px solid @grey300; border-radius: 6px; min-width: 50px; min-height: 50px; font-size: 18px;
}
QPushButton[variant="guestKey"][danger="true"] { color: #e53935; }
QPushButton[variant="startOrder"] { background: @teal; color: white; border-radius: 6px; }
QPushButton[variant="startOrder"]:disabled { background: #bdbdbd; }
QLabel[role="dialogTitleLarge"] { font-size: 20px; font-weight: bold; }
QToolButton[variant="dialogCloseSoft"] { background: @grey300; border-radius: 14px; min-width: 28px; min-height: 28px; }
QToolButton[variant="dialogCloseOutlined"] {
    border: 1px solid #616161; border-radius: 12px; min-width: 24px; min-height: 24px;
}
QFrame[role="rule"] { background: @grey300; }
QFrame[role="accentRule"] { background: @teal; border: none; }
#MoveFloorDialog QFrame#floorBox { border: 1px solid @teal; border-radius: 8px; }
#MoveFloorDialog QLabel#floorHeading { font-size: 16px; font-weight: 500; padding: 8px 16px; border: none; }
#MoveFloorDialog QWidget#floorOptions { background: white; }
QPushButton[variant="floorOption"] { border: none; text-align: left; }
#MoveFloorDialog QLabel#floorName { font-size: 16px; }
#DeleteDialog QLabel#deletePicture { color: #cf0000; font-size: 64px; }
#DeleteDialog QLabel#deleteText { font-size: 16px; font-weight: 500; }
QPushButton[variant="confirmDelete"] {
    background: white; color: #cf0000; border: 1px solid #cf0000; border-radius: 3px; padding: 10px; font-weight: 600;
}
QPushButton[variant="confirmKeep"] {
    background: @teal; color: white; border: none; border-radius: 3px; padding: 10px; font-weight: 600;
}
QPushButton[variant="filledAction"] {
    background: @teal; color: white; border: none; border-radius: 3px; padding: 8px 18px; font-size: 16px; font-weight: 600;
}
QPushButton[variant="filledAction"]:disabled { background: #9c9c9c; color: white; }
QPushButton[variant="redLink"] { color: #cf0000; border: none; background: transparent; font-weight: 600; text-decoration: underline; }
QToolButton[variant="roundAction"]:disabled { background: #9e9e9e; }
QWidget[role="layoutCell"][chosen="true"] { border: 2px solid #2196f3; }
QWidget[role="serviceBand"] { background: #e0f4f2; }
QLabel[role="sectionHeading"] { font-size: 16px; font-weight: bold; }
QToolButton[variant="roundAction"] {
    background: @teal; color: white; border: none; border-radius: 18px; min-width: 36px; min-height: 36px; font-size: 18px;
}
#AddServiceHeader QFrame#modeTile { border: 1px solid #bdbdbd; border-radius: 4px; }
QFrame[role="editorRule"] { background: #d6d6d6; }
QPushButton[variant="editFloor"] {
    border: 1px solid #cf0000; color: #cf0000; border-radius: 3px; padding: 8px 18px; background: white; font-weight: 600;
}
QWidget#ServiceHeader { background: rgba(10, 168, 158, 0.12); }
QWidget#ServiceHeader QLabel#title { background: transparent; }
QCheckBox[variant="selectAllBox"] { border: 1px solid #bdbdbd; border-radius: 3px; padding: 0 8px; }
QFrame[role="serviceCard"] { border: 1px solid #bdbdbd; border-radius: 6px; background: white; }
QLabel#messageBar { background: #323232; color: white; padding: 14px 16px; font-size: 14px; }
QLabel[role="counterHead"] { background: #e8eef5; padding: 12px 16px; font-weight: 600; }
QWidget[role="counterCell"], QWidget[role="counterCell"] QWidget {
    border: 1px solid #d6d6d6; border-radius: 3px; padding: 12px 16px;
}
#floatingModal QFrame#floatingCard { background: white; border-radius: 8px; }
#floatingModal QWidget#floatingHeader {
    background: @grey100; border-top-left-radius: 8px; border-top-right-radius: 8px;
}
QWidget#floorBand { background: #eef2f6; }
QFrame[role="floorRow"] { background: white; border: 1px solid @grey300; border-radius: 3px; }
QLineEdit[variant="renameField"] { border: 1px solid @grey500; border-radius: 4px; padding: 2px 6px; }
QPushButton[variant="confirmDeleteFloor"] {
    background: white; color: #cf0000; border: 1px solid #cf0000; border-radius: 3px; padding: 8px;
}
QPushButton[variant="addFloor"] { background: @teal; color: white; border: none; border-radius: 6px; padding: 0 20px; }
QFrame[role="panel"] { background: white; border: 1px solid @grey300; border-radius: 8px; }
QFrame[role="optionTile"] { border: 1px solid @grey300; border-radius: 6px; }
QFrame[role="optionTile"][highlight="true"] { border: 2px solid @teal; }
QLabel[role="accentDot"] { background: @teal; border-radius: 4px; }
QPushButton[variant="pictureButton"] { background: @grey100; border: 1px solid @teal; border-radius: 4px; padding: 0; }
QPushButton[variant="pictureButton"][danger="true"] { background: #cf0000; border-color: #cf0000; }
QLabel#noTables { color: #bdbdbd; font-size: 96px; }
menu--SoldOutBadge { background: #e6f44336; color: white; border-radius: 8px; padding: 1px 8px; font-size: 14px; }
menu--SoldOutBadge[narrow="true"] { font-size: 12px; }
menu--RequiredIndicatorWidget { color: @red; font-size: 14px; border: none; }
menu--RequiredIndicatorWidget[narrow="true"] { font-size: 12px; }
menu--AddOnSelectionCard { background: white; border: 1px solid @grey500; border-radius: 8px; }
menu--AddOnSelectionCard[selected="true"] { background: @teal; border: 1px solid @teal; }
menu--AddOnSelectionCard QLabel#cardTitle, menu--AddOnSelectionCard QLabel#cardPrice {
    color: black; border: none; background: transparent;
}
menu--AddOnSelectionCard[selected="true"] QLabel#cardTitle, menu--AddOnSelectionCard[selected="true"] QLabel#cardPrice,
menu--AddOnSelectionCard[no="true"] QLabel#cardTitle, menu--AddOnSelectionCard[no="true"] QLabel#cardPrice {
    color: white;
}
menu--AddOnSelectionCard[soldOut="true"] QLabel#cardTitle, menu--AddOnSelectionCard[soldOut="true"] QLabel#cardPrice {
    color: @grey500;
}
menu--AddOnSelectionCard QLabel#noTag { color: @red; font-size: 10px; font-weight: bold; border: none; background: transparent; }
menu--StepButton[variant="symbol"] { color: @teal; font-size: 18px; font-weight: bold; border: none; }
menu--StepButton[variant="symbol"]:disabled { color: @grey500; }
menu--QuantityStepperWidget { border: 1px solid #800aa89e; border-radius: 6px; }
menu--NoButtonWidget[on="false"], menu--NoButtonWidget[on="true"] {
    background: white; color: @red; border: 1px solid @red; border-radius: 6px; padding: 4px 12px; font-size: 14px;
}
menu--NoButtonWidget[on="true"] { background: @red; color: white; }
menu--NoButtonWidget[narrow="true"] { font-size: 12px; }
menu--SizeSectionWidget, menu--ExtrasSectionWidget, menu--PreferenceSectionWidget {
    background: white; border: 1px solid @grey300; border-radius: 10px;
}
QLabel[role="addOnSectionTitle"], QLabel[role="addOnGroupTitle"] {
    color: black; font-weight: bold; border: none; background: transparent;
}
QLabel[role="addOnSectionTitle"] { font-size: 17px; }
QLabel[role="addOnSectionTitle"][narrow="true"] { font-size: 15px; }
QLabel[role="addOnGroupTitle"] { font-size: 15px; }
QLabel[role="addOnGroupTitle"][narrow="true"] { font-size: 13px; }
QLabel[role="addOnGroupHint"] { color: @grey500; font-size: 14px; border: none; background: transparent; }
QLabel[role="addOnGroupHint"][narrow="true"] { font-size: 12px; }
QFrame[role="groupSeparator"] { background: @grey500; border: none; }
menu--ExtraItemRowWidget { border: none; border-bottom: 1px solid #eeeeee; }
menu--ExtraItemRowWidget QLabel#extraName { color: #424242; font-size: 14px; border: none; }
menu--ExtraItemRowWidget[narrow="true"] QLabel#extraName { font-size: 12px; }
menu--ExtraItemRowWidget[soldOut="true"] QLabel#extraName { color: @grey500; }
menu--ExtraItemRowWidget QCheckBox::indicator:checked { background: @teal; border: 1px solid @teal; }
menu--ExtraItemRowWidget QLabel#extraPrice { color: #424242; border: none; }
menu--ExtraItemRowWidget[soldOut="true"] QLabel#extraPrice { color: @grey500; }
menu--ExtraItemRowWidget[free="true"] QLabel#extraPrice { color: @grey500; text-decoration: line-through; }
menu--ExtraItemRowWidget QPushButton#freeButton {
    background: white; color: #424242; border: 1px solid #800aa89e; border-radius: 6px; padding: 4px 10px;
}
menu--ExtraItemRowWidget[free="true"] QPushButton#freeButton { background: @teal; color: white; border: 1px solid @teal; }
menu--ExtraItemRowWidget QPushButton#freeButton:disabled { background: #339e9e9e; color: @grey500; border: 1px solid @grey500; }
QFrame#addOnBottomBar { background: white; border-top: 1px solid @grey300; }
QLabel#addOnTotal { color: @teal; font-size: 18px; font-weight: bold; }
QPushButton[variant="addOnAdd"] {
    background: @teal; color: white; border-radius: 6px; padding: 0 24px; font-weight: bold;
}
QLabel[role="failureIcon"] { color: @red; font-size: 48px; }
QPushButton[variant="retry"] { background: @teal; color: white; border-radius: 6px; padding: 8px 16px; }
QPushButton[variant="menuAction"][filled="false"] {
    background: white; color: @teal; border: 1px solid @teal; border-radius: 6px; padding: 4px 8px;
}
QPushButton[variant="menuAction"][filled="true"] { background: @teal; color: white; border-radius: 6px; padding: 4px 8px; }
QPushButton[variant="clearBadge"] { background: @red; color: white; border-radius: 9px; font-size: 10px; }
QWidget#dealScreen { background: white; }
QPushButton[variant="dealBack"] { background: @teal; color: white; border-radius: 6px; padding: 8px 20px; }
QLabel[role="stepConnector"] { background: @grey300; }
QLabel[role="stepConnector"][done="true"] { background: @teal; }
#dealScreen QLabel#stepPillActive { background: @teal; color: white; border-radius: 14px; padding: 4px 14px; }
#dealScreen QLabel#stepPill {
    background: white; color: @teal; border: 1px solid @teal; border-radius: 14px; padding: 4px 14px;
}
#itemWeightDialog QWidget#weightHeader { background: #1a0aa89e; border-radius: 6px; }
QPushButton[variant="toggle"][selected="true"] { background: @teal; color: white; }
QPushButton[variant="weightKey"] {
    background: white; border: 1px solid @grey300; border-radius: 4px; font-weight: bold; color: black;
}
QPushButton[variant="weightKey"][accent="true"] { color: @teal; }
QPushButton[variant="closeFilled"] { border: none; border-radius: 14px; background: @grey500; color: white; padding: 0px; }
QPushButton[variant="cancelOutlined"] { background: white; color: black; border: 1px solid black; border-radius: 6px; }
QPushButton[variant="filled"], QPushButton[variant="filledStrong"] { background: @teal; color: white; border-radius: 6px; }
QPushButton[variant="filledStrong"] { font-weight: bold; }
QLabel[role="dialogTitleBold"] { font-size: 18px; font-weight: bold; }
#changeItemPriceDialog QFrame#priceFieldBox { border: 1px solid @grey500; border-radius: 6px; }
menu--CategorySelectionCard[selected="false"], menu--CategorySelectionCard[selected="true"] {
    background: white; border: 1px solid @grey300; border-radius: 6px; padding: 4px; font-weight: normal;
}
menu--CategorySelectionCard[selected="true"] { background: @tealLite; border: 1px solid @teal; font-weight: bold; }
QScrollBar[variant="thinAccent"] { background: #660aa89e; border: none; width: 4px; height: 4px; }
QScrollBar[variant="thinAccent"]::handle { background: @teal; border-radius: 2px; min-height: 20px; min-width: 20px; }
QScrollBar[variant="thinAccent"]::add-line, QScrollBar[variant="thinAccent"]::sub-line { width: 0; height: 0; }
menu--SubCategoryCard#subCategoryCard { background: white; border: 1px solid @grey300; border-radius: 6px; padding: 6px; }
QPushButton[variant="breadcrumb"] { color: @grey500; border: none; }
QPushButton[variant="breadcrumb"][current="true"] { color: @teal; font-weight: bold; }
menu--AdditionalMenuDropdown { background: @teal; border-radius: 6px; }
menu--AdditionalMenuDropdown QComboBox { color: white; background: transparent; border: none; padding: 6px; }
menu--AdditionalMenuDropdown QComboBox QAbstractItemView { color: black; background: white; selection-background-color: @tealLite; selection-color: black; }
QLabel[role="sectionMark"] { background: @teal; border-radius: 2px; }
QPushButton#menuItemCard { background: white; border: 1px solid #b39e9e9e; border-radius: 6px; }
QPushButton#menuItemCard[soldOut="true"] { border: 1px solid @red; }
QPushButton#menuItemCard QLabel#soldOutBadge { background: @red; color: white; border-radius: 4px; padding: 1px 4px; }
QLabel[role="priceStrip"] { color: white; padding: 4px; }
QFrame[role="underlinedRow"] { border-bottom: 1px solid @grey300; }
QLabel[role="lineDetail"] { color: #6b7280; font-size: 12px; }
QLabel[role="dealDetail"] { color: grey; font-size: 11px; }
QFrame#pastOrderTableHeader { background: #e0f4f2; }
QFrame#pastOrderTableHeader QLabel { font-weight: bold; }
QScrollBar[variant="slimAccent"]:vertical { width: 6px; background: transparent; }
QScrollBar[variant="slimAccent"]::handle:vertical { background: @teal; border-radius: 3px; }
QScrollBar[variant="slimAccent"]:horizontal { height: 6px; background: transparent; }
QScrollBar[variant="slimAccent"]::handle:horizontal { background: @teal; border-radius: 3px; }
QFrame#pastOrderSplitPerson { background: #f1f8f7; border-radius: 6px; }
QFrame#pastOrderSplitPerson QScrollArea { background: transparent; }
QFrame#pastOrderSplitPerson QWidget#splitRows, QFrame#pastOrderSplitPerson QWidget#splitRows * { background: transparent; }
QFrame#pastOrderNotes { background: #fff8e1; border-radius: 6px; }
QLabel[role="calculationDiscount"] { color: @red; }
QLabel[role="calculationAmount"] { color: black; }
QLabel[role="totalCaption"] { font-size: 16px; font-weight: bold; }
QLabel[role="totalAmount"] { font-size: 16px; font-weight: bold; color: @teal; }
QLabel[role="accentTitle"] { font-weight: bold; font-size: 18px; color: @teal; }
QFrame#quickSettleTotalBox { border: 1px solid #d0d0d0; border-radius: 8px; }
#quickSettleDialog QLabel#quickSettleCaption { font-size: 16px; }
#quickSettleDialog[phone="true"] QLabel#quickSettleCaption { font-size: 14px; }
#quickSettleDialog QLabel#quickSettleTotal { font-weight: bold; font-size: 24px; color: @teal; }
#quickSettleDialog[phone="true"] QLabel#quickSettleTotal { font-size: 16px; }
QPushButton[variant="methodChip"] {
    background: white; color: black; border: 1px solid #d0d0d0; border-radius: 8px; padding: 8px;
}
QPushButton[variant="methodChip"][selected="true"] { background: @teal; color: white; font-weight: 600; border: 1px solid @teal; }
QPushButton[variant="methodChip"][inactive="true"] {
    background: @grey300; color: @grey500; border: 1px solid @grey500; font-weight: normal;
}
QFrame#splitPaymentBand { background: @teal; }
QFrame#splitPaymentBand QLabel { color: white; font-weight: bold; }
QLabel[role="columnHeading"] { font-weight: bold; color: grey; }
QLabel[role="accentAmount"] { font-weight: bold; color: @teal; }
QFrame#totalPaid { border-top: 1px solid #bdbdbd; }
QFrame#totalPaid QLabel { font-weight: bold; }
QPushButton[variant="methodTile"] { background: white; border: 1px solid #d0d0d0; border-radius: 6px; padding: 8px; }
QPushButton[variant="methodTile"]:checked { background: @teal; color: white; border-color: @teal; }
QPushButton[variant="methodTile"]:disabled { background: #eeeeee; color: @grey500; }
QLabel[role="emptyNote"] { color: grey; font-size: 16px; }
QProgressBar#pastOrderProgress { border: none; background: #e0f4f2; }
QProgressBar#pastOrderProgress::chunk { background: @teal; }
QLabel#notSyncedSquare { background: @red; }
QPushButton[variant="listRow"] { text-align: left; border: none; padding: 0; }
QPushButton[variant="listRow"]:hover { background: @grey100; }
QPushButton[variant="contactCard"] { text-align: left; background: white; border: 1px solid @grey300; border-radius: 10px; }
QLabel[role="chevron"] { font-size: 20px; color: @grey500; }
QLabel#currentChip { background: @teal; color: white; border-radius: 10px; padding: 2px 10px; }
QPushButton[variant="cancelFilled"] {
    background: @grey500; color: white; border: none; border-radius: 6px; padding: 8px 18px;
}
QToolButton[variant="counter"] {
    border: none; border-radius: 16px; background: @teal; color: white; font-size: 18px; font-weight: bold;
    min-width: 32px; min-height: 32px;
}
QToolButton[variant="counter"][danger="true"] { background: @red; }
QToolButton[variant="counter"]:disabled { background: @grey500; }
QFrame#holdOrderCard { background: white; border: 1px solid @grey300; border-radius: 8px; }
QLabel#holdOrderType { background: @grey100; border-radius: 4px; padding: 2px 8px; }
QFrame[role="hairline"] { color: @grey300; }
QPushButton[variant="holdAction"] {
    background: @teal; color: white; font-weight: bold; border: none; border-radius: 6px; padding: 0 14px;
}
QPushButton[variant="holdAction"]:pressed { background: @tealPressed; }
QPushButton[variant="holdAction"][danger="true"] { background: @red; }
QPushButton[variant="holdAction"][danger="true"]:pressed { background: @redPressed; }
QTableView#holdOrderTable { border: none; background: white; }
QTableView#holdOrderTable::item { border-bottom: 1px solid @grey300; padding-left: 8px; }
QTableView#holdOrderTable QHeaderView::section {
    background: white; border: none; border-bottom: 1px solid @grey300; padding: 10px 8px; font-weight: bold;
}
QPushButton[variant="orderTab"][selected="true"] { background: @teal; color: white; border-radius: 6px; padding: 6px 12px; }
QPushButton[variant="orderTab"][selected="false"] {
    background: white; color: black; border: 1px solid #d0d0d0; border-radius: 6px; padding: 6px 12px;
}
QTableView#pastOrderTable { background: white; border: none; }
QTableView#pastOrderTable QHeaderView::section { background: #e0f4f2; font-weight: bold; border: none; padding: 4px; }
QListView#pastOrderCards { background: #f5f5f5; border: none; }
QLabel[role="fieldError"] { color: #d32f2f; font-size: 12px; }
QLabel[role="countBadge"] {
    background: white; color: @teal; border-radius: 9px; min-width: 18px; padding: 0 5px; font-size: 12px; font-weight: bold;
}
QTableView#dashboardTable { border: none; background: white; }
QTableView#dashboardTable::item { border-bottom: 1px solid @grey300; padding: 0 8px; }
QTableView#dashboardTable QHeaderView::section { background: white; border: none; border-bottom: 1px solid @grey300; padding: 8px; font-weight: bold; }
QTableView#dashboardTable[narrow="true"] { font-size: 11px; }
QTableView#dashboardTable[narrow="true"] QHeaderView::section { font-size: 10px; padding: 8px 2px; }
QTableView#itemCodeTable { background: white; border: 1px solid @grey300; }
QTableView#itemCodeTable QHeaderView::section {
    background: @teal; color: white; font-weight: bold; border: none; padding: 10px 12px;
}
)");
    // Kept as QColor and not as text, because the light and pressed shades are worked out from it
    // before any of them is written as a name. darker(115) divides the brightness by 1.15, so a
    // value of 230 falls to 200. The red below serves its pressed shade in the same way.
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor red = theme::color(theme::kFailureRed);
    // Longer names first: "@tealLite" starts with "@teal".
    const std::pair<const char *, QString> colours[] = {
        {"@tealLite", CustomColors::liteFrom(teal).name()},
        {"@tealPressed", teal.darker(115).name()},
        {"@teal", teal.name()},
        {"@redPressed", red.darker(115).name()},
        {"@red", red.name()},
        {"@grey500", hex(theme::kGrey500)},
        {"@grey300", hex(theme::kGrey300)},
        {"@grey100", hex(theme::kGrey100)},
    };
    // Each pass replaces one name across the whole text, so the order of the table is the order of
    // the passes. With "@teal" first, "@tealLite" would turn into "#rrggbbLite", which is no
    // colour, and the pass for the longer name would find nothing. The colours put in hold no @,
    // so a later pass can't touch them. A name used in the rules needs its entry in the table: one
    // that is missing stays in the sheet as it was typed.
    for (const auto &[name, colour] : colours)
        rules.replace(QLatin1String(name), colour);
    // Several of these rules have partners in code. setUpView() of the painted lists sets variant
    // to slimAccent on its scroll bar and so gets the 6px bar with the round teal handle, whose
    // 3px radius is half the bar's width. The round buttons follow the same sum: roundAction is
    // 36px with a radius of 18px, counter 32px with 16px, so size and radius have to change
    // together. Type selectors such as menu--StepButton stand for a class in a namespace, with --
    // in place of ::, and match nothing once the class is renamed.
    return rules;
}

// The add and edit item form of the menu administration.
QString menuItemFormRules()
{
    // Buttons here carry variant or look, two separate properties, so one button can take its
    // colours from a variant and its size and font from a look. itemAction, for one, sets just the
    // corners and the font. itemActionBlack sets its own colours and so needs its own :disabled
    // rule: the general QPushButton:disabled rule weighs the same but stands earlier in the joined
    // sheet, and would lose to the black look. A phone property of "true" shrinks titles, such as
    // itemSectionTitle from 16px to 14px, and takes the frame off the section card.
    QString rules = QStringLiteral(R"(
QFrame[role="itemSectionCard"] { background: white; border: 1px solid #E5E7EB; border-radius: 10px; }
QFrame[role="itemSectionCard"][phone="true"] { background: transparent; border: none; }
QLabel[role="itemSectionTitle"] { font-weight: bold; font-size: 16px; }
QLabel[role="itemSectionTitle"][phone="true"] { font-size: 14px; }
QLabel[role="itemSectionSubtitle"], QLabel[role="itemOptionText"] { color: #6B7280; font-size: 12px; }
QFrame[role="itemOptionCard"] { border: 1px solid @grey300; border-radius: 8px; background: white; }
QFrame[role="itemOptionCard"][selected="true"] { border: 2px solid @teal; background: @tealLite; }
QLabel[role="itemOptionTitle"] { font-weight: bold; font-size: 14px; }
QFrame[role="itemLimitCard"] { border: 1px solid @grey300; border-radius: 8px; background: #FAFAFA; }
QLabel[role="itemLimitTitle"] { font-weight: 500; font-size: 15px; }
QLabel[role="itemBillingTitle"] { font-weight: 500; font-size: 15px; }
QLabel[role="itemBillingTitle"][phone="true"] { font-size: 13px; }
QLabel[role="itemFieldLabel"] { color: #374151; font-size: 13px; }
QLabel[role="itemFieldLabelStrong"] { font-weight: bold; font-size: 14px; }
QLabel[role="itemFieldError"] { color: @red; font-size: 12px; }
QPushButton[variant="itemToggle"] { background: #EEEEEE; color: black; border: none; border-radius: 6px; font-weight: 500; font-size: 15px; padding: 0; }
QPushButton[variant="itemToggle"][compact="true"] { font-size: 13px; }
QPushButton[variant="itemToggle"][selected="true"] { background: @teal; color: white; }
QPushButton[variant="itemFoodPill"] { background: white; border: 1px solid @grey500; border-radius: 8px; padding: 0; text-align: left; }
QPushButton[variant="itemFoodPill"][food="veg"] { border-color: #15803D; }
QPushButton[variant="itemFoodPill"][food="nonVeg"] { border-color: #F44336; }
QLabel[role="itemFoodLabel"] { color: black; font-weight: 500; font-size: 14px; }
QLabel[role="itemFoodLabel"][phone="true"] { font-size: 13px; }
QLabel[role="itemFoodChecked"] { color: @teal; font-size: 18px; }
QLabel[role="itemFoodUnchecked"] { color: @grey500; font-size: 16px; }
QPushButton[variant="itemPickerBox"] { background: white; border: 1px solid @grey300; border-radius: 6px; color: @grey500; text-align: left; padding: 0 12px; }
QPushButton[variant="itemPickerBox"][chosen="true"] { border-color: @teal; color: black; }
QFrame[role="itemPickerFrame"] { border: 1px solid @grey300; border-radius: 6px; background: white; }
QPushButton[variant="itemRadioOption"] { border: none; background: transparent; padding: 0; text-align: left; }
QFrame[role="itemVariantSummary"] { background: white; border: 1px solid @grey300; border-radius: 10px; }
QFrame[role="itemVariantHeader"] { background: @tealLite; border: none; border-top-left-radius: 10px; border-top-right-radius: 10px; }
QLabel[role="itemVariantName"] { font-weight: 600; font-size: 15px; }
QLabel[role="itemSoldOut"] { color: @red; font-weight: 500; font-size: 12px; }
QPushButton[variant="itemRemove"] { background: white; border: 1px solid @grey300; color: @red; border-radius: 6px; padding: 0; font-size: 16px; }
QToolButton[variant="itemCircleEdit"] { background: @teal; color: white; border: none; border-radius: 16px; font-size: 16px; }
QToolButton[variant="itemCircleDelete"] { background: @red; color: white; border: none; border-radius: 16px; font-size: 14px; }
QLabel[role="itemImageHeading"] { font-size: 15px; }
QLabel[role="itemImageHeadingBold"] { font-size: 15px; font-weight: bold; }
QLabel[role="itemImageIcon"] { background: @tealLite; color: @teal; font-size: 30px; border-radius: 8px; }
QLabel[role="itemImageUpload"] { font-size: 15px; font-weight: bold; }
QLabel[role="itemImageSize"] { font-size: 13px; color: @grey500; }
QLabel[role="itemImageLimit"] { font-size: 11px; color: @grey500; }
QPushButton[look="itemAddVariant"] { border-radius: 8px; font-size: 14px; font-weight: bold; padding: 0 16px; }
QPushButton[look="itemAction"] { border-radius: 8px; font-size: 16px; font-weight: 600; }
QPushButton[look="itemActionBlack"] { border: 1px solid black; color: black; background: white; border-radius: 8px; font-size: 16px; font-weight: 600; }
QPushButton[look="itemActionBlack"]:disabled { border-color: @grey300; color: @grey500; }
QLabel[role="itemLoadFailedIcon"] { color: @grey500; font-size: 40px; }
QLabel[role="itemLoadFailedText"] { color: black; font-size: 15px; font-weight: 600; }
)");
    const QColor teal = theme::color(theme::kBrandTeal);
    // The same scheme of names as in tableMenuOrderRules(), with a table of its own. It has no
    // entry for @grey100 or for the pressed shades, so a rule moved here from that group may need
    // its colour added first.
    const std::pair<const char *, QString> colours[] = {
        {"@tealLite", CustomColors::liteFrom(teal).name()},
        {"@teal", teal.name()},
        {"@red", theme::color(theme::kFailureRed).name()},
        {"@grey500", hex(theme::kGrey500)},
        {"@grey300", hex(theme::kGrey300)},
    };
    // The light teal goes ahead of the plain one here as well, since its name begins with the
    // other's. The red and grey names don't begin one another, so their order is free.
    for (const auto &[name, colour] : colours)
        rules.replace(QLatin1String(name), colour);
    // The food property of itemFoodPill is matched letter for letter as "veg" or "nonVeg": another
    // value fits neither rule and leaves the grey500 border. Those two rules name border-color
    // alone, so the width and the line style still come from the plain itemFoodPill rule before
    // them. itemOptionCard differs: its selected state writes the whole border again, as it also
    // goes from 1px to 2px.
    return rules;
}

// Shared widgets, bars and dialogs, the back office and the counter screens.
QString sharedScreenRules()
{
    // The seatChip states below weigh the same, so their order settles a mix. A chip both selected
    // and placed takes the teal border, then the #FFD071 border and tint, then from the second
    // selected rule the teal fill and white bold text: it ends filled teal inside a #FFD071
    // border. The settled rule comes last and fades fill, border and text whatever went before.
    // For lanField the invalid rule likewise beats the focus rule, so the rule for both together
    // is what gives the 2px border, in red, while the field has the focus.
    const QColor red = theme::color(theme::kFailureRed);
    // arg() with several values fills the markers in one pass and deals the values out, in turn,
    // to the marker numbers found in the text, from the lowest up. So each number from %1 to %12
    // must stay in use. %9 stands in the alertBadge rule alone: without that rule the light red
    // meant for it would go to %10, the light teal to %11 and black to %12. Two digits are read as
    // one number, so %10 is not %1 followed by a 0. A literal percent sign before a digit would be
    // taken for a marker too.
    return QStringLiteral(R"(
#commonDrawer, #drawerContent, #pickerList, #homeScreenAppBar { background: white; }
QLabel#drawerDot { background: %1; border-radius: 4px; }
QPushButton[variant="primary"][busy="true"]:disabled { background: %1; border-color: %1; }
QPushButton[variant="danger"][busy="true"]:disabled { background: %2; border-color: %2; }
QLineEdit[variant="search"] { border: 1px solid %4; border-radius: %6px; background: white; }
QLineEdit[variant="search"]:focus { border-color: %1; }
QLineEdit[variant="bare"] { border: none; background: transparent; }
QPushButton[variant="bare"] { border: none; background: transparent; padding: 2px; }
QPushButton[variant="dropdownField"] {
    text-align: left; background: white; border: 1px solid %4; border-radius: %6px; padding: 8px 10px;
}
QPushButton[variant="barAction"] { background: %1; color: white; border: none; border-radius: %6px; padding: 6px 14px; }
QPushButton[variant="barAction"]:hover { background: %7; }
QPushButton[variant="barAction"]:disabled { background: %3; }
QPushButton[variant="filled"] { background: %1; color: white; border-radius: 6px; padding: 6px; }
QPushButton[variant="filledDanger"] { background: %2; color: white; border-radius: 6px; padding: 6px; }
QLabel[role="notice"] { background: #E7F6F5; border-radius: 6px; padding: 8px; }
QLabel[role="countBadge"] { background: #E7F6F5; border-radius: 9px; padding: 2px 8px; }
QLabel[role="codeBadge"] { background: %5; color: %3; border-radius: 4px; padding: 2px 6px; }
QLabel[role="alertBadge"] { background: %9; color: %2; border-radius: %6px; padding: 4px 10px; }
QLabel[role="separator"] { color: %4; }
QLabel[role="body"] { color: %8; }
QWidget#veil { background: rgba(255, 255, 255, 179); }
#dismissLayer { background: rgba(0, 0, 0, 90); }
#orderingAppBar { background: white; border-bottom: 1px solid %4; }
#customAdminAppbar { background: white; border: none; border-bottom: 2px solid %4; }
#adminDashboardAppBar { background: white; border: none; border-bottom: 1px solid %4; }
#phoneFieldFrame { background: white; border: 1px solid %4; border-radius: %6px; }
#phoneFieldFrame[invalid="true"] { border-color: %2; }
#dragHandle { background: %4; border-radius: 2px; }
#selectedBox { border: 1px solid %4; border-radius: 8px; background: white; }
QFrame#categoryTile { border: 1px solid #E0E0E0; border-radius: 8px; background: white; }
#linkField { border: 1px solid %3; border-radius: %6px; background: white; }
#linkButtons { background: %1; border-radius: %6px; }
QToolButton[variant="linkAction"] { background: white; border: none; border-radius: 4px; }
QPushButton#viewPageButton { background: white; color: %1; border: none; border-radius: 4px; padding: 0 12px; }
QPushButton#adminPanelButton { background: %1; color: white; border: none; border-radius: %6px; padding: 0 16px; }
#adminCardRow { border: 1px solid %1; border-radius: %6px; background: white; }
#adminCardTile { border: none; border-radius: 10px; background: white; }
QToolButton[variant="bare"] { border: none; background: transparent; }
QPushButton[variant="inlineLink"] { border: none; background: transparent; color: %1; padding: 0; }
QPushButton[variant="plainLink"] { border: none; background: transparent; color: %1; }
QPushButton[variant="keypadAction"] { background: %4; color: %8; border: none; }
QPushButton[variant="keypadKey"] { background: white; }
QLabel#pinBox { border: 2px solid %4; border-radius: 8px; background: white; }
QLabel#pinBox[filled="true"] { border-color: %1; }
QLabel#slideTitle { color: white; }
QLabel#slideSubtitle { color: rgba(255, 255, 255, 204); }
#brandLogosCard {
    background: rgba(255, 255, 255, 38); border: 1px solid rgba(255, 255, 255, 51); border-radius: 16px;
}
#logoTile { background: white; border-radius: 14px; }
QLabel#logosCaption { color: rgba(255, 255, 255, 230); background: transparent; border: none; }
#formHolder { background: white; }
#loadingCard { background: white; border-radius: 12px; }
#loginOptionCard { background: white; border: 1px solid %4; border-radius: 12px; }
#loginOptionCard:hover { border-color: %1; }
QFrame#dashboardOptionCard { background: white; border: 1.5px solid %1; border-radius: 12px; }
QFrame#dashboardOptionCard[tone="dark"] { border-color: %12; }
QLabel#optionLabel { color: %1; border: none; }
QLabel#optionLabel[danger="true"] { color: %2; }
QLabel#dashboardPill { background: #E0F5F3; color: #06665F; border-radius: 20px; padding: 0 14px; }
QLabel[role="dialogTitle"] { font-size: 16px; font-weight: bold; }
#cartTopBar { background: white; }
#cartHeaderRow { background: %10; }
QLabel#cartCaption, QLabel#placedOrderCaption {
    background: white; border: 1px solid %1; border-radius: 10px; padding: 2px 10px;
}
#seatStrip[band="true"] { background: rgba(10,168,158,20); border: 1px solid rgba(10,168,158,89); border-radius: 8px; }
QPushButton[variant="seatChip"] {
    background: white; border: 1px solid #D7E1E1; color: black; border-radius: 8px; padding: 4px 10px;
    font-weight: normal;
}
QPushButton[variant="seatChip"][add="true"] { border-color: rgba(10,168,158,128); }
QPushButton[variant="seatChip"][selected="true"] { border-color: %1; }
QPushButton[variant="seatChip"][placed="true"] { border-color: #FFD071; background: rgba(255,208,113,102); }
QPushButton[variant="seatChip"][selected="true"] { background: %1; color: white; font-weight: bold; }
QPushButton[variant="seatChip"][settled="true"] {
    background: rgba(0,0,0,13); border-color: rgba(0,0,0,64); color: rgba(0,0,0,153);
}
QToolButton#removeSeat { background: %2; color: white; border-radius: 8px; }
QFrame[role="accentRule"] { background: %1; }
#itemsInfo { background: %10; border-radius: 6px; }
QLabel#itemsCount { color: %1; font-weight: bold; }
QLabel#summaryLabel { color: %3; font-size: 14px; }
QLabel#summaryLabel[emphasised="true"] { color: black; font-size: 16px; }
QLabel#summaryValue { color: black; font-size: 14px; font-weight: 600; }
QLabel#summaryValue[emphasised="true"] { color: %1; font-size: 16px; font-weight: bold; }
QToolButton#cartDetailRemove { color: %2; }
#cartDetailsBox { background: %5; border-radius: 6px; }
QToolButton#quantityMinus, QToolButton#quantityPlus { color: %1; font-size: 18px; font-weight: bold; }
QPushButton#quantityBox { border: 1px solid %1; border-radius: 4px; padding: 2px 6px; }
QLabel[role="quantityBox"] { border: 1px solid #BDBDBD; border-radius: 4px; padding: 1px 8px; }
QLabel[role="kotCaption"] { color: #757575; font-weight: bold; font-size: 12px; }
QLabel[role="dealCount"] { color: #757575; font-size: 12px; }
QPlainTextEdit#itemNoteField { background: #F5F5F5; border: none; border-radius: 6px; }
QPlainTextEdit#itemNoteField:focus { border: 1px solid %1; }
QLabel[role="screenTitle"] { font-size: 18px; font-weight: bold; }
QLabel[role="sectionText"] { font-size: 16px; }
QLabel[role="sectionText"][compact="true"] { font-size: 14px; }
QPushButton#deliveryChargeButton { color: %11; border: 1px solid %11; border-radius: 6px; padding: 8px; }
QPushButton#deliveryChargeButton[applied="true"] { color: %2; border-color: %2; }
QLabel#creditGateTitle { color: %2; font-size: 17px; font-weight: bold; }
QPushButton[variant="chargeChip"] { background: #E6F2F0; color: black; border-radius: 14px; padding: 6px 12px; }
QPushButton[variant="chargeChip"][selected="true"] { background: %1; color: white; }
QPushButton#openDiscountButton { color: grey; }
QPushButton#openDiscountButton[eligible="true"] { color: #0AA89E; }
QLabel#offerMessage[failed="true"] { color: #C0392B; }
QPushButton#removeRowButton { color: %2; }
QPushButton#splitMethodBox { text-align: left; }
QLabel[role="alertTitle"] { font-size: 17px; font-weight: bold; }
QPushButton[variant="quiet"] { color: %3; }
QPushButton[variant="dropdownBox"] {
    background: white; border: 1px solid %3; border-radius: 6px; padding: 6px 10px;
}
QDialogButtonBox[variant="accent"] QPushButton { color: %1; }
#menuTabBar { background: %4; border-radius: 10px; }
#menuTabBar QPushButton {
    border: none; border-radius: 8px; padding: 8px; color: rgba(0,0,0,0.6); background: transparent;
}
#menuTabBar QPushButton:checked { background: %1; color: white; }
#viewCartGlow { background: rgba(244,67,54,0.7); border-radius: 14px; }
#viewCartBar { background: %1; border-radius: 12px; }
QLabel#viewCartTotal { color: white; font-weight: bold; }
QPushButton#viewCartPill { background: white; color: %1; border-radius: 14px; padding: 6px 12px; }
QLabel#updateMenuTitle { color: %1; font-size: 18px; font-weight: bold; }
QPushButton#syncNowButton { background: %1; color: white; border-radius: 6px; padding: 8px; }
QToolButton[variant="wayCard"] { border: 1px solid %1; border-radius: 10px; padding: 14px; }
QToolButton[variant="wayCard"][dashed="true"] { border-style: dashed; }
#dummyMenuBanner, #tryAsCustomerBanner { background: %5; border-radius: 10px; }
QLabel#dummyMenuTitle { font-weight: bold; color: %1; }
#websiteLiveBanner { background: #1F2A30; border-radius: 10px; }
#websiteLiveBanner QLabel { color: white; }
QPushButton#startTakingOrdersButton {
    background: #F57C00; color: white; border: none; border-radius: 6px; padding: 6px 14px;
}
QPushButton[variant="round"] { border-radius: 20px; }
QWidget#PosNetworkSettingsScreen, QWidget#lanContent { background: #F5F7F8; }
QLabel[role="lanMeta"] { color: #6D6D6D; }
QLabel[role="lanError"] { color: #EF4444; }
QLineEdit[variant="lanField"] { border: 1px solid #D1D5DB; border-radius: 8px; padding: 0 10px; background: white; }
QLineEdit[variant="lanField"]:focus { border: 2px solid #0AA89E; }
QLineEdit[variant="lanField"][invalid="true"] { border: 1px solid #EF4444; }
QLineEdit[variant="lanField"][invalid="true"]:focus { border: 2px solid #EF4444; }
QFrame#lanCard { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }
QFrame#lanStatusChip { border-radius: 14px; }
QFrame#lanWarningBanner { background: white; border: 1px solid #6D6D6D; border-radius: 10px; }
QFrame#lanStatusChip[tone="teal"] { background: rgba(10, 168, 158, 31); }
QFrame#lanStatusChip[tone="amber"] { background: rgba(245, 158, 11, 31); }
QFrame#lanStatusChip[tone="green"] { background: rgba(16, 185, 129, 31); }
QFrame#lanStatusChip[tone="grey"] { background: rgba(109, 109, 109, 31); }
QFrame#lanStatusChip[tone="red"] { background: rgba(239, 68, 68, 31); }
QLabel#lanChipText[tone="teal"] { color: #0AA89E; }
QLabel#lanChipText[tone="amber"] { color: #F59E0B; }
QLabel#lanChipText[tone="green"] { color: #10B981; }
QLabel#lanChipText[tone="grey"] { color: #6D6D6D; }
QLabel#lanChipText[tone="red"] { color: #EF4444; }
QFrame#lanWarningBanner[tone="teal"] { border-color: #0AA89E; }
QFrame#lanWarningBanner[tone="amber"] { border-color: #F59E0B; }
QFrame#lanWarningBanner[tone="green"] { border-color: #10B981; }
QFrame#lanWarningBanner[tone="grey"] { border-color: #6D6D6D; }
QFrame#lanWarningBanner[tone="red"] { border-color: #EF4444; }
QPushButton[variant="lanRoleOption"] { background: white; border: 1px solid #D1D5DB; border-radius: 10px; text-align: left; }
QPushButton[variant="lanRoleOption"][selected="true"] { background: #E6F6F5; border: 1.5px solid #0AA89E; }
QLabel#roleMark { color: #6D6D6D; font-size: 18px; }
QLabel#roleMark[selected="true"] { color: #0AA89E; }
QFrame#qrSquare { background: white; border: 1px solid #E5E7EB; border-radius: 8px; }
QFrame#pendingSyncAlert { background: white; border: 1px solid #F59E0B; border-radius: 10px; }
QFrame[role="lanRule"] { background: #E5E7EB; }
QLabel[role="printSectionHeader"] { color: #0f766e; font-weight: bold; border-bottom: 1px solid #ccc; }
#PrintFontsInfoBanner { background: #eff6ff; border-radius: 8px; }
QLineEdit#FontSearchField { background: #f3f4f6; border: none; padding: 6px; }
QLabel[role="fontDetail"] { color: grey; font-size: 11px; }
QLabel#noFonts { color: grey; }
QPushButton[variant="fontRemove"] { background: #fee2e2; border-radius: 12px; padding: 4px 8px; }
QPushButton[variant="fontDownload"] { background: #0f766e; color: white; border-radius: 12px; padding: 4px 8px; }
QPushButton#confirmRemove { color: #dc2626; }
#LabelPreviewSection { background: white; border: 1px solid #e2e8f0; border-radius: 8px; }
QLabel[role="previewHeading"] { font-weight: bold; border-bottom: 1px solid #e2e8f0; padding-bottom: 4px; }
QLabel[role="labelSection"] { font-weight: bold; font-size: 15px; border-bottom: 1px solid #e2e8f0; padding: 6px 0; }
#labelSettingsCards QPushButton, #labelSettingsCards QCheckBox {
    border: 1px solid #cbd5e1; border-radius: 8px; padding: 8px; background: white;
}
#labelSettingsCards QPushButton:checked, #labelSettingsCards QCheckBox:checked {
    border: 2px solid #0f766e; background: #e6f4f1;
}
QLabel[role="unitBadge"] { background: #f1f5f9; padding: 4px 8px; border-radius: 4px; }
#StickyLabelBottomBar { background: white; border-top: 1px solid #e2e8f0; }
QPushButton[variant="labelSave"] { background: #0f766e; color: white; padding: 8px 20px; border-radius: 6px; }
QLabel[role="fieldLabel"] { font-weight: 600; }
QToolButton#minus { color: black; }
QToolButton#minus[atLeast="true"] { color: grey; }
#toastCard { background: %1; border: 1px solid %1; border-radius: %6px; }
#toastCard[failure="true"] { background: %2; border-color: %2; }
#toastCard[light="true"] { background: %10; }
QToolButton#toastClose { color: white; border: none; }
#toastCard[light="true"] QToolButton#toastClose { color: %11; }
)")
        .arg(hex(theme::kBrandTeal), red.name(), hex(theme::kGrey500), hex(theme::kGrey300), hex(theme::kGrey100),
             QString::number(theme::kCornerRadius), theme::color(theme::kBrandTeal).darker(110).name(),
             hex(theme::kTextPrimary), CustomColors::liteFrom(red).name(),
             CustomColors::liteFrom(theme::color(theme::kBrandTeal)).name(), hex(theme::kBlack),
             hex(theme::kNearBlack));
}

// The customisation screens: setting cards, the layout choice and its mocks.
QString customizationRules()
{
    // The marker numbers of this group are its own: %2 is grey300 and %3 the light teal, while in
    // sharedScreenRules() they are the red and grey500. A rule carried from one group to another
    // needs its markers renumbered, or it takes on other colours without any message.
    const QColor teal = theme::color(theme::kBrandTeal);
    // %3 and %4 stand in one rule each, the card that is on and the font preview. Taking out the
    // first would hand its light teal to %4, as arg() deals values out to the numbers it finds.
    // The small mocks are coloured apart from the theme: previewChip writes rgba(0, 150, 136, ...)
    // for its fill and border and #009688, the same colour, for its text, so a new theme teal
    // reaches the border of the current layoutOption but not the chips inside it.
    return QStringLiteral(R"(
QFrame[role="customizationCard"] { background: white; border: 1px solid %2; border-radius: 10px; }
QFrame[role="customizationCard"][on="true"] { background: %3; border: 1px solid %1; }
QLabel[role="customizationCardTitle"] { font-weight: 600; border: none; background: transparent; }
QLabel[role="customizationSection"] {
    color: %1; font-weight: 600; font-size: 16px; padding: 14px 0 4px 0; border-bottom: 1px solid %2;
}
QLineEdit[role="minutesEntry"][dirty="true"], QLineEdit[role="minutesEntry"][dirty="true"]:focus { border: 1px solid #FB8C00; }
QFrame[role="themeCard"] { background: white; border: 1px solid %2; border-radius: 16px; }
QLabel[role="fontPreview"] { background: %4; border-radius: 8px; padding: 0 12px; }
QFrame[role="layoutOption"] { background: white; border: 1px solid %2; border-radius: 12px; }
QFrame[role="layoutOption"][current="true"] { border: 2px solid %1; }
QFrame[role="layoutPreview"] { background: #FAFAFA; border: 1px solid %2; border-radius: 8px; }
QLabel[role="previewChip"] {
    background: rgba(0, 150, 136, 26); border: 1px solid rgba(0, 150, 136, 64); border-radius: 4px;
    color: #009688; font-size: 7px; font-weight: 600;
}
QLabel[role="previewItem"] { background: %2; border-radius: 4px; color: #616161; font-size: 8px; font-weight: bold; }
)")
        .arg(teal.name(), hex(theme::kGrey300), CustomColors::liteFrom(teal).name(), hex(theme::kGrey100));
}

// The new-restaurant sign-up wizard and its setup screen.
QString signupWizardRules()
{
    // For signupOtpBox the focus and the invalid rule weigh the same and invalid comes later, so a
    // box marked invalid keeps its 2px red border with the cursor in it. signupLink has a
    // :disabled rule because its plain rule stands after the general QPushButton:disabled one and
    // would otherwise keep the teal text. signupStrength takes the colour of its filled part from
    // the level property, which has to read "weak", "medium" or "strong" exactly; the bar's look
    // changes with that property and not with the progress value.
    const QColor teal = theme::color(theme::kBrandTeal);
    // %1 to %3 mean the same as in customizationRules(), but %4 is the failure red here and
    // grey100 there, so a rule that uses %4 can't be moved between the two as it stands.
    return QStringLiteral(R"(
QLabel[role="signupStepIcon"] { background: %2; border-radius: 18px; }
QLabel[role="signupStepIcon"][reached="true"] { background: %1; }
QLabel[role="signupSubtitle"] { color: #757575; }
QLabel[role="signupFieldLabel"] { font-weight: 600; color: #212121; }
QLabel[role="signupError"] { color: %4; font-size: 12px; }
QFrame[role="signupTintBox"] { background: %3; border: 1px solid %3; border-radius: 8px; }
QFrame[role="signupCard"] { background: white; border: 1px solid %2; border-radius: 10px; }
QFrame[role="signupChip"] { background: %3; border: 1px solid %1; border-radius: 14px; }
QToolButton[variant="signupMethod"] {
    border: 1px solid %2; border-radius: 10px; background: white; color: #212121; padding: 12px;
}
QToolButton[variant="signupMethod"][selected="true"] { border: 2px solid %1; background: %3; color: %1; }
QPushButton[variant="signupLink"] {
    border: none; background: transparent; color: %1; font-weight: 600; text-decoration: underline; padding: 2px;
}
QPushButton[variant="signupDropdown"] {
    text-align: left; border: 1px solid %2; border-radius: 6px; background: white; padding: 6px 12px;
}
QToolButton[variant="signupRemove"] { border: none; border-radius: 12px; background: %4; color: white; }
QPushButton[variant="signupLink"]:disabled { background: transparent; color: #9e9e9e; }
QLineEdit[role="signupOtpBox"] { border: 1px solid %2; border-radius: 8px; font-size: 20px; font-weight: 600; }
QLineEdit[role="signupOtpBox"]:focus { border: 2px solid %1; }
QLineEdit[role="signupOtpBox"][invalid="true"] { border: 2px solid %4; }
QProgressBar[role="signupStrength"] { border: none; background: %2; border-radius: 3px; max-height: 6px; }
QProgressBar[role="signupStrength"][level="weak"]::chunk { background: #F44336; border-radius: 3px; }
QProgressBar[role="signupStrength"][level="medium"]::chunk { background: #FF9800; border-radius: 3px; }
QProgressBar[role="signupStrength"][level="strong"]::chunk { background: #4CAF50; border-radius: 3px; }
)")
        .arg(teal.name(), hex(theme::kGrey300), CustomColors::liteFrom(teal).name(), hex(theme::kFailureRed));
}

// The customer display's settings and the settings hub.
QString settingsScreenRules()
{
    // Choices here keep their state in two ways. orderTypeSegment and permissionSegment use
    // :checked, a state Qt follows by itself when the button is toggled. decimalChoice uses a
    // selected property, which shows only after the widget is polished again, as
    // AppStyle::setLook() does. The :disabled rule of chargeAction stands after the danger one and
    // weighs the same, so a disabled danger button turns grey500 and not red; swapping the two
    // rules would undo that.
    const QColor teal = theme::color(theme::kBrandTeal);
    // %2 stands in the cfdSectionIcon rule alone. Without that rule arg() would move the later
    // values along by one, and the borders written with %3 would turn light teal. In "QScrollArea
    // > QWidget > QWidget" the first QWidget is the scroll area's viewport and the second the page
    // laid inside it, which is the one that gets the background. The fill #99000000 is black at
    // 153 of 255, so 60 percent of it covers the picture behind the small remove buttons.
    return QStringLiteral(R"(
#cfdSettingsPage, #SettingScreen QScrollArea > QWidget > QWidget { background: %5; }
cfd--SectionCard { background: white; border: 1px solid %3; border-radius: 10px; }
QLabel#cfdSectionIcon { background: %2; border-radius: 8px; }
QLabel#cfdSectionTitle { font-size: 16px; font-weight: 600; }
QLabel#cfdFieldLabel { font-weight: 600; }
QLabel#cfdHint { color: %4; font-size: 12px; }
cfd--ToggleRow { background: white; border: 1px solid %3; border-radius: 8px; }
QLabel#cfdToggleTitle { font-weight: 600; }
QLabel#cfdToggleTitle[large="true"] { font-size: 15px; }
QLabel#cfdToggleSubtitle { color: %4; font-size: 12px; }
QComboBox#cfdDropdown { border: 1px solid %3; border-radius: 6px; padding: 4px 8px; background: white; }
QComboBox#cfdDropdown::drop-down { border: none; width: 28px; }
QPushButton#cfdColorStrip { border: 1px solid %3; border-radius: 6px; background: white; padding: 0; text-align: left; }
QPushButton#cfdColorStrip:hover { border-color: %1; }
QLabel#cfdColorSwatch { border: 1px solid %3; border-radius: 4px; }
cfd--AddAdTile { border: 1px dashed %4; border-radius: 6px; background: white; color: %4; font-size: 11px; }
cfd--AddAdTile:hover { border-color: %1; }
QToolButton#cfdThumbRemove, QToolButton#cfdLogoClear { border: none; border-radius: 11px; background: #99000000; }
QLabel#colorPickerValue { color: %4; font-size: 12px; }
QFrame#settingCard { background: white; border: 1px solid %3; border-radius: 6px; }
QFrame#settingCard:hover { border-color: %1; }
QFrame[role="settingInlineCard"] { background: white; border: 1px solid %3; border-radius: 6px; }
QLabel#settingInlineTitle { font-weight: 600; }
QPushButton#decimalChoice { background: white; border: 1px solid %4; border-radius: 6px; padding: 6px 14px; }
QPushButton#decimalChoice[selected="true"] { background: %1; color: white; border-color: %1; }
QComboBox#settingDateFormat { border: 1px solid %3; border-radius: 6px; padding: 4px 8px; background: white; }
QComboBox#settingDateFormat::drop-down { border: none; width: 28px; }
QPushButton[variant="orderTypeSegment"] { background: white; border: 1px solid %3; border-radius: 8px; padding: 8px; }
QPushButton[variant="orderTypeSegment"]:checked { background: %1; border-color: %1; color: white; }
QFrame#permissionSegments { background: white; border: 1px solid %3; border-radius: 22px; }
QPushButton[variant="permissionSegment"] { background: transparent; border: none; border-radius: 19px; color: %4; padding: 8px 18px; }
QPushButton[variant="permissionSegment"]:checked { background: %1; color: white; }
QFrame[role="permissionPanel"] { background: white; border: 1px solid %3; border-radius: 8px; }
#OrderSettingScreen QLineEdit:read-only { background: %5; }
QFrame#orderSettingToggle { background: white; border: 1px solid %3; border-radius: 8px; }
QPushButton[variant="chargeAction"] { background: %1; border: none; border-radius: 8px; color: white; padding: 0 16px; }
QPushButton[variant="chargeAction"][danger="true"] { background: %6; }
QPushButton[variant="chargeAction"]:disabled { background: %4; color: white; }
)")
        .arg(teal.name(), CustomColors::liteFrom(teal).name(), hex(theme::kGrey300), hex(theme::kGrey500),
             hex(theme::kShellBackground), hex(theme::kFailureRed));
}

}   // namespace

// Gives the colours for what the style sheet leaves open: a widget without a matching rule is
// drawn from here, and so are fills made by autoFillBackground. setColor() without a group writes
// the active, inactive and disabled groups at once, so the four disabled entries have to come
// after the general ones for the same roles; set earlier, they would be overwritten.
QPalette AppStyle::palette()
{
    QPalette p;
    const QColor teal = theme::color(theme::kBrandTeal);
    // Window is the ground of windows and panels, Base that of entry fields and lists. Both are
    // white, so a field stands out from its page by the border the style sheet gives it and not by
    // its fill.
    p.setColor(QPalette::Window, theme::color(theme::kWhite));
    p.setColor(QPalette::Base, theme::color(theme::kWhite));
    // Shows only in views that have alternating row colours turned on.
    p.setColor(QPalette::AlternateBase, theme::color(theme::kGrey100));
    // Labels, fields and buttons read their text colour from three separate roles, so a new text
    // colour has to go into all three lines.
    p.setColor(QPalette::WindowText, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::Text, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::ButtonText, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::Button, theme::color(theme::kWhite));
    // The ground of selected text and rows. HighlightedText is drawn on top of it, so the two have
    // to keep their contrast when either one changes.
    p.setColor(QPalette::Highlight, teal);
    p.setColor(QPalette::HighlightedText, theme::color(theme::kWhite));
    p.setColor(QPalette::Link, teal);
    // The same grey as disabled text below, so a hint in an empty field stays fainter than what is
    // typed there.
    p.setColor(QPalette::PlaceholderText, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::Text, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::WindowText, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, theme::color(theme::kGrey500));
    // Together with the disabled ButtonText this repeats the QPushButton:disabled rule, grey500 on
    // grey100, so a button fades alike whether the palette or the sheet colours it.
    p.setColor(QPalette::Disabled, QPalette::Button, theme::color(theme::kGrey100));
    return p;
}

// Joins the base rules to the six groups. arg() binds before the plus signs and so fills the base
// text alone, which lets each group number its markers as it likes. The base comes first, so a
// group rule of equal weight beats it. QPushButton:disabled shows the effect: it follows the
// primary and danger variants, so those grey out by themselves, but a variant added in a group
// comes after it and keeps its own fill when disabled, unless it brings a :disabled rule too, as
// filledAction does.
QString AppStyle::styleSheet()
{
    // The first six values have the same numbers, %1 to %6, as in sharedScreenRules(); %7 is the
    // orange here and a darker teal there.
    const QString teal = hex(theme::kBrandTeal);
    // Marks errors and dangerous actions. The invalid rule for QLineEdit stands after the :focus
    // rule and weighs the same, so a field keeps its red border while it is being corrected. The
    // danger variant of QPushButton stands after the :hover rule in the same way and stays red
    // under the mouse, where a plain button takes a teal border.
    const QString red = hex(theme::kFailureRed);
    // Colours the text of a disabled button. The busy rules of sharedScreenRules() outweigh the
    // fill and border that go with it: variant, busy and :disabled count three conditions against
    // one, so a busy primary button stays teal although it is disabled.
    const QString grey500 = hex(theme::kGrey500);
    const QString grey300 = hex(theme::kGrey300);
    const QString grey100 = hex(theme::kGrey100);
    // Goes in without a unit, since the rules write "%6px": a radius of 4 becomes "4px".
    // paintCard() and paintButton() of the painted lists draw with the same constant, so a change
    // here and there stays in step. Rules that write their radius out, such as the 8px of kotCard,
    // don't follow it.
    const QString radius = QString::number(theme::kCornerRadius);
    // Object names and dynamic properties select the shared variants.
    return QStringLiteral(R"(
QLineEdit, QPlainTextEdit, QTextEdit {
    background: white; border: 1px solid %4; border-radius: %6px; padding: 4px 8px;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid %1; }
QLineEdit[invalid="true"] { border: 1px solid %2; }
QPushButton {
    border: 1px solid %4; border-radius: %6px; padding: 6px 14px; background: white;
}
QPushButton:hover { border-color: %1; }
QPushButton[variant="primary"] { background: %1; border: 1px solid %1; color: white; }
QPushButton[variant="danger"] { background: %2; border: 1px solid %2; color: white; }
QPushButton[variant="outlined"] { background: transparent; border: 1px solid %1; color: %1; }
QPushButton[variant="outlinedDanger"] { background: transparent; border: 1px solid %2; color: %2; padding: 6px 16px; }
QPushButton[variant="outlinedMuted"] { background: transparent; border: 1px solid %4; color: %3; }
QPushButton:disabled { background: %5; border-color: %4; color: %3; }
QPushButton[variant="link"] { border: none; background: transparent; color: %1; padding: 2px; }
QPushButton[variant="link"]:disabled { background: transparent; color: %3; }
QPushButton[variant="linkDanger"] { border: none; background: transparent; color: %2; padding: 2px; }
QPushButton[variant="symbol"] { border: none; background: transparent; padding: 0px; }
QToolButton[variant="circleClose"] {
    border: 1px solid %4; border-radius: 14px; min-width: 28px; min-height: 28px; background: white;
}
QToolButton[variant="circleClose"]:hover { border-color: %1; }
QToolButton[variant="closeFilled"] { border: none; border-radius: 14px; background: %3; color: white; }
QToolButton[variant="closeSoft"] { border: none; border-radius: 14px; background: %4; color: black; }
QToolButton[variant="softSquare"] { border: none; border-radius: 8px; background: %4; }
QToolButton[variant="optionCard"] {
    border: 1px solid %4; border-radius: 10px; background: white; padding: 12px;
}
QToolButton[variant="optionCard"]:hover { border-color: %1; }
QPushButton[variant="toggle"] {
    border: 1px solid %1; border-radius: %6px; padding: 6px; background: white; color: %1;
}
QPushButton[variant="toggle"]:checked { background: %1; color: white; }
QDialog { background: white; }
QLabel[role="hint"] { color: %3; }
QLabel[role="error"] { color: %2; }
QLabel[role="accent"] { color: %1; }
QLabel[role="strong"] { font-weight: bold; }
QLabel[role="title"] { font-size: 18px; font-weight: 600; }
QLabel[role="brand"] { color: %7; font-size: 28px; font-weight: 600; }
QFrame[role="divider"] { background: %4; max-height: 1px; min-height: 1px; border: none; }
QFrame[role="verticalDivider"] { background: %4; max-width: 1px; min-width: 1px; border: none; }
#kotCard { background: white; border: 1px solid %4; border-radius: 8px; }
#mergedOrderFrame { background: #fdecea; border: 1px solid %2; border-radius: 8px; }
)")
               .arg(teal, red, grey500, grey300, grey100, radius, hex(theme::kBrandOrange))
           + tableMenuOrderRules() + sharedScreenRules() + settingsScreenRules() + menuItemFormRules()
           + customizationRules() + signupWizardRules();
}

// Puts the whole look in place on a live QApplication. Setting an application style sheet has Qt
// parse the full text and match it against the widgets that exist, so the call costs least at the
// start, before windows are built. Palette and sheet hold finished colours: a theme colour that
// changes later reaches neither of them until both are built and set again.
void AppStyle::apply(QApplication &app)
{
    // Comes before the application font is set, so that a bundled family can be found when text is
    // measured and drawn with it.
    AppTextStyles::loadBundledFonts();
    app.setPalette(palette());
    // The rules that give a font-size or font-weight change just that part of a widget's font; the
    // family still comes from here.
    app.setFont(AppTextStyles::body(14).font);
    // From here on style() of an ordinary widget is Qt's style sheet style wrapped around the
    // platform's own. setLook() relies on that: its polishing is what has the rules matched again.
    app.setStyleSheet(styleSheet());
    ModalBackdrop::install();
}

// Sets a property that style rules select on and applies the rules anew. Setting the property
// alone would not show, because Qt matches such selectors when a widget is polished and keeps the
// result. Name and value must be written as in the rules: a bool true reads as "true" there, so it
// fits [selected="true"], while the text "True" does not. A property that was never set fits
// neither [selected="true"] nor [selected="false"], so a widget such as orderTab needs a first
// call with one of the two before either look appears.
void AppStyle::setLook(QWidget *widget, const char *name, const QVariant &value)
{
    // Saves the walk through the children when nothing changes, so a caller can set the look on
    // each refresh at little cost.
    if (widget->property(name) == value)
        return;
    widget->setProperty(name, value);
    // Rules may select on an ancestor's property: the children follow.
    QList<QWidget *> restyled{widget};
    // findChildren() goes down through all levels, so the cost grows with everything inside the
    // widget, and a property is best set on the smallest widget whose rules need it. An add-on
    // card shows the need: its cardTitle and cardPrice labels turn white through the selected
    // property of the card, not through one of their own.
    restyled += widget->findChildren<QWidget *>();
    for (QWidget *each : std::as_const(restyled)) {
        // unpolish() first lets go of what the style set up under the old property value, and
        // polish() then matches the rules afresh. The other way round the widget would be left
        // without them.
        each->style()->unpolish(each);
        each->style()->polish(each);
    }
    // Asks for a repaint and does not draw at once, so several looks set one after another end in
    // a single paint when control is back in the event loop.
    widget->update();
}

// Makes a widget fill itself white without a style rule. A plain QWidget draws no ground of its
// own and lets its parent show through, so the autofill flag and the Window colour are needed
// together. A style sheet rule that gives the same widget a background takes over, as Qt then
// turns the autofill off.
void AppStyle::paintWhite(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    // Starts from the widget's own palette, so the text colour and the other roles stay as they
    // were.
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
}
