/*
 * Builds the cards of the settings page. They follow one pattern: a refresh step copies the stored
 * setting into the controls, a user action calls a setter, and the provider's changed signal runs
 * the refresh again, so the controls show what is stored rather than what was clicked.
 * MinuteInputTile differs, as it keeps the typed text apart from the stored value until Set or
 * Return is pressed. The tiles hold the provider by reference or call it through closures, so it
 * must outlive them; the connections end with the card that serves as their context.
 */
#include "customization/view/customization_tiles.h"

#include "core/prefs/app_pref.h"
#include "customization/provider/customization_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/menu/models/menu_type.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

#include "customization/round_off/round_off_repository.h"
#include "customization/view/category_view_selection.h"

namespace customization {

namespace {

// Segments side by side while their labels fit the row; one above the other
// where a longer language's labels do not.
class SegmentRow : public QWidget {
public:
    explicit SegmentRow(QWidget *parent) : QWidget(parent), m_row(new QBoxLayout(QBoxLayout::LeftToRight, this))
    {
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
    }

    // The equal stretch makes all segments the same share of the row, whatever the length of their
    // labels.
    void addSegment(QPushButton *segment) { m_row->addWidget(segment, 1); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Adds up the widths the segments would like. Two that ask for 140 and 150 need 290, so
        // they stand side by side in a row 300 wide and are stacked in one 280 wide. The hints do
        // not depend on the direction, so the choice rests on the width alone and cannot flip back
        // and forth.
        int needed = 0;
        for (int i = 0; i < m_row->count(); ++i) {
            if (QWidget *segment = m_row->itemAt(i)->widget())
                needed += segment->sizeHint().width();
        }
        const QBoxLayout::Direction direction = needed <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_row->direction() != direction)
            m_row->setDirection(direction);
    }

private:
    QBoxLayout *m_row;
};

// Creates the frame and title shared by several tiles. The layout is handed back through body,
// which must not be null; the title label is handed back only to a caller that asks for it.
QFrame *cardFrame(QWidget *parent, const QString &title, QVBoxLayout **body, QLabel **titleLabel = nullptr)
{
    auto *card = new QFrame(parent);
    // CustomizationScreen::layoutCards() finds the cards by this role and gives them their width,
    // so a tile without it would not line up with the rest.
    card->setProperty("role", QStringLiteral("customizationCard"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *label = new QLabel(title, card);
    label->setProperty("role", QStringLiteral("customizationCardTitle"));
    label->setWordWrap(true);
    layout->addWidget(label);
    *body = layout;
    if (titleLabel)
        *titleLabel = label;
    return card;
}

// A switch on the title row of a card.
ToggleSwitch *titleSwitch(QFrame *card, QVBoxLayout *body, QLabel *title)
{
    // Taking the label out of the layout does not delete it, so it can move into a new row with
    // the switch. That row goes in at position 0, where the title was.
    body->removeWidget(title);
    auto *row = new QHBoxLayout;
    row->addWidget(title, 1);
    auto *toggle = new ToggleSwitch(card);
    row->addWidget(toggle);
    body->insertLayout(0, row);
    return toggle;
}

// These two arrays run in parallel: the sign at an index belongs to the heading at the same index,
// so both must be changed together.
const char *const kSigns[] = {"\u00B1", "+", "-"};
const char *const kHeadings[] = {"printer_setting_round_off", "printer_setting_round_up", "printer_setting_round_down"};

}   // namespace

// The tile knows its setting only through the two closures; the provider is passed just for its
// changed signal.
SettingTile::SettingTile(const QString &title, CustomizationProvider &provider, std::function<bool()> read,
                         std::function<void(bool)> change, QWidget *parent)
    : QFrame(parent), m_read(std::move(read))
{
    setProperty("role", QStringLiteral("customizationCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    auto *label = new QLabel(title, this);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("customizationCardTitle"));
    row->addWidget(label, 1);
    m_switch = new ToggleSwitch(this);
    row->addWidget(m_switch);
    // The switch has already flipped itself when this runs, so refresh() reads the stored value
    // back and corrects the switch if the change did not take. The clicked signal is sent for user
    // clicks and not for setChecked(), so refreshing does not call the setter again.
    connect(m_switch, &QAbstractButton::clicked, this, [this, change = std::move(change)](bool on) {
        change(on);
        refresh();
    });
    connect(&provider, &CustomizationProvider::changed, this, &SettingTile::refresh);
    refresh();
}

void SettingTile::refresh()
{
    const bool on = m_read();
    m_switch->setChecked(on);
    AppStyle::setLook(this, "on", on);
}

MinuteInputTile::MinuteInputTile(const QString &title, const QString &description, std::function<int()> read,
                                 std::function<void(int)> set, QWidget *parent)
    : QFrame(parent), m_read(std::move(read)), m_write(std::move(set))
{
    setProperty("role", QStringLiteral("customizationCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *heading = new QLabel(title, this);
    heading->setProperty("role", QStringLiteral("customizationCardTitle"));
    layout->addWidget(heading);
    auto *about = new QLabel(description, this);
    about->setWordWrap(true);
    about->setProperty("role", QStringLiteral("hint"));
    layout->addWidget(about);
    auto *row = new QHBoxLayout;
    m_entry = new QLineEdit(QString::number(m_read()), this);
    // The validator accepts 0 while typing, but typedValue() does not count it as a value, so Set
    // stays disabled for it.
    m_entry->setValidator(new QIntValidator(0, 999, m_entry));
    m_entry->setMaxLength(3);
    m_entry->setPlaceholderText(l10n::tr("customization_settings_minutes_short"));
    m_entry->setProperty("role", QStringLiteral("minutesEntry"));
    m_entry->installEventFilter(this);
    row->addWidget(m_entry, 1);
    row->addWidget(new QLabel(l10n::tr("customization_settings_minutes_short"), this));
    m_set = new QPushButton(l10n::tr("setting_set"), this);
    m_set->setProperty("variant", QStringLiteral("primary"));
    row->addWidget(m_set);
    layout->addLayout(row);
    // This signal also fires when the text is set from code, so the Set button is updated too when
    // eventFilter() puts the stored number back.
    connect(m_entry, &QLineEdit::textChanged, this, &MinuteInputTile::refresh);
    connect(m_entry, &QLineEdit::returnPressed, this, &MinuteInputTile::onSet);
    connect(m_set, &QPushButton::clicked, this, &MinuteInputTile::onSet);
    refresh();
}

// Gives the typed minutes, or nothing for an empty field, text that is no number, or a value below
// 1. "15" and "015" both give 15, while "0" gives nothing.
std::optional<int> MinuteInputTile::typedValue() const
{
    bool ok = false;
    const int value = m_entry->text().trimmed().toInt(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

// Compares numbers and not text, so "015" over a stored 15 is no change. An unusable entry does
// not count as one either.
bool MinuteInputTile::isDirty() const
{
    const std::optional<int> typed = typedValue();
    return typed && *typed != m_read();
}

void MinuteInputTile::refresh()
{
    m_set->setEnabled(isDirty());
    AppStyle::setLook(m_entry, "dirty", isDirty());
}

void MinuteInputTile::onSet()
{
    // Return reaches this method even while the Set button is disabled, so the check is repeated
    // here.
    if (!isDirty())
        return;
    // isDirty() is true only when there is a typed value, so the dereference is valid. The number
    // is taken before the focus is dropped, because losing focus runs eventFilter().
    const int typed = *typedValue();
    m_entry->clearFocus();
    m_write(typed);
    // Writing does not alter the text, so no textChanged signal follows; without this call Set
    // would stay enabled for a value that is already stored.
    refresh();
}

bool MinuteInputTile::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the field with an unusable entry brings the stored number back. A usable one that
    // has not been set yet is kept.
    if (watched == m_entry && event->type() == QEvent::FocusOut && !typedValue())
        m_entry->setText(QString::number(m_read()));
    // Selecting has to wait for the event loop: when a mouse press gives the focus, the press is
    // handled after this event and would clear the selection. With the entry as context, the call
    // is dropped if the entry is destroyed first.
    if (watched == m_entry && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_entry, &QLineEdit::selectAll);
    // The base class result lets the event travel on, so the line edit still does its own focus
    // handling.
    return QFrame::eventFilter(watched, event);
}

QFrame *makeOnlineOrderSoundTile(CustomizationProvider &provider, QWidget *parent)
{
    QVBoxLayout *body = nullptr;
    QFrame *card = cardFrame(parent, l10n::tr("customization_settings_online_order_sound"), &body);
    card->setObjectName(QStringLiteral("onlineOrderSoundTile"));
    // Each asset name is the value stored as the sound, the key of the demo and the object name of
    // its radio button. The refresh below relies on these being the same text.
    const std::pair<const char *, const char *> options[] = {
        {"notification.mp3", "customization_settings_sound_notification"},
        {"caller_ringtone.mp3", "customization_settings_sound_ringtone"},
    };
    auto *group = new QButtonGroup(card);
    QList<std::pair<QRadioButton *, QToolButton *>> rows;
    for (const auto &[asset, label] : options) {
        auto *row = new QHBoxLayout;
        auto *radio = new QRadioButton(l10n::tr(label), card);
        radio->setObjectName(QString::fromLatin1(asset));
        group->addButton(radio);
        row->addWidget(radio, 1);
        auto *demo = new QToolButton(card);
        demo->setProperty("variant", QStringLiteral("softSquare"));
        row->addWidget(demo);
        body->addLayout(row);
        const QString name = QString::fromLatin1(asset);
        // Captures its own copy of the name, since the loop variable is gone when the click comes.
        // The provider is captured by reference.
        QObject::connect(radio, &QRadioButton::clicked, card,
                         [&provider, name] { provider.setOnlineOrderSound(name); });
        QObject::connect(demo, &QToolButton::clicked, card, [&provider, name] { provider.toggleSoundDemo(name); });
        rows.append({radio, demo});
    }
    // Keeps a copy of the row list, whose buttons are children of the card. The card is also the
    // context of the connection below, so the closure is not called after they are destroyed.
    auto refresh = [&provider, rows] {
        const QString stored = AppPref::getOnlineOrderSound();
        for (const auto &[radio, demo] : rows) {
            // In an exclusive group Qt does not let the checked button be unchecked directly;
            // checking the stored one is what clears the other.
            radio->setChecked(radio->objectName() == stored);
            // With no demo playing the optional is empty and equals no name, so every row shows
            // the play sign.
            const bool playing = provider.playingDemo() == radio->objectName();
            demo->setText(playing ? QStringLiteral("\u25A0") : QStringLiteral("\u25B6"));
            demo->setToolTip(l10n::tr(playing ? "customization_settings_stop" : "customization_settings_play_demo"));
        }
    };
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    refresh();
    return card;
}

// Takes a rule name apart again, the reverse of roundOffRuleName. "Round Off + 1.0" splits into
// four parts: the third is the sign "+" and the fourth is the step "1.0", found at index 6. Fewer
// than four parts or an unknown step give nothing; the sign itself is not checked.
std::optional<std::pair<QString, int>> parseRoundOffRule(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char(' '));
    if (parts.size() < 4)
        return std::nullopt;
    for (int index = 0; index < 8; ++index)
        if (roundOffStepText(index) == parts.at(3))
            return std::pair{parts.at(2), index};
    return std::nullopt;
}

QFrame *makeRoundOffTile(CustomizationProvider &provider, QWidget *parent)
{
    QVBoxLayout *body = nullptr;
    QLabel *title = nullptr;
    QFrame *card = cardFrame(parent, l10n::tr("customization_settings_round_off"), &body, &title);
    card->setObjectName(QStringLiteral("roundOffTile"));
    ToggleSwitch *toggle = titleSwitch(card, body, title);
    auto *rules = new QComboBox(card);
    rules->setObjectName(QStringLiteral("roundOffRule"));
    auto *model = new QStandardItemModel(rules);
    // Each group is a heading followed by 8 steps, so the list has 3 * 9 = 27 rows and a row
    // number is not a step index.
    for (int group = 0; group < 3; ++group) {
        auto *heading = new QStandardItem(l10n::tr(kHeadings[group]));
        // Without flags the heading can be neither selected nor activated, so it only divides the
        // list.
        heading->setFlags(Qt::NoItemFlags);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        model->appendRow(heading);
        const QString sign = QString::fromUtf8(kSigns[group]);
        for (int index = 0; index < 8; ++index) {
            auto *entry = new QStandardItem(l10n::tr("printer_setting_round_off") + QLatin1Char(' ') + sign
                                            + QLatin1Char(' ') + roundOffStepText(index));
            // The visible text is translated, while this data keeps the fixed rule name. Lookup
            // and parsing use the data, so they work the same in every language.
            entry->setData(roundOffRuleName(sign, index), Qt::UserRole);
            model->appendRow(entry);
        }
    }
    rules->setModel(model);
    body->addWidget(rules);
    auto refresh = [&provider, card, toggle, rules] {
        const bool on = AppPref::getIsRoundOff();
        toggle->setChecked(on);
        rules->setVisible(on);
        AppStyle::setLook(card, "on", on);
        // Mutes the combo box while the stored rule is selected, so that setting it from code is
        // not announced as a change.
        const QSignalBlocker quiet(rules);
        // Mode "+" with type 2 looks for "Round Off + 0.05", which sits in row 12: nine rows of
        // the first group, a heading, then index 2. A rule that is not in the list gives -1 and
        // leaves the box without a selection.
        rules->setCurrentIndex(
            rules->findData(roundOffRuleName(AppPref::getRoundOffMode(), provider.roundOffTypeIndex()), Qt::UserRole));
    };
    // The returned task is dropped on purpose: a QCoro task starts when it is called and runs on
    // without being awaited. The same goes for applyRoundOff below.
    QObject::connect(toggle, &QAbstractButton::clicked, card, [&provider](bool on) { provider.setRoundOff(on); });
    // The activated signal comes from a pick by the user, not from setCurrentIndex(). The row's
    // data is parsed back into sign and index, and a row that yields no rule is ignored.
    QObject::connect(rules, &QComboBox::activated, card, [&provider, rules](int row) {
        if (const auto rule = parseRoundOffRule(rules->itemData(row, Qt::UserRole).toString()))
            provider.applyRoundOff(rule->first, rule->second);
    });
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    refresh();
    return card;
}

QFrame *makeSortingTile(CustomizationProvider &provider, QWidget *parent)
{
    QVBoxLayout *body = nullptr;
    QLabel *title = nullptr;
    QFrame *card = cardFrame(parent, l10n::tr("printer_setting_item_list_sort_order"), &body, &title);
    card->setObjectName(QStringLiteral("sortingTile"));
    ToggleSwitch *toggle = titleSwitch(card, body, title);
    auto *order = new QComboBox(card);
    // These texts are also the values that are stored and compared, so they are not translated.
    order->addItems({QStringLiteral("A-Z"), QStringLiteral("Z-A")});
    body->addWidget(order);
    auto refresh = [toggle, order] {
        const bool on = AppPref::getIsItemSortingEnable();
        toggle->setChecked(on);
        order->setVisible(on);
        // Holds back the combo box signals while the stored order is shown. The setter is
        // connected to textActivated, which answers to the user alone.
        const QSignalBlocker quiet(order);
        order->setCurrentText(AppPref::getItemListSortOrder());
    };
    QObject::connect(toggle, &QAbstractButton::clicked, card,
                     [&provider](bool on) { provider.setItemSortingEnabled(on); });
    QObject::connect(order, &QComboBox::textActivated, card,
                     [&provider](const QString &text) { provider.setItemSortOrder(text); });
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    refresh();
    return card;
}

QFrame *makeActiveOrderSortingTile(CustomizationProvider &provider, std::function<void()> resort, QWidget *parent)
{
    QVBoxLayout *body = nullptr;
    QFrame *card = cardFrame(parent, l10n::tr("customization_settings_active_order_sort"), &body);
    card->setObjectName(QStringLiteral("activeOrderSortingTile"));
    auto *bar = new SegmentRow(card);
    QList<QPushButton *> segments;
    // The English option text is the stored value and the object name of the segment; only the
    // label is translated.
    for (const QString &option : {QStringLiteral("Newest First"), QStringLiteral("Oldest First")}) {
        const bool newest = option == QLatin1String("Newest First");
        auto *segment = new QPushButton(
            (newest ? QStringLiteral("\u2193 ") : QStringLiteral("\u2191 "))
                + l10n::tr(newest ? "customization_settings_newest_first" : "customization_settings_oldest_first"),
            card);
        segment->setObjectName(option);
        segment->setCheckable(true);
        segment->setProperty("variant", QStringLiteral("toggle"));
        // The order is stored before the resort, so a resort that reads the preference finds the
        // new choice. The closure holds its own copies of the hook and the option.
        QObject::connect(segment, &QPushButton::clicked, card, [&provider, resort, option] {
            provider.setActiveOrderSortOrder(option);
            if (resort)
                resort();
        });
        bar->addSegment(segment);
        segments.append(segment);
    }
    body->addWidget(bar);
    // The segments are in no exclusive group, so comparing each with the stored order is what
    // checks one and unchecks the other. It also restores a checked segment that a second click
    // has switched off.
    auto refresh = [segments] {
        for (QPushButton *segment : segments)
            segment->setChecked(segment->objectName() == AppPref::getActiveOrderSortOrder());
    };
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    refresh();
    return card;
}

QFrame *makeCategoryViewNavigationTile(CustomizationProvider &provider, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("categoryViewTile"));
    card->setProperty("role", QStringLiteral("customizationCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    auto *texts = new QVBoxLayout;
    auto *title = new QLabel(l10n::tr("customization_settings_grid_view_category"), card);
    title->setProperty("role", QStringLiteral("customizationCardTitle"));
    texts->addWidget(title);
    auto *current = new QLabel(card);
    current->setObjectName(QStringLiteral("currentLayout"));
    current->setProperty("role", QStringLiteral("hint"));
    texts->addWidget(current);
    row->addLayout(texts, 1);
    auto *open = new QToolButton(card);
    open->setText(QStringLiteral("\u203A"));
    open->setProperty("variant", QStringLiteral("softSquare"));
    row->addWidget(open);
    // The card shows the name of the layout the provider reports, so a choice made on the
    // selection screen appears here through the changed signal.
    auto refresh = [&provider, current] { current->setText(menu::displayLabel(provider.menuType())); };
    QObject::connect(&provider, &CustomizationProvider::changed, card, refresh);
    // Hands the same provider to the selection screen, which is what ties a choice made there to
    // this card.
    QObject::connect(open, &QToolButton::clicked, card,
                     [&provider] { navigatorKey().push(new CategoryViewSelectionScreen(provider)); });
    refresh();
    return card;
}

}   // namespace customization
