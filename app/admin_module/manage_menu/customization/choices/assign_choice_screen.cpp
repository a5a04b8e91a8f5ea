#include "admin_module/manage_menu/customization/choices/assign_choice_screen.h"

#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/choice_forms.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_controller.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>

namespace manageitem {

namespace {

constexpr int kRulesWidth = 330;

QIcon plusIcon(const QColor &color)
{
    QPixmap plus(36, 36);
    plus.fill(Qt::transparent);
    QPainter painter(&plus);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(18, 6, 18, 30);
    painter.drawLine(6, 18, 30, 18);
    painter.end();
    return QIcon(plus);
}

void paintText(QLabel *label, QRgb color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::color(color));
    label->setPalette(palette);
}

// A label that flips its box when tapped, like the box itself.
class TapLabel final : public QLabel {
public:
    TapLabel(const QString &text, VariantSelectionCheckbox *box, QWidget *parent) : QLabel(text, parent), m_box(box)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->click();
    }

private:
    VariantSelectionCheckbox *m_box;
};

QWidget *labelledBox(VariantSelectionCheckbox *&box, const QString &label, QWidget *parent)
{
    auto *pair = new QWidget(parent);
    auto *line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    box = new VariantSelectionCheckbox(pair);
    line->addWidget(box);
    line->addWidget(new TapLabel(label, box, pair));
    return pair;
}

QWidget *emptyState(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(8);
    column->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("\u2611"), box);
    icon->setAlignment(Qt::AlignCenter);
    QFont big = icon->font();
    big.setPixelSize(40);
    icon->setFont(big);
    paintText(icon, theme::kGrey500);
    column->addWidget(icon);
    auto *title = new QLabel(l10n::tr("managemenu_no_choices_yet"), box);
    title->setObjectName(QStringLiteral("choiceEmptyTitle"));
    title->setProperty("role", "sectionHeading");
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *hint = new QLabel(l10n::tr("managemenu_create_one_with_new_choice"), box);
    hint->setProperty("role", "hint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

}   // namespace

ChoiceSelectionRow::ChoiceSelectionRow(AssignChoiceController &controller, const managechoice::ManageChoiceModel &group,
                                       bool phone, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_id(group.choiceId)
{
    setObjectName(QStringLiteral("choiceRow%1").arg(m_id));
    m_check = new VariantSelectionCheckbox(this);
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_controller.toggleSelection(m_id); });
    m_name = new ElidedLabel(group.choiceName, this);
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(60);
    m_chips = new QWidget(this);
    new WrapLayout(6, 6, m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);

    m_settings = new QWidget(this);
    auto *settings = new WrapLayout(16, 8, m_settings);
    settings->setContentsMargins(0, 0, 0, 0);
    settings->addWidget(labelledBox(m_mandatory, l10n::tr("managemenu_mandatory"), m_settings));
    settings->addWidget(labelledBox(m_multiple, l10n::tr("managemenu_multiple"), m_settings));
    m_mandatory->setObjectName(QStringLiteral("choiceMandatory"));
    m_multiple->setObjectName(QStringLiteral("choiceMultiple"));
    m_max = new QComboBox(m_settings);
    m_max->setObjectName(QStringLiteral("choiceMaxSelection"));
    settings->addWidget(m_max);
    connect(m_mandatory, &QAbstractButton::clicked, this, [this] { m_controller.toggleMandatory(m_id); });
    connect(m_multiple, &QAbstractButton::clicked, this, [this] { m_controller.toggleMultiple(m_id); });
    connect(m_max, &QComboBox::activated, this, [this](int index) { m_controller.setMaxSelection(m_id, index + 1); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QWidget(this);
    outer->addWidget(body);
    m_rule = new QFrame(this);
    m_rule->setProperty("role", "rule");
    m_rule->setFixedHeight(1);
    outer->addWidget(m_rule);

    auto *line = new QHBoxLayout(body);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(m_check, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_name);
    texts->addWidget(m_chips);
    line->addLayout(texts, 1);
    if (phone) {
        texts->addWidget(m_settings);
    } else {
        // The column stays while the group is unchosen, so the rows line up.
        auto *column = new QWidget(body);
        column->setFixedWidth(kRulesWidth);
        auto *holder = new QVBoxLayout(column);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(m_settings);
        holder->addStretch(1);
        line->addWidget(column);
    }
    refresh(group);
}

void ChoiceSelectionRow::fillChips(const managechoice::ManageChoiceModel &group)
{
    if (m_shownOptions == group.options && !m_chips->findChildren<QLabel *>().isEmpty())
        return;
    m_shownOptions = group.options;
    qDeleteAll(m_chips->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    if (group.options.isEmpty()) {
        auto *none = new QLabel(l10n::tr("managemenu_no_options_yet"), m_chips);
        none->setObjectName(QStringLiteral("choiceNoOptions"));
        paintText(none, theme::kFailureRed);
        m_chips->layout()->addWidget(none);
        return;
    }
    for (const auto &option : group.options) {
        auto *chip = new QLabel(option.optionName, m_chips);
        chip->setProperty("role", "tablePill");
        m_chips->layout()->addWidget(chip);
    }
}

void ChoiceSelectionRow::refresh(const managechoice::ManageChoiceModel &group)
{
    const bool selected = m_controller.isSelected(m_id);
    m_check->setOn(selected);
    if (m_name->text() != group.choiceName)
        m_name->setText(group.choiceName);
    paintText(m_name, selected ? theme::kBlack : theme::kGrey500);
    fillChips(group);
    m_settings->setVisible(selected);
    m_mandatory->setOn(m_controller.isMandatory(m_id));
    const bool multiple = m_controller.isMultiple(m_id);
    m_multiple->setOn(multiple);
    m_max->setVisible(multiple);
    const int entries = std::max(1, int(group.options.size()));
    if (m_max->count() != entries) {
        m_max->clear();
        for (int count = 1; count <= entries; ++count)
            m_max->addItem(
                l10n::tr("managemenu_up_to__count").replace(QLatin1String("{var1}"), QString::number(count)));
    }
    m_max->setCurrentIndex(std::clamp(m_controller.maxSelectionFor(m_id), 1, entries) - 1);
}

void ChoiceSelectionRow::setLast(bool last)
{
    m_rule->setVisible(!last);
}

AssignChoiceScreen::AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                                       managechoice::ManageChoiceController *masters, Done done, QWidget *parent)
    : AssignChoiceScreen(std::move(controller), std::move(itemName), masters, std::move(done),
                         std::make_shared<std::optional<QList<AssignedChoiceModel>>>(), parent)
{
}

AssignChoiceScreen::AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                                       managechoice::ManageChoiceController *masters, Done done, Result result,
                                       QWidget *parent)
    : ItemFormScreen(
        l10n::tr(controller->saveOnAssign() ? "managemenu_add_choice" : "managemenu_manage_choice"),
        [result, done = std::move(done)](bool saved) {
            if (done)
                done(saved ? *result : std::nullopt);
        },
        parent),
      m_controller(std::move(controller)), m_itemName(std::move(itemName)), m_masters(masters),
      m_result(std::move(result))
{
    setObjectName(QStringLiteral("assignChoiceScreen"));
    connect(m_controller.get(), &AssignChoiceController::changed, this, &AssignChoiceScreen::refresh);
    rebuild();
    auto loading = m_controller->loadChoices();
    Q_UNUSED(loading);
}

AssignChoiceScreen::~AssignChoiceScreen()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget *AssignChoiceScreen::buildSections(bool phone)
{
    m_narrow = phone;
    m_rows.clear();
    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *itemName = new ElidedLabel(m_itemName, sections);
    itemName->setObjectName(QStringLiteral("assignChoiceItemName"));
    itemName->setProperty("role", "sectionHeading");
    column->addWidget(itemName);

    m_states = new QStackedWidget(sections);
    m_states->setObjectName(QStringLiteral("choiceTableStates"));
    m_loader = new QWidget(m_states);
    auto *loaderColumn = new QVBoxLayout(m_loader);
    loaderColumn->addWidget(new ProgressSpinner(40, theme::color(theme::kBrandTeal), m_loader), 0, Qt::AlignCenter);
    m_states->addWidget(m_loader);
    m_empty = emptyState(m_states);
    m_states->addWidget(m_empty);

    auto *table = new QFrame(m_states);
    m_table = table;
    table->setObjectName(QStringLiteral("choiceSelectionTable"));
    table->setProperty("role", "panel");
    auto *framed = new QVBoxLayout(table);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    auto *header = new QWidget(table);
    header->setProperty("role", "serviceBand");
    header->setAttribute(Qt::WA_StyledBackground);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(16, 10, 16, 10);
    headerLine->setSpacing(12);
    auto *nameTitle = new QLabel(l10n::tr("managemenu_choice_name"), header);
    nameTitle->setProperty("role", "itemFieldLabel");
    headerLine->addWidget(nameTitle);
    m_count = new QLabel(header);
    m_count->setObjectName(QStringLiteral("choiceSelectedCount"));
    m_count->setProperty("role", "hint");
    headerLine->addWidget(m_count);
    headerLine->addStretch(1);
    if (!phone) {
        auto *rules = new QLabel(l10n::tr("managemenu_selection_rules"), header);
        rules->setProperty("role", "itemFieldLabel");
        rules->setFixedWidth(kRulesWidth);
        headerLine->addWidget(rules);
    }
    framed->addWidget(header);
    auto *rows = new QWidget(table);
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    framed->addWidget(rows);
    framed->addStretch(1);
    m_states->addWidget(table);
    column->addWidget(m_states, 1);
    refresh();
    return sections;
}

QWidget *AssignChoiceScreen::buildActions(bool phone)
{
    managemenu::ActionBarButtons buttons;
    QWidget *bar = managemenu::assignmentActionBar(
        phone,
        {l10n::tr("managemenu_new_choice"), plusIcon(theme::color(theme::kBrandTeal)), QStringLiteral("newChoice"),
         QStringLiteral("assignChoiceCancel"), QStringLiteral("assignChoiceSave")},
        &buttons);
    m_newChoice = buttons.create;
    m_cancel = buttons.cancel;
    m_save = buttons.save;
    m_newChoice->setVisible(m_masters != nullptr);
    connect(m_newChoice, &QPushButton::clicked, this, [this] {
        auto creating = newChoice();
        Q_UNUSED(creating);
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        auto saving = save();
        Q_UNUSED(saving);
    });
    refresh();
    return bar;
}

void AssignChoiceScreen::refresh()
{
    if (m_save)
        m_save->setBusy(m_controller->isSaving());
    if (!m_states)
        return;
    const QList<managechoice::ManageChoiceModel> &groups = m_controller->groups();
    if (m_controller->isLoading())
        m_states->setCurrentWidget(m_loader);
    else if (groups.isEmpty())
        m_states->setCurrentWidget(m_empty);
    else
        m_states->setCurrentWidget(m_table);
    m_count->setText(l10n::tr("managemenu_count_of_total_selected")
                         .replace(QLatin1String("{var1}"), QString::number(m_controller->selectedCount()))
                         .replace(QLatin1String("{var2}"), QString::number(groups.size())));
    syncRows();
}

void AssignChoiceScreen::syncRows()
{
    const QList<managechoice::ManageChoiceModel> &groups = m_controller->groups();
    QSet<int> wanted;
    for (const auto &group : groups)
        wanted.insert(group.choiceId);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        m_rowsColumn->removeWidget(it.value());
        it.value()->deleteLater();
        it = m_rows.erase(it);
    }
    for (int index = 0; index < groups.size(); ++index) {
        const managechoice::ManageChoiceModel &group = groups.at(index);
        ChoiceSelectionRow *row = m_rows.value(group.choiceId);
        if (!row) {
            row = new ChoiceSelectionRow(*m_controller, group, m_narrow, m_rowsColumn->parentWidget());
            m_rows.insert(group.choiceId, row);
            m_rowsColumn->insertWidget(index, row);
        } else {
            if (m_rowsColumn->indexOf(row) != index) {
                m_rowsColumn->removeWidget(row);
                m_rowsColumn->insertWidget(index, row);
            }
            row->refresh(group);
        }
        row->setLast(index == groups.size() - 1);
    }
}

QCoro::Task<> AssignChoiceScreen::save()
{
    if (m_controller->isSaving())
        co_return;
    QPointer<AssignChoiceScreen> self(this);
    auto saving = m_controller->save();
    std::optional<QList<AssignedChoiceModel>> chosen = co_await std::move(saving);
    if (!self || !chosen)
        co_return;
    *m_result = std::move(chosen);
    finish(true);
}

QCoro::Task<> AssignChoiceScreen::newChoice()
{
    if (!m_masters)
        co_return;
    auto *dialog = new managechoice::AddChoiceDialog(*m_masters, window());
    dialog->adjustSize();
    QPointer<QWidget> host(this);
    QPointer<QDialog> alive(dialog);
    QPointer<AssignChoiceScreen> self(this);
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host.data()); });
    const int answer = co_await std::move(waiting);
    if (alive)
        alive->deleteLater();
    if (!self || answer != QDialog::Accepted)
        co_return;
    auto reloading = m_controller->reloadAndSelectNew();
    co_await std::move(reloading);
}

}   // namespace manageitem
