/*
 * Draws and wires the small widgets the menu screens share: a button, a search box, a strip of
 * tabs and a delete question. The buttons paint themselves completely, so each size hint has to
 * reserve the same paddings and icon space that its paint method uses. In the strip, a click first
 * updates the checked states and then emits the signal, while selecting a tab from code emits
 * nothing. The search box and the dialog build on ready-made parts and add only their own look and
 * reactions.
 */
#include "admin_module/manage_menu/shared/manage_menu_controls.h"

#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace managemenu {

namespace {

// Colours are written as alpha, red, green, blue, and are read with fromRgba, which keeps the
// alpha.
constexpr QRgb kDisabledFill = 0xFFE0E0E0;
constexpr QRgb kDisabledText = 0xFF757575;
constexpr int kTabMinWidth = 120;
constexpr int kTabHeight = 45;

// Both pointers refer to string literals, so a face can be copied freely and stays valid for the
// whole run.
struct TabFace {
    const char *labelKey;
    const char *iconPath;
};

// Gives a translation key, not the text to show. A new tab needs a case here, or it gets an empty
// label and icon path.
TabFace faceOf(ManageMenuTab tab)
{
    switch (tab) {
    case ManageMenuTab::items:
        return {"managemenu_items", "assets/manage_menu/item.svg"};
    case ManageMenuTab::categories:
        return {"managemenu_categories", "assets/manage_menu/category.svg"};
    case ManageMenuTab::variants:
        return {"managemenu_varient", "assets/manage_menu/variant.svg"};
    case ManageMenuTab::choices:
        return {"managemenu_choices", "assets/manage_menu/choice.svg"};
    case ManageMenuTab::extras:
        return {"managemenu_extras", "assets/manage_menu/extra.svg"};
    }
    return {"", ""};
}

// One tab of the strip: icon and label, filled in the accent colour when
// it is the current one.
class TabButton : public QAbstractButton {
public:
    TabButton(ManageMenuTab tab, QWidget *parent) : QAbstractButton(parent), m_face(faceOf(tab))
    {
        // The text is stored on the button although it is painted by hand, because both the size
        // hint and the painting read it back.
        setText(l10n::tr(m_face.labelKey));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        QFont label = font();
        label.setPixelSize(14);
        label.setWeight(QFont::Medium);
        setFont(label);
    }

    // Padding, icon, gap and slack add up to 56 pixels besides the text: a label of 90 gives 146,
    // while one of 50 gives 106 and is raised to the minimum of 120.
    QSize sizeHint() const override
    {
        // A few pixels of slack: the label is cut at its exact advance.
        const int content = 12 + 18 + 8 + fontMetrics().horizontalAdvance(text()) + 12 + 6;
        return {qMax(kTabMinWidth, content), kTabHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = isChecked();
        const QColor accent = theme::color(theme::kBrandTeal);
        painter.setPen(QPen(current ? accent : theme::color(theme::kGrey500), 1));
        painter.setBrush(current ? accent : QColor(Qt::white));
        // A pen one pixel wide is centred on its path, so moving in by half a pixel keeps the
        // whole line inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::kDialogRadius,
                                theme::kDialogRadius);
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // Centres icon and label as one block, capped to leave 12 pixels on each side. In a tab
        // 120 wide with a label of 50 the block is 76, so it starts at 22.
        const int contentWidth = qMin(width() - 24, 18 + 8 + textWidth);
        const int left = (width() - contentWidth) / 2;
        const QRect icon(left, (height() - 18) / 2, 18, 18);
        painter.drawPixmap(icon, svgPixmap(QString::fromLatin1(m_face.iconPath), icon.size(),
                                           current ? QColor(Qt::white) : accent, devicePixelRatioF()));
        painter.setPen(current ? QColor(Qt::white) : QColor(Qt::black));
        // QRect::right() is the last pixel inside the icon, so adding 9 leaves the gap of 8. For
        // an icon starting at 22 it is 39, and the label starts at 48.
        const QRect label(icon.right() + 9, 0, width() - icon.right() - 9 - 12, height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
    }

private:
    TabFace m_face;
};

}   // namespace

// The enum value is the index into the names, so the array must keep the enum's order and grow
// with it: choices has the value 3 and gives "ManageMenuTab.choices".
QString tabName(ManageMenuTab tab)
{
    static const char *const names[] = {"items", "categories", "variants", "choices", "extras"};
    return QStringLiteral("ManageMenuTab.") + QLatin1String(names[int(tab)]);
}

ManageMenuButton::ManageMenuButton(const QString &label, const QIcon &icon, Look look, QWidget *parent)
    : QPushButton(label, parent), m_look(look)
{
    setIcon(icon);
    setCursor(Qt::PointingHandCursor);
    QFont face = font();
    face.setPixelSize(m_look.fontSize);
    face.setWeight(QFont::DemiBold);
    setFont(face);
    // The height always stays at the hint; only the width may grow, and only when the look asks
    // for it.
    setSizePolicy(m_look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The button stays enabled while busy, so it keeps its normal colours behind the spinner instead
// of turning grey. Code that wants to know whether it can be used should ask isUsable, not
// isEnabled.
void ManageMenuButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    // A busy button takes no taps.
    setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    update();
}

QSize ManageMenuButton::sizeHint() const
{
    // The icon is 4 pixels larger than the font and is followed by a gap of 8. At font size 14
    // that is 26, so a label of 80 with an icon asks for a width of 144.
    const int iconRoom = icon().isNull() ? 0 : m_look.fontSize + 4 + 8;
    // A few pixels of slack: the label is cut at its exact advance.
    return {16 + iconRoom + fontMetrics().horizontalAdvance(text()) + 16 + 6, m_look.height};
}

// Settles the colours first, then draws the box, then either the spinner or the icon and label.
void ManageMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = theme::color(theme::kBrandTeal);
    QColor fill = accent;
    QColor ink = m_look.textColor.isValid() ? m_look.textColor : QColor(Qt::white);
    QColor border = m_look.borderColor;
    // Disabled is tested before outlined, so both kinds of button look the same when they are off,
    // and custom colours are dropped.
    if (!isEnabled()) {
        fill = QColor::fromRgba(kDisabledFill);
        ink = QColor::fromRgba(kDisabledText);
        border = {};
    } else if (m_look.outlined) {
        fill = Qt::white;
        ink = m_look.textColor.isValid() ? m_look.textColor : accent;
        border = m_look.borderColor.isValid() ? m_look.borderColor : accent;
    }
    painter.setPen(border.isValid() ? QPen(border, 1.2) : Qt::NoPen);
    painter.setBrush(fill);
    // The inset is half the border's width of 1.2, which keeps the stroke from being clipped at
    // the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), m_look.radius, m_look.radius);
    if (m_busy) {
        paint::spinner(&painter, rect(), ink, 20);
        return;
    }
    const int iconSize = m_look.fontSize + 4;
    const bool hasIcon = !icon().isNull();
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Keeps 16 pixels free on each side. With a width of 190, an icon and a label of 80, the block
    // is 106 wide and starts at 42, and the text starts at 68.
    const int contentWidth = qMin(width() - 32, (hasIcon ? iconSize + 8 : 0) + textWidth);
    int left = (width() - contentWidth) / 2;
    if (hasIcon) {
        // The icon is drawn as a mask in the text colour.
        QPixmap picture = icon().pixmap(QSize(iconSize, iconSize), devicePixelRatioF());
        QPainter tint(&picture);
        // SourceIn keeps the picture's alpha and replaces its colour, so only the icon's shape
        // takes the ink. The painting happens on a local pixmap and leaves the button's own icon
        // as it was.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(picture.rect(), ink);
        // Painting on the pixmap must end before the pixmap is drawn onto the button.
        tint.end();
        painter.drawPixmap(QRect(left, (height() - iconSize) / 2, iconSize, iconSize), picture);
        left += iconSize + 8;
    }
    painter.setPen(ink);
    const QRect label(left, 0, width() - left - 16, height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, label.width()));
}

ManageMenuSearchField::ManageMenuSearchField(const QString &hintText, std::function<void()> onClear, QWidget *parent)
    : CustomSearchField(hintText, {}, parent), m_onClear(std::move(onClear))
{
    setObjectName(QStringLiteral("manageMenuSearch"));
    m_clear =
        addAction(dialogparts::tintedIcon(style(), QStyle::SP_LineEditClearButton, theme::color(theme::kGrey500), 18),
                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("manageMenuSearchClear"));
    // Set by hand because textChanged reports only later changes, not the empty text at the start.
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &ManageMenuSearchField::clearSearch);
    // Follows the text whoever sets it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
}

// Clearing comes first, so textChanged listeners and the clear action both see an empty box. If
// the box was already empty, textChanged stays silent but the action still runs; an empty action
// is skipped.
void ManageMenuSearchField::clearSearch()
{
    clear();
    if (m_onClear)
        m_onClear();
}

// Creates one button per given tab and keeps the buttons in the same order as the tabs, since the
// other methods match the two lists by index.
ManageMenuTabBar::ManageMenuTabBar(QList<ManageMenuTab> tabs, ManageMenuTab selected, QWidget *parent)
    : QWidget(parent), m_tabs(std::move(tabs)), m_selected(selected)
{
    setObjectName(QStringLiteral("manageMenuTabBar"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the strip grow to the width of the view, so the stretch at its end can hold the tabs to
    // the left; when the tabs need more room, the strip scrolls.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setProperty("variant", "thinAccent");
    auto *strip = new QWidget(scroll);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (ManageMenuTab tab : m_tabs) {
        auto *button = new TabButton(tab, strip);
        // Takes the part after the point, so the items tab is named "manageMenuTab_items".
        button->setObjectName(QStringLiteral("manageMenuTab_") + tabName(tab).section(QLatin1Char('.'), 1));
        button->setChecked(tab == m_selected);
        connect(button, &QAbstractButton::clicked, this, [this, tab] {
            // A click on a checkable button toggles it, so clicking the current tab would uncheck
            // it. Setting the selection again restores the check before listeners hear of the
            // click.
            setSelectedTab(tab);
            emit tabSelected(tab);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    // The strip is handed over with its layout already in place, as QScrollArea expects, and
    // belongs to the scroll area from here on.
    scroll->setWidget(strip);
    scroll->setFixedHeight(kTabHeight + 4);
    outer->addWidget(scroll);
}

// Safe to call from a tabSelected handler without a loop, because setChecked does not emit
// clicked. A tab that is not in the strip leaves every button unchecked, yet is still remembered
// as the selected one.
void ManageMenuTabBar::setSelectedTab(ManageMenuTab tab)
{
    m_selected = tab;
    for (int index = 0; index < m_tabs.size(); ++index)
        m_buttons.at(index)->setChecked(m_tabs.at(index) == tab);
}

// Null when the strip was built without this tab, so callers must check the result.
QAbstractButton *ManageMenuTabBar::buttonOf(ManageMenuTab tab) const
{
    const qsizetype index = m_tabs.indexOf(tab);
    return index < 0 ? nullptr : m_buttons.at(index);
}

// Stacks icon, title, message and answers in one column. The dialog deletes nothing itself; the
// caller acts on the answer.
DeleteConfirmDialog::DeleteConfirmDialog(const QString &title, const QString &message, const QString &confirmText,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("deleteConfirmDialog"));
    setWindowTitle(title);
    setFixedWidth(400);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *icon = new QLabel(this);
    QColor disc = theme::color(theme::kFailureRed);
    disc.setAlphaF(0.15);
    // The pixmap is sized in device pixels and then told its ratio, so drawing below can use
    // logical units: at a ratio of 2 it holds 128 by 128 pixels but is painted as 64 by 64.
    QPixmap picture(64 * devicePixelRatioF(), 64 * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    // A new pixmap has undefined content, so the corners around the disc must be cleared first.
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the label takes the
        // picture.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(QRectF(0, 0, 64, 64));
        // An icon of 40 inside a disc of 64 leaves 12 on each side.
        painter.drawPixmap(QRect(12, 12, 40, 40), dialogparts::tintedIcon(style(), QStyle::SP_TrashIcon,
                                                                          theme::color(theme::kFailureRed), 40));
    }
    icon->setPixmap(picture);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("deleteConfirmTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    AppTextStyles::body(20, theme::color(theme::kBlack)).applyTo(heading);
    // The font is copied after the style has been applied, so only its weight differs from that
    // style.
    QFont bold = heading->font();
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("deleteConfirmMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(16, theme::color(theme::kTextPrimary)).applyTo(text);
    column->addWidget(text);
    column->addSpacing(8);
    // The column receives the answer buttons last, below the message. An empty confirm text falls
    // back to the general word for deleting.
    const dialogparts::AnswerButtons answers = dialogparts::addAnswerButtons(
        this, column, l10n::tr("cancel"), confirmText.isEmpty() ? l10n::tr("delete") : confirmText,
        QStringLiteral("deleteConfirmButton"), "confirmDelete");
    m_cancel = answers.reject;
    m_confirm = answers.accept;
}

void DeleteConfirmDialog::setBusy(bool busy)
{
    m_confirm->setEnabled(!busy);
}

}   // namespace managemenu
