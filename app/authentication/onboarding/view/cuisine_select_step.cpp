/*
 * Lets the owner pick cuisines from a searchable drop-down and shows the chosen ones as removable
 * chips. The provider holds the options, the choice and whether the drop-down is open; the widgets
 * only mirror them. A tap on a row, a chip or the field calls the provider, whose `changed` signal
 * leads to `refresh`, which redraws everything from that state. The search text is the one piece
 * of state kept here, and it affects the rows alone.
 */
#include "authentication/onboarding/view/cuisine_select_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "localization/app_localizations.h"
#include "shared/icons.h"
#include "shared/controls/wrap_layout.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// In pixels. A longer list scrolls inside the panel instead of pushing the Continue button down
// the page.
constexpr int kPanelMaxHeight = 260;

// A row that takes a tap anywhere on it, not only on its box and name.
class CuisineRow : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// Equality is that of `CuisineOption` itself, the same test for new rows and for ones being
// updated.
bool isChosen(const QList<CuisineOption> &chosen, const CuisineOption &option)
{
    return chosen.contains(option);
}

}   // namespace

CuisineSelectStep::CuisineSelectStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("cuisineSelectStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    page.layout->addWidget(
        new OnboardingStepTitle(l10n::tr("signup_select_cuisine"), m_callbacks.onBack, page.content));
    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_cuisine"), page.content));
    m_field = new QPushButton(page.content);
    m_field->setObjectName(QStringLiteral("cuisineField"));
    m_field->setMinimumHeight(44);
    AppStyle::setLook(m_field, "variant", QStringLiteral("signupDropdown"));
    auto *fieldRow = new QHBoxLayout(m_field);
    fieldRow->setContentsMargins(12, 0, 12, 0);
    m_fieldText = new QLabel(m_field);
    m_fieldText->setObjectName(QStringLiteral("cuisineFieldText"));
    m_fieldArrow = new QLabel(m_field);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_fieldArrow);
    // The labels lie over the button and draw its content, so mouse events pass through them and
    // the whole field acts as one button.
    for (QLabel *part : {m_fieldText, m_fieldArrow})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    fieldRow->addWidget(m_fieldText, 1);
    fieldRow->addWidget(m_fieldArrow);
    connect(m_field, &QPushButton::clicked, this, [this] { m_signup.toggleCuisinePicker(); });
    page.layout->addWidget(m_field);

    m_chipBox = new QWidget(page.content);
    m_chipLayout = new WrapLayout(8, 8, m_chipBox);
    page.layout->addWidget(m_chipBox);

    m_panel = new QFrame(page.content);
    m_panel->setObjectName(QStringLiteral("cuisinePanel"));
    AppStyle::setLook(m_panel, "role", QStringLiteral("signupCard"));
    m_panel->setMaximumHeight(kPanelMaxHeight);
    auto *panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(8, 8, 8, 8);
    m_search = stepui::textField(l10n::tr("signup_search_cuisine"), m_panel);
    m_search->setObjectName(QStringLiteral("cuisineSearch"));
    m_search->setMinimumHeight(36);
    m_search->addAction(searchIcon(theme::color(theme::kGrey500)), QLineEdit::LeadingPosition);
    // `textChanged` also fires when code sets the text, so the rows follow the search field
    // however it is changed. Chips do not depend on the search and are left alone.
    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildRows(); });
    panelColumn->addWidget(m_search);
    m_spinner = new ProgressSpinner(28, theme::color(theme::kBrandTeal), m_panel);
    panelColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto *scroll = new QScrollArea(m_panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list = new QWidget(scroll);
    AppStyle::paintWhite(m_list);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(4, 0, 4, 0);
    // This stretch stays the last item and holds a short list at the top; `rebuildRows` relies on
    // it when choosing where to insert.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    panelColumn->addWidget(scroll, 1);
    page.layout->addWidget(m_panel);

    m_continue = stepui::primaryButton(l10n::tr("continue"), page.content);
    m_continue->setObjectName(QStringLiteral("cuisineContinue"));
    connect(m_continue, &QPushButton::clicked, this, [this] {
        // The choice is read from the provider at the moment of the click, under the same rule by
        // which `refresh` enables the button.
        if (!m_signup.selectedCuisines().isEmpty())
            m_callbacks.onNext();
    });
    page.layout->addWidget(m_continue);
    page.layout->addStretch(1);

    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { refresh(); });
    // The signal reports later changes only, so the state the provider already holds is drawn once
    // here.
    refresh();
}

// Runs each time the page is shown. The handler is empty because the options reach the rows
// through the provider's state, not through the task's result.
void CuisineSelectStep::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fetched once held; a fetch that brought nothing runs again.
    QCoro::connect(m_signup.loadCuisineOptions(), this, [] {});
}

// Matches the trimmed search text anywhere in the name, ignoring case, and keeps the provider's
// order: " PIZ " becomes "piz" and finds "Pizza". A blank search returns every option.
QList<CuisineOption> CuisineSelectStep::filteredOptions() const
{
    const QString wanted = m_search->text().trimmed().toLower();
    QList<CuisineOption> shown;
    for (const CuisineOption &option : m_signup.cuisineOptions())
        if (wanted.isEmpty() || option.name.toLower().contains(wanted))
            shown.append(option);
    return shown;
}

// Derives the whole display from the provider, so it can run at any time and in any state. With
// three cuisines chosen, "{count}" in the translated label becomes "3"; with none, the grey prompt
// is shown.
void CuisineSelectStep::refresh()
{
    const QList<CuisineOption> chosen = m_signup.selectedCuisines();
    const bool open = m_signup.isCuisinePickerOpen();
    // clang-format off
    const QString label = chosen.isEmpty() ? l10n::tr("signup_select_cuisine") : l10n::tr("signup_cuisines_selected_count").replace(QLatin1String("{count}"), QString::number(chosen.size()));
    // clang-format on
    m_fieldText->setText(label);
    AppTextStyles::body(14, chosen.isEmpty() ? theme::color(theme::kGrey500) : theme::color(theme::kTextPrimary))
        .applyTo(m_fieldText);
    m_fieldArrow->setText(open ? QStringLiteral("▴") : QStringLiteral("▾"));
    m_panel->setVisible(open);
    m_spinner->setVisible(m_signup.isLoadingCuisines());
    m_continue->setEnabled(!chosen.isEmpty());
    rebuildRows();
    rebuildChips();
}

// The rows are made again only when the options shown change; a tick only
// changes its box, so the list keeps its place.
void CuisineSelectStep::rebuildRows()
{
    // While options load the list counts as empty, so rows from before are removed and the spinner
    // stands alone.
    const QList<CuisineOption> shown = m_signup.isLoadingCuisines() ? QList<CuisineOption>() : filteredOptions();
    const QList<CuisineOption> chosen = m_signup.selectedCuisines();
    // Sizes are compared first, which keeps `m_rows[i]` in range below. Both id and name must
    // match at each position, so a renamed or reordered option also causes a rebuild.
    bool same = shown.size() == m_rows.size();
    for (int i = 0; same && i < shown.size(); ++i)
        same = m_rows[i]->property("cuisineId").toInt() == shown[i].id && m_rows[i]->text() == shown[i].name;
    if (same) {
        // `setChecked` does not emit `clicked`, so bringing the boxes in line with the provider
        // does not toggle the choice again.
        for (int i = 0; i < shown.size(); ++i)
            m_rows[i]->setChecked(isChosen(chosen, shown[i]));
        return;
    }
    // Deletion waits for the event loop because a rebuild can be set off from a row's own click,
    // and the sender must outlive its signal.
    for (QCheckBox *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    for (const CuisineOption &option : shown) {
        auto *row = new CuisineRow(option.name, m_list);
        // Kept on the row so that the comparison above can recognise it next time.
        row->setProperty("cuisineId", option.id);
        row->setChecked(isChosen(chosen, option));
        row->setMinimumHeight(32);
        connect(row, &QCheckBox::clicked, this, [this, option] { m_signup.toggleCuisine(option); });
        // Inserts just before the closing stretch. With three rows and the stretch the count is 4,
        // so the new row goes in at index 3, after the others.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        m_rows.append(row);
    }
}

void CuisineSelectStep::rebuildChips()
{
    // Chips are made anew on every refresh. Their removal is deferred because the click on a
    // chip's own remove button may be what led here.
    for (QWidget *chip : std::as_const(m_chips))
        chip->deleteLater();
    m_chips.clear();
    const QList<CuisineOption> chosen = m_signup.selectedCuisines();
    for (const CuisineOption &option : chosen) {
        auto *chip = new QFrame(m_chipBox);
        chip->setObjectName(QStringLiteral("cuisineChip"));
        AppStyle::setLook(chip, "role", QStringLiteral("signupChip"));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(10, 2, 4, 2);
        row->addWidget(new QLabel(option.name, chip));
        auto *remove = new QToolButton(chip);
        remove->setObjectName(QStringLiteral("chipRemove"));
        remove->setText(QStringLiteral("✕"));
        AppTextStyles::semiBold(12, theme::color(theme::kFailureRed)).applyTo(remove);
        remove->setAutoRaise(true);
        // The option is captured by value, since the loop variable and the list it refers to are
        // gone by the time the button is pressed.
        connect(remove, &QToolButton::clicked, this, [this, option] { m_signup.removeCuisine(option); });
        row->addWidget(remove);
        m_chipLayout->addWidget(chip);
        m_chips.append(chip);
    }
    // With nothing chosen the box is hidden, so the column leaves no gap for it.
    m_chipBox->setVisible(!chosen.isEmpty());
}

}   // namespace onboarding
