/*
 * Draws the store's week as a column of day cards and sends each choice made on them to the
 * provider. The cards hold no state of their own: a click changes the provider, and rebuild(),
 * installed as the page frame's refresh hook, draws the cards again from what the provider then
 * says. To avoid needless redraws, rebuild() keeps a text summary of the drawn state and compares
 * it with the new one. A time goes from its button through showTimePicker() and chooseTime(),
 * which may refuse it, to the provider.
 */
#include "admin_module/profile/view/widget/store_timing/profile_store_timing_widget.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/controller/profile_time_text.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace profile {

namespace {

const QList<std::pair<QString, const char *>> &kinds()
{
    // The list order is the left-to-right order of the options on a card. The second entry is a
    // translation key, not a text, because the list is built once, on the first call, while
    // dayCard() translates for each card it makes.
    static const QList<std::pair<QString, const char *>> list{{ProfileProvider::kClose, "restaurant_profile_close"},
                                                              {ProfileProvider::kAllDay, "restaurant_profile_hrs"},
                                                              {ProfileProvider::kTiming, "restaurant_profile_timing"}};
    return list;
}

}   // namespace

ProfileStoreTimingWidget::ProfileStoreTimingWidget(ProfileProvider &provider, QWidget *parent)
    : ProfilePageFrame(provider, parent)
{
    setObjectName(QStringLiteral("ProfileStoreTimingWidget"));
    auto *column = static_cast<QVBoxLayout *>(scrollingColumn(content(), 16, 16));
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("restaurant_profile_store_timing"));
    title->setStyleSheet(QStringLiteral("font-size:18px;font-weight:600;"));
    m_title = title;
    header->addWidget(title);
    header->addStretch(1);
    m_expandAll = new QCheckBox(l10n::tr("restaurant_profile_expand_all"));
    m_expandAll->setObjectName(QStringLiteral("expandAllTimings"));
    m_expandAll->setLayoutDirection(Qt::RightToLeft);
    // Listens to clicked and not toggled: rebuild() calls setChecked(), which emits toggled but
    // not clicked, so redrawing cannot flip the provider's state back.
    connect(m_expandAll, &QCheckBox::clicked, this, [this] { this->provider().toggleExpandAll(); });
    header->addWidget(m_expandAll);
    column->addLayout(header);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(12);
    column->addLayout(m_cards);
    m_save = new ProfileCustomButton(l10n::tr("restaurant_profile_update_timings"));
    m_save->setObjectName(QStringLiteral("updateTimingsButton"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The answer comes later, when the page may already be gone, so the callback checks a
        // guarded pointer before it shows a toast.
        const QPointer<ProfileStoreTimingWidget> self(this);
        QCoro::connect(this->provider().saveTimings(), this, [self](bool saved) {
            if (!self)
                return;
            if (saved)
                CustomToast::showCustomToast(l10n::tr("restaurant_profile_saved_timing_successfully"));
            else
                CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_request_failed"));
        });
    });
    column->addWidget(m_save, 0, Qt::AlignLeft);
    column->addStretch(1);

    // Hooks of the page frame. The empty callback of firstRead drops nothing needed here, as the
    // hours that were read reach the cards through the provider and rebuild().
    loading = [this] { return this->provider().isTimingsLoading(); };
    refresh = [this] { rebuild(); };
    firstRead = [this] { QCoro::connect(this->provider().fetchShopTimings(), this, [] {}); };
}

void ProfileStoreTimingWidget::narrowChanged(bool narrow)
{
    m_title->setVisible(!narrow);
    fitSaveButton(m_save, narrow, 0.3, 160);
    // A summary starts with "n" or "w" and so is never empty; clearing the stored one makes the
    // next rebuild() redraw the cards for the new width.
    m_shownState.clear();
    rebuild();
}

void ProfileStoreTimingWidget::rebuild()
{
    ProfileProvider &p = provider();
    // Save stays off until the server's week was read: a closed week that
    // only stands for a failed read must never go over the real hours.
    m_save->setBusy(p.isTimingsSaving());
    m_save->setEnabled(p.timingsRead() && !p.isTimingsSaving());
    // Tells the user why Save is off; an empty text removes the tooltip again.
    m_save->setToolTip(p.timingsRead() ? QString() : l10n::tr("restaurant_profile_timings_not_loaded"));
    m_expandAll->setChecked(p.isAllExpanded());
    // Everything a card depends on must go into this summary, or a change to it would not be
    // drawn. A collapsed day D of kind K with times A and B adds "DK-A|B", and an expanded one
    // "DK+A|B".
    QString state = narrow() ? QStringLiteral("n") : QStringLiteral("w");
    for (const QString &day : ProfileProvider::kWeekDays)
        state += day + p.selectedOption(day) + (p.isExpanded(day) ? QStringLiteral("+") : QStringLiteral("-"))
                 + p.timeSlots(day).join(QLatin1Char('|'));
    // The save button and the expand-all box are set above this return, so a change in the saving
    // flag alone shows without rebuilding the cards.
    if (state == m_shownState)
        return;
    m_shownState = state;
    // This can run inside a click handler of a button on one of these cards. Deleting the card at
    // once would destroy the sender while its signal is still being delivered, so deletion waits
    // for the event loop.
    for (QWidget *card : std::as_const(m_cardWidgets))
        card->deleteLater();
    m_cardWidgets.clear();
    for (const QString &day : ProfileProvider::kWeekDays) {
        QWidget *card = dayCard(day);
        m_cards->addWidget(card);
        m_cardWidgets.append(card);
    }
}

// Builds one card from the provider's present state. The card has no parent until rebuild() puts
// it in the layout, which takes it over.
QWidget *ProfileStoreTimingWidget::dayCard(const QString &day)
{
    ProfileProvider &p = provider();
    const bool expanded = p.isExpanded(day);
    const QString kind = p.selectedOption(day);
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("dayCard"));
    card->setProperty("day", day);
    card->setAttribute(Qt::WA_StyledBackground);
    // The #dayCard selector keeps the border on the card itself; a bare rule would also reach its
    // child widgets.
    card->setStyleSheet(expanded
                            ? QStringLiteral("#dayCard{background:white;border:1px solid #0AA89E;border-radius:8px;}")
                            : QStringLiteral("#dayCard{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(day, card);
    label->setFixedWidth(115);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(32);
    label->setStyleSheet(QStringLiteral("background:#0AA89E;color:white;border-radius:6px;font-weight:600;"));
    auto *options = new QHBoxLayout;
    // Radio buttons with the same parent exclude one another, so making them children of the card
    // keeps the choice within one day.
    for (const auto &[value, key] : kinds()) {
        auto *option = new QRadioButton(l10n::tr(key), card);
        option->setObjectName(QStringLiteral("timingOption"));
        option->setProperty("kind", value);
        option->setChecked(value == kind);
        option->setStyleSheet(
            value == kind
                ? QStringLiteral("QRadioButton{border:1px solid #0AA89E;border-radius:6px;padding:4px 8px;}")
                : QStringLiteral("QRadioButton{border:1px solid #E0E0E0;border-radius:6px;padding:4px 8px;}"));
        // A plain copy for the lambda below, since structured bindings could not be captured
        // before C++20.
        const QString chosen = value;
        // clicked fires only for the option the user pressed; toggled would also fire for the one
        // that loses its mark.
        connect(option, &QRadioButton::clicked, this,
                [this, day, chosen] { provider().setSelectedOption(day, chosen); });
        options->addWidget(option);
    }
    auto *toggle = new QPushButton(expanded ? QStringLiteral("\u25B4") : QStringLiteral("\u25BE"), card);
    toggle->setObjectName(QStringLiteral("expandDay"));
    toggle->setFlat(true);
    toggle->setFixedSize(32, 32);
    toggle->setStyleSheet(QStringLiteral("color:#0AA89E;font-size:20px;border:none;padding:0;"));
    connect(toggle, &QPushButton::clicked, this, [this, day] { provider().toggleExpanded(day); });
    // A narrow page puts the options on a second line under the day and leaves out the
    // apply-to-all box.
    if (narrow()) {
        auto *top = new QHBoxLayout;
        top->addWidget(label);
        top->addStretch(1);
        top->addWidget(toggle);
        column->addLayout(top);
        column->addLayout(options);
    } else {
        auto *row = new QHBoxLayout;
        row->addWidget(label);
        row->addSpacing(12);
        row->addLayout(options);
        row->addStretch(1);
        auto *apply = new QCheckBox(l10n::tr("restaurant_profile_apply_to_all"), card);
        apply->setObjectName(QStringLiteral("applyToAll"));
        apply->setLayoutDirection(Qt::RightToLeft);
        // The box serves as a button: it is unticked at once, which emits no clicked signal and so
        // does not run this handler again.
        connect(apply, &QCheckBox::clicked, this, [this, day, apply] {
            apply->setChecked(false);
            provider().applyToAll(day);
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_applied_timings_to_all_days").arg(day));
        });
        row->addWidget(apply);
        row->addWidget(toggle);
        column->addLayout(row);
    }
    // Time buttons need both an expanded card and the timing kind; a closed or all-day card
    // changes only its border and arrow when expanded.
    if (expanded && kind == ProfileProvider::kTiming) {
        auto *line = new QFrame(card);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
        column->addWidget(line);
        auto *grid = new QBoxLayout(narrow() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        grid->setSpacing(16);
        const QStringList times = p.timeSlots(day);
        for (int slot = 1; slot <= 3; ++slot) {
            auto *pair = new QHBoxLayout;
            pair->setSpacing(10);
            for (int end = 0; end < 2; ++end) {
                // Slot 1 covers positions 0 and 1, slot 2 covers 2 and 3, slot 3 covers 4 and 5.
                // Even positions are opening times and odd ones closing times, a rule that
                // showTimePicker() and chooseTime() rely on.
                const int position = 2 * slot - 2 + end;
                auto *box = new QVBoxLayout;
                auto *caption =
                    new QLabel(l10n::tr(end == 0 ? "restaurant_profile_open_time" : "restaurant_profile_close_time")
                                   + QStringLiteral(" %1").arg(slot),
                               card);
                caption->setStyleSheet(QStringLiteral("font-size:12px;color:#424242;"));
                box->addWidget(caption);
                // value() gives an empty string past the end of the list, so a day with fewer than
                // six times shows the select prompt on the remaining buttons.
                const QString shown = times.value(position);
                auto *button = new QPushButton(shown.isEmpty() ? l10n::tr("restaurant_profile_select") : shown, card);
                button->setObjectName(QStringLiteral("timeButton"));
                button->setProperty("position", position);
                button->setMinimumHeight(36);
                button->setStyleSheet(
                    QStringLiteral("QPushButton{border:1px dashed #0AA89E;border-radius:6px;background:white;}"));
                connect(button, &QPushButton::clicked, this, [this, day, position] { showTimePicker(day, position); });
                box->addWidget(button);
                pair->addLayout(box, 1);
            }
            grid->addLayout(pair, 1);
        }
        column->addLayout(grid);
    }
    return card;
}

void ProfileStoreTimingWidget::showTimePicker(const QString &day, int position)
{
    // Empty when the slot's text yields no time; the picker then starts at the app clock's current
    // time.
    const std::optional<QTime> current = timeOfText(provider().timeSlots(day).value(position));
    QDialog dialog(this);
    dialog.setWindowTitle(
        l10n::tr(position % 2 == 0 ? "restaurant_profile_open_time" : "restaurant_profile_close_time"));
    auto *column = new QVBoxLayout(&dialog);
    auto *edit = new QTimeEdit(current.value_or(appclock::now().time()), &dialog);
    edit->setDisplayFormat(QStringLiteral("hh:mm AP"));
    column->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    // exec() blocks until the dialog closes. Cancel or closing the window leaves the slot as it
    // was.
    if (dialog.exec() == QDialog::Accepted)
        chooseTime(day, position, edit->time());
}

void ProfileStoreTimingWidget::chooseTime(const QString &day, int position, QTime time)
{
    const QString text = timeText(time);
    // Only a closing time is compared, with the opening time just before it: position 3 is checked
    // against position 2. If that opening time is still empty there is nothing to compare, and the
    // closing time is taken.
    if (position % 2 == 1) {
        const QString opening = provider().timeSlots(day).value(position - 1);
        if (!opening.isEmpty() && !isAfter(text, opening)) {
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_closing_time_must_be_after_opening_time"));
            return;
        }
    }
    provider().updateTimeSlot(day, position, text);
}

}   // namespace profile
