/*
 * Builds the careers side of the bio link admin: a page of job cards, the form behind its add and
 * edit buttons, and a searchable position picker opened from that form. The career provider is the
 * shared state: its changed signal makes the page redraw and the form re-read its radio buttons
 * and check boxes. Typed text stays in the form's fields until submit joins it with the choices
 * held by the provider and sends the posting. A successful save then runs the closing callback
 * that the page gave the form, which pops the narrow screen or accepts the wide dialog.
 */
#include "admin_module/bio_link/view/widget/career/biolink_career_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/career_provider.h"
#include "core/prefs/app_pref.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/wrap_layout.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace biolink {

namespace {

// Flag 0 stands for both groups and 1 for freshers. Any other number falls through to the
// experienced label, so an unexpected flag still yields text.
QString experienceLabel(int flag)
{
    return flag == 0   ? l10n::tr("bio_link_fresher_and_experienced")
           : flag == 1 ? l10n::tr("bio_link_fresher_only")
                       : l10n::tr("bio_link_experience_only");
}

// The provider keeps its choices as English values; these are what the owner reads.
QString choiceText(const QString &choice)
{
    if (choice == QLatin1String("Both"))
        return l10n::tr("bio_link_experience_both");
    if (choice == QLatin1String("Fresher Only"))
        return l10n::tr("bio_link_fresher_only");
    if (choice == QLatin1String("Experienced Only"))
        return l10n::tr("bio_link_experienced_only");
    if (choice == CareerProvider::resumeRequired())
        return l10n::tr("bio_link_resume_required");
    if (choice == CareerProvider::coverLetterRequired())
        return l10n::tr("bio_link_cover_letter_required");
    if (choice == CareerProvider::uploadCoverLetter())
        return l10n::tr("bio_link_upload_cover_letter_file");
    if (choice == CareerProvider::writeCoverLetter())
        return l10n::tr("bio_link_write_cover_letter");
    // A value without a translation is shown as it is, so a choice newly added to the provider
    // appears in its raw form until a branch is added here.
    return choice;
}

// The raw choice travels with the button as a property. The form compares that property with the
// provider's value, so selection works the same whatever language the visible label is in.
QRadioButton *choiceRadio(const QString &choice, QWidget *parent)
{
    auto *radio = new QRadioButton(choiceText(choice), parent);
    radio->setProperty("choice", choice);
    return radio;
}

// Returns the frame for the caller to place and hands back the column inside it through the last
// argument, which must not be null. The caption is already the first entry of that column.
QFrame *sectionCard(const QString &title, QWidget *parent, QVBoxLayout **column)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("bioLinkFormCard"));
    // The rule is tied to the object name, so the border and background stay on the card and are
    // not inherited by the labels and fields placed in it.
    card->setStyleSheet(
        QStringLiteral("#bioLinkFormCard{background:white;border:1px solid #EEEEEE;border-radius:10px;}"));
    *column = new QVBoxLayout(card);
    auto *caption = new QLabel(title, card);
    caption->setStyleSheet(QStringLiteral("font-weight:700;color:#424242;"));
    (*column)->addWidget(caption);
    return card;
}

}   // namespace

// ----- the position dialog -----

CommonSelectionDialog::CommonSelectionDialog(const QString &title, QList<SelectionItem> items, QList<int> selectedIds,
                                             std::function<void(SelectionItem)> onDelete, Add onAdd, QWidget *parent)
    : BioLinkDialog(title, 500, parent), m_tempSelected(std::move(selectedIds)), m_allItems(std::move(items)),
      m_filtered(m_allItems), m_onDelete(std::move(onDelete)), m_onAdd(std::move(onAdd))
{
    // The initialisers run in the order the header declares the members, so m_allItems is filled
    // before m_filtered copies it. Swapping those two declarations would leave the first view of
    // the list empty.
    setObjectName(QStringLiteral("CommonSelectionDialog"));
    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("bioLinkPositionSearch"));
    m_search->setPlaceholderText(l10n::tr("bio_link_search"));
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    m_add = new QPushButton(l10n::tr("bio_link_add"), this);
    m_add->setObjectName(QStringLiteral("bioLinkPositionAdd"));
    m_add->setStyleSheet(
        QStringLiteral("QPushButton{background:#0AA89E;color:white;border-radius:6px;padding:6px 14px;}"
                       "QPushButton:disabled{background:#80CBC4;}"));
    searchRow->addWidget(m_add);
    body()->addLayout(searchRow);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("bioLinkPositionRows"));
    // The list takes at most two fifths of the parent window's height: a window 900 high allows
    // 360. Without a parent there is nothing to measure and 300 is used.
    m_rows->setMaximumHeight(parent ? int(parent->window()->height() * 0.4) : 300);
    body()->addWidget(m_rows);
    connect(m_search, &QLineEdit::textChanged, this, [this] { onSearch(); });
    // The button and the Enter key share this starter. A QCoro task begins running when called and
    // goes on after its task object is dropped, so nothing here has to wait for it.
    const auto adding = [this] {
        auto running = handleAdd();
        Q_UNUSED(running);
    };
    connect(m_add, &QPushButton::clicked, this, adding);
    connect(m_search, &QLineEdit::returnPressed, this, adding);
    fill();
}

void CommonSelectionDialog::onSearch()
{
    // Matching ignores case and looks for the query anywhere in the label, so "eng" finds "Sales
    // Engineer". The filtered list is recomputed from all items each time, which lets rows come
    // back when the query gets shorter.
    const QString query = m_search->text().toLower();
    m_filtered.clear();
    for (const SelectionItem &item : std::as_const(m_allItems))
        if (query.isEmpty() || item.label.toLower().contains(query))
            m_filtered.append(item);
    fill();
}

// Rebuilds the rows from m_filtered alone. Whoever changes the items or the ticked ids has to
// bring m_filtered up to date first and then call this, as onSearch and the delete handler do.
void CommonSelectionDialog::fill()
{
    m_rows->clear();
    if (m_filtered.isEmpty()) {
        m_rows->addItem(l10n::tr("bio_link_no_results_found"));
        // Without flags the placeholder can be neither selected nor activated, so it is not
        // mistaken for a position.
        m_rows->item(0)->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const SelectionItem &item : std::as_const(m_filtered)) {
        auto *entry = new QListWidgetItem(m_rows);
        auto *row = new QWidget(m_rows);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 2, 8, 2);
        auto *pick =
            new QPushButton(item.label + (m_tempSelected.contains(item.id) ? QStringLiteral("  ✓") : QString()), row);
        pick->setFlat(true);
        pick->setObjectName(QStringLiteral("bioLinkPositionRow"));
        pick->setStyleSheet(QStringLiteral("text-align:left;border:none;"));
        // Copied because item refers into m_filtered, which the next search replaces, while the
        // click may come much later.
        const int id = item.id;
        connect(pick, &QPushButton::clicked, this, [this, id] {
            // The id must be stored before accept, because accept emits finished and the form's
            // handler reads chosen() at that moment. A dialog that is dismissed leaves it empty.
            m_chosen = id;
            accept();
        });
        line->addWidget(pick, 1);
        if (item.deletable) {
            // The handler keeps its own copy of the row. It still needs the id and label after the
            // entry has been taken out of the lists below.
            const SelectionItem copy = item;
            auto *bin = new QPushButton(row);
            bin->setIcon(QIcon(svgPixmap(QStringLiteral("assets/bio_link/delete.svg"), QSize(16, 16), kDeleteRed)));
            bin->setObjectName(QStringLiteral("bioLinkPositionDelete"));
            bin->setFlat(true);
            bin->setStyleSheet(QStringLiteral("color:#E53935;border:none;"));
            connect(bin, &QPushButton::clicked, this, [this, copy] {
                const auto answer = QMessageBox::question(this, l10n::tr("bio_link_confirm_delete"),
                                                          l10n::tr("bio_link_are_you_sure_you_want_to_delete4")
                                                              + copy.label + QStringLiteral("'?"),
                                                          QMessageBox::Cancel | QMessageBox::Yes, QMessageBox::Cancel);
                // Cancel is the default button, and closing the question in another way also ends
                // here with nothing deleted.
                if (answer != QMessageBox::Yes)
                    return;
                if (m_onDelete)
                    m_onDelete(copy);
                // The id has to leave all three lists. Left in m_allItems it would return with the
                // next search, and left in m_filtered the fill below would draw it again.
                const auto same = [&copy](const SelectionItem &other) { return other.id == copy.id; };
                m_allItems.removeIf(same);
                m_filtered.removeIf(same);
                m_tempSelected.removeAll(copy.id);
                fill();
            });
            line->addWidget(bin);
        }
        // A list item does not take its height from the widget laid over it, so the size is passed
        // on by hand. Without it the buttons could be cut off.
        entry->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(entry, row);
    }
}

QCoro::Task<> CommonSelectionDialog::handleAdd()
{
    // One request per name: Enter while it runs is not a second add.
    if (m_isAdding)
        co_return;
    // Surrounding spaces are dropped before the name is sent, and a name made only of spaces
    // counts as empty and sends nothing.
    const QString name = m_search->text().trimmed();
    if (name.isEmpty())
        co_return;
    // Set before the first wait, since the event loop runs during that wait and can deliver
    // another click or Enter.
    m_isAdding = true;
    m_add->setEnabled(false);
    m_add->setText(QStringLiteral("…"));
    // The dialog may be closed and destroyed while the request runs. After the wait this pointer
    // is checked before a member is touched.
    const QPointer<CommonSelectionDialog> alive(this);
    // Stays empty when there is no add callback or the callback reports failure. In both cases the
    // typed name is kept, so it can be tried again.
    std::optional<SelectionItem> added;
    if (m_onAdd) {
        auto adding = m_onAdd(name);
        added = co_await std::move(adding);
    }
    if (!alive)
        co_return;
    if (added) {
        // Clearing the text already triggers a search, but at that point the new item is not in
        // the list yet. The explicit onSearch after the append is what makes it appear.
        m_search->clear();
        m_allItems.append(*added);
        onSearch();
    }
    // Reached after success and after failure, so the button becomes usable again in both cases.
    m_isAdding = false;
    m_add->setEnabled(true);
    m_add->setText(l10n::tr("bio_link_add"));
}

// ----- the posting form -----

BiolinkAddCareerDialog::BiolinkAddCareerDialog(CareerProvider &provider, std::optional<CareerJobModel> job,
                                               QWidget *parent)
    : QWidget(parent), m_provider(provider), m_job(std::move(job))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroller);
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(12);
    // Decides once, while the form is built, whether paired fields stand side by side. The
    // parent's window must therefore have its final width before the form is created: 600 gives
    // rows, 599 gives a stack, and so does a missing parent.
    const bool wide = parent && parent->window()->width() >= 600;

    QVBoxLayout *basic = nullptr;
    column->addWidget(sectionCard(l10n::tr("bio_link_basic_job_detail"), inner, &basic));
    // The cast gives both branches the common base type. The two layout classes are unrelated
    // pointers to the conditional operator otherwise, and it would not compile.
    auto *basicRow = wide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    // The append order is a contract: the prefill below, pickPosition and submit all address the
    // fields by fixed index. A field inserted in the middle shifts the later ones and would send,
    // say, the skills as the description.
    m_fields.append(
        new BioLinkCustomTextfield(l10n::tr("bio_link_position"), 1, inner, l10n::tr("bio_link_select_position")));
    // The position cannot be typed. Its text comes from the picker or from the edited job, which
    // keeps it in line with the category id held by the provider.
    m_fields[0]->setReadOnly(true, [this] { pickPosition(); });
    m_fields[0]->line()->setObjectName(QStringLiteral("bioLinkPositionField"));
    m_fields.append(new BioLinkCustomTextfield(l10n::tr("bio_link_no_of_opening"), 1, inner, QString(), true));
    basicRow->addWidget(m_fields[0], 1);
    basicRow->addWidget(m_fields[1], 1);
    basic->addLayout(basicRow);

    QVBoxLayout *candidate = nullptr;
    column->addWidget(sectionCard(l10n::tr("bio_link_candidate_requirement"), inner, &candidate));
    candidate->addWidget(heading(l10n::tr("bio_link_total_experience_of_candidate"), inner, 13));
    // Radio buttons with the same parent exclude one another, so this group gets a row widget of
    // its own. If it shared a parent with the cover letter buttons, choosing one of those would
    // clear the experience.
    auto *experienceRow = new QWidget(inner);
    auto *experience = new WrapLayout(8, 8, experienceRow);
    QList<QRadioButton *> experienceButtons;
    for (const QString &choice : CareerProvider::experienceChoices()) {
        auto *radio = choiceRadio(choice, experienceRow);
        // Connected to clicked, which setChecked does not emit. The updates made by follow
        // therefore do not come back to the provider as new choices.
        connect(radio, &QRadioButton::clicked, this, [this, choice] { m_provider.setExperience(choice); });
        experience->addWidget(radio);
        experienceButtons.append(radio);
    }
    candidate->addWidget(experienceRow);
    candidate->addWidget(heading(l10n::tr("bio_link_monthly_in_hand_salary"), inner, 13));
    auto *salary = new QHBoxLayout;
    m_fields.append(new BioLinkCustomTextfield(QString(), 1, inner, l10n::tr("bio_link_eg_10000"), true));
    auto *to = new QLabel(l10n::tr("bio_link_to"), inner);
    to->setFixedHeight(40);
    to->setStyleSheet(QStringLiteral("background:#E0F2F1;color:#0AA89E;padding:0 10px;border-radius:4px;"));
    m_fields.append(new BioLinkCustomTextfield(QString(), 1, inner, l10n::tr("bio_link_eg_15000"), true));
    salary->addWidget(m_fields[2], 1);
    salary->addWidget(to);
    salary->addWidget(m_fields[3], 1);
    // A layout has no maximum width, so the salary row is wrapped in a widget that can be limited
    // to 400.
    auto *salaryBox = new QWidget(inner);
    salaryBox->setLayout(salary);
    salaryBox->setMaximumWidth(400);
    candidate->addWidget(salaryBox);
    m_fields.append(new BioLinkCustomTextfield(l10n::tr("bio_link_skills"), 1, inner));
    m_fields.append(new BioLinkCustomTextfield(l10n::tr("bio_link_job_description"), 3, inner));
    candidate->addWidget(m_fields[4]);
    candidate->addWidget(m_fields[5]);

    QVBoxLayout *documents = nullptr;
    column->addWidget(sectionCard(l10n::tr("bio_link_document_requirement"), inner, &documents));
    auto *documentRow = wide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    QList<QCheckBox *> documentChecks;
    // Each pair holds the provider's value and the hint shown below it. Resume must stay first and
    // cover letter second, because follow reads the check boxes by position.
    const QList<std::pair<QString, QString>> documentChoices = {
        {CareerProvider::resumeRequired(), l10n::tr("bio_link_candidates_must_upload_resume")},
        {CareerProvider::coverLetterRequired(), l10n::tr("bio_link_candidates_must_upload_cover_letter")}};
    for (const auto &choice : documentChoices) {
        const QString text = choice.first;
        auto *check = new QCheckBox(choiceText(text) + QStringLiteral("\n") + choice.second, inner);
        // The provider receives the name of the document and not the new state of the box. Which
        // boxes end up ticked is read back from selectedDocuments in follow.
        connect(check, &QCheckBox::clicked, this, [this, text] { m_provider.setDocuments(text); });
        documentRow->addWidget(check, 1);
        documentChecks.append(check);
    }
    documents->addLayout(documentRow);
    auto *letterRow = new QWidget(inner);
    auto *letter = new WrapLayout(8, 8, letterRow);
    QList<QRadioButton *> letterButtons;
    for (const QString &choice : {CareerProvider::uploadCoverLetter(), CareerProvider::writeCoverLetter()}) {
        auto *radio = choiceRadio(choice, letterRow);
        connect(radio, &QRadioButton::clicked, this, [this, choice] { m_provider.setCvOption(choice); });
        letter->addWidget(radio);
        letterButtons.append(radio);
    }
    documents->addWidget(letterRow);

    auto *submitButton = filledButton(
        m_job ? l10n::tr("bio_link_update_job") : l10n::tr("bio_link_post_new_job"), kBrandTeal,
        [this] {
            auto submitting = submit();
            Q_UNUSED(submitting);
        },
        inner);
    submitButton->setObjectName(QStringLiteral("bioLinkSubmitJob"));
    submitButton->setMaximumWidth(400);
    column->addWidget(submitButton);
    column->addStretch(1);
    scroller->setWidget(inner);
    outer->addWidget(scroller);

    // Copies the provider's choices into the controls. The button lists are captured by value
    // because they are locals of the constructor, while this function stays connected for the life
    // of the form.
    const auto follow = [this, experienceButtons, documentChecks, letterButtons, letterRow, submitButton] {
        for (QRadioButton *radio : experienceButtons)
            radio->setChecked(radio->property("choice").toString() == m_provider.selectedExperience());
        documentChecks[0]->setChecked(m_provider.selectedDocuments().contains(CareerProvider::resumeRequired()));
        const bool letterAsked = m_provider.selectedDocuments().contains(CareerProvider::coverLetterRequired());
        documentChecks[1]->setChecked(letterAsked);
        // The upload or write question makes sense only when a cover letter is asked for, so its
        // row is hidden otherwise.
        letterRow->setVisible(letterAsked);
        for (QRadioButton *radio : letterButtons)
            radio->setChecked(radio->property("choice").toString() == m_provider.cvOption());
        submitButton->setBusy(m_provider.isSaving());
    };
    connect(&m_provider, &CareerProvider::changed, this, follow);
    if (m_job) {
        m_fields[0]->setText(m_job->positionName);
        m_fields[1]->setText(QString::number(m_job->noOfPosition));
        m_fields[2]->setText(m_job->startSalary);
        m_fields[3]->setText(m_job->endSalary);
        m_fields[4]->setText(m_job->skills);
        m_fields[5]->setText(m_job->description);
        // The provider outlives a single form, so its choices are loaded from the job being
        // edited; otherwise those of an earlier form would show here and be saved with this
        // posting.
        m_provider.initForEdit(*m_job);
    } else {
        // A new posting starts from the provider's defaults for the same reason.
        m_provider.resetForm();
    }
    // Sets the first state of the controls without depending on whether the provider emitted
    // changed during the lines above.
    follow();
}

// Checks in the order of the form and returns the first message found, so the owner is told about
// one problem at a time. It is static and works on plain values, so it needs no form to be called.
// An empty result means the posting may be sent.
std::optional<QString> BiolinkAddCareerDialog::validate(std::optional<int> positionId, const QString &position,
                                                        const QString &openings, const QString &minSalary,
                                                        const QString &maxSalary, const QString &skills,
                                                        const QString &description)
{
    // Both parts are required: the id is what is sent, and the text is what the owner sees as
    // chosen.
    if (!positionId || position.trimmed().isEmpty())
        return l10n::tr("bio_link_please_select_a_position");
    if (openings.trimmed().isEmpty())
        return l10n::tr("bio_link_please_enter_number_of_openings");
    bool whole = false;
    // toInt accepts whole numbers only. " 3 " is trimmed and passes as 3, "2.5" and "two" fail to
    // convert, and "0" converts but is below 1.
    const int count = openings.trimmed().toInt(&whole);
    if (!whole || count < 1)
        return l10n::tr("bio_link_please_enter_a_valid_number_of_openings");
    if (minSalary.trimmed().isEmpty())
        return l10n::tr("bio_link_please_enter_minimum_salary");
    if (maxSalary.trimmed().isEmpty())
        return l10n::tr("bio_link_please_enter_maximum_salary");
    bool minRead = false;
    bool maxRead = false;
    const double low = minSalary.trimmed().toDouble(&minRead);
    const double high = maxSalary.trimmed().toDouble(&maxRead);
    if (minRead && maxRead && low > high)
        return l10n::tr("bio_link_minimum_salary_cannot_be_greater_than_maximum");
    if (skills.trimmed().isEmpty())
        return l10n::tr("bio_link_please_enter_skills");
    if (description.trimmed().isEmpty())
        return l10n::tr("bio_link_please_enter_job_description");
    return std::nullopt;
}

void BiolinkAddCareerDialog::pickPosition()
{
    QList<SelectionItem> items;
    // Positions with defaultPosition 0 are the ones that get a delete button in the picker.
    for (const JobCategoryModel &category : m_provider.jobCategories())
        items.append({category.id, category.positionName, category.defaultPosition == 0});
    QList<int> selected;
    if (const auto chosen = m_provider.chosenPositionId())
        selected.append(*chosen);
    // The callbacks hold the provider and not the form, because the picker belongs to the window
    // and may still be open when the form is gone.
    CareerProvider *provider = &m_provider;
    auto *dialog = new CommonSelectionDialog(
        l10n::tr("bio_link_position"), items, selected,
        [provider](SelectionItem row) {
            // The values are passed as parameters, which a coroutine copies into its own frame.
            // Captures would live in this local lambda, which is gone before the request ends.
            auto deleting = [](CareerProvider *career, int id) -> QCoro::Task<> {
                auto removing = career->deleteJobCategory(id);
                if (co_await std::move(removing))
                    CustomToast::showCustomToast(l10n::tr("bio_link_position_deleted_successfully"));
                else
                    CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_delete_position"));
            };
            auto running = deleting(provider, row.id);
            Q_UNUSED(running);
        },
        [provider](QString name) -> QCoro::Task<std::optional<SelectionItem>> {
            auto adding = provider->addJobCategory(name);
            if (!co_await std::move(adding)) {
                CustomToast::showFailedCustomToast(l10n::tr("bio_link_failed_to_add_position"));
                co_return std::nullopt;
            }
            CustomToast::showCustomToast(l10n::tr("bio_link_position_added_successfully"));
            // addJobCategory reports only success, so the new id is found by searching the
            // provider's list for the name, ignoring case. This relies on the list already holding
            // the new entry when the call completes.
            const QList<JobCategoryModel> categories = provider->jobCategories();
            for (const JobCategoryModel &category : categories)
                if (category.positionName.toLower() == name.toLower())
                    co_return SelectionItem{category.id, category.positionName, category.defaultPosition == 0};
            // Reached when no category has that name. With an empty list there is nothing to
            // offer; otherwise the last category is used.
            if (categories.isEmpty())
                co_return std::nullopt;
            co_return SelectionItem{categories.last().id, categories.last().positionName,
                                    categories.last().defaultPosition == 0};
        },
        window());
    const QPointer<BiolinkAddCareerDialog> alive(this);
    // finished fires for accept and reject alike, and the empty chosen() tells a dismissed picker
    // apart. With the form as context, the connection ends when the form is destroyed.
    connect(dialog, &QDialog::finished, this, [this, alive, dialog] {
        const std::optional<int> chosen = dialog->chosen();
        if (!alive || !chosen)
            return;
        // The list is read again because positions may have been added or deleted while the picker
        // was open. An id no longer present leaves the form as it was.
        for (const JobCategoryModel &category : m_provider.jobCategories())
            if (category.id == *chosen) {
                // The text and the id are changed together, since validate wants both and submit
                // sends both.
                m_fields[0]->setText(category.positionName);
                m_provider.setSelectedCategoryId(category.id);
                return;
            }
    });
    openDialog(dialog);
}

// Validates, builds the posting, sends it and reports the outcome. Nothing is sent while a check
// fails.
QCoro::Task<> BiolinkAddCareerDialog::submit()
{
    const std::optional<int> positionId = m_provider.chosenPositionId();
    if (const auto problem = validate(positionId, m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(),
                                      m_fields[3]->text(), m_fields[4]->text(), m_fields[5]->text())) {
        CustomToast::showFailedCustomToast(*problem);
        co_return;
    }
    CareerJobModel posting;
    // A new posting has no id yet and carries 0.
    posting.id = m_job ? m_job->id : 0;
    // The id can be read directly because validate has already refused an empty one. The
    // conversion of the openings below rests on the same check.
    posting.categoryId = *positionId;
    posting.positionName = m_fields[0]->text().trimmed();
    posting.noOfPosition = m_fields[1]->text().trimmed().toInt();
    posting.startSalary = m_fields[2]->text().trimmed();
    posting.endSalary = m_fields[3]->text().trimmed();
    posting.skills = m_fields[4]->text().trimmed();
    posting.description = m_fields[5]->text().trimmed();
    // Experience, documents and the cover letter option are kept in the provider and not in
    // m_fields, so they are added here before the posting is turned into JSON.
    posting = m_provider.withFormChoices(posting);
    const QPointer<BiolinkAddCareerDialog> alive(this);
    const bool editing = m_job.has_value();
    // Both calls share one variable, so the wait and the checks after it are written once for
    // adding and editing.
    auto saving = editing ? m_provider.updateJobRequirement(posting.toUpdateJson())
                          : m_provider.addJobRequirement(posting.toAddJson());
    const bool saved = co_await std::move(saving);
    if (!alive)
        co_return;
    // After a failure the form stays open with its text, ready for another attempt.
    if (!saved) {
        CustomToast::showFailedCustomToast(editing ? l10n::tr("bio_link_failed_to_update_job")
                                                   : l10n::tr("bio_link_failed_to_post_job"));
        co_return;
    }
    CustomToast::showCustomToast(editing ? l10n::tr("bio_link_job_updated_successfully")
                                         : l10n::tr("bio_link_job_posted_successfully"));
    // Must stay last: the callback closes the screen or dialog that holds this form, so no member
    // should be used after it.
    if (m_closed)
        m_closed();
}

// ----- the careers page -----

BiolinkCareerWidget::BiolinkCareerWidget(CareerProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_career"), parent), m_provider(provider)
{
    connect(&m_provider, &CareerProvider::changed, this, [this] { refresh(); });
    // Draws whatever the provider already holds, before anything has been loaded.
    refresh();
}

// Both requests are started before either is awaited, so they overlap and the wait is about as
// long as the slower one. Their results reach the page through the provider, so the coroutine
// needs no pointer to the page.
void BiolinkCareerWidget::load()
{
    auto loading = [](CareerProvider *career) -> QCoro::Task<> {
        auto jobs = career->getJobRequirement();
        auto positions = career->getJobCategories();
        co_await std::move(jobs);
        co_await std::move(positions);
    };
    auto running = loading(&m_provider);
    Q_UNUSED(running);
}

// An empty job opens the form for a new posting, a filled one for editing. The closing callback
// differs because the narrow form is a pushed screen and the wide one sits in a dialog.
void BiolinkCareerWidget::openForm(std::optional<CareerJobModel> job)
{
    if (isNarrow()) {
        const auto [screen, column] =
            appBarScreen(job ? l10n::tr("bio_link_edit_career") : l10n::tr("bio_link_add_career"),
                         QStringLiteral("AddCareerScreen"));
        // Sized before the form is built, because the form's constructor measures its parent's
        // window to choose between rows and stacks.
        screen->resize(window()->size());
        auto *form = new BiolinkAddCareerDialog(m_provider, job, screen);
        form->onClosed([] { navigatorKey().pop(); });
        column->addWidget(form, 1);
        navigatorKey().push(screen);
        return;
    }
    auto *dialog = new BioLinkDialog(job ? l10n::tr("bio_link_edit_job") : l10n::tr("bio_link_add_job"), 800, window());
    dialog->setObjectName(QStringLiteral("BiolinkAddCareerDialog"));
    // Leaves a margin of 40 around small windows: 1000 by 700 gives 800 by 600, and 1000 by 500
    // gives 800 by 460. As above, this comes before the form is created.
    dialog->resize(std::min(800, window()->width() - 40), std::min(600, window()->height() - 40));
    auto *form = new BiolinkAddCareerDialog(m_provider, job, dialog);
    form->onClosed([dialog] { dialog->accept(); });
    dialog->body()->addWidget(form);
    openDialog(dialog);
}

// Throws the content away and builds it anew on every change of the provider, so no pointer to a
// card or button may be kept between calls.
void BiolinkCareerWidget::refresh()
{
    // Set before the early return for an empty list, so the loader is also updated when there are
    // no cards.
    showLoader(m_provider.isLoading());
    clearContent();
    auto *header = new QHBoxLayout;
    header->addWidget(heading(l10n::tr("bio_link_careers"), this), 1);
    auto *add = filledButton(
        l10n::tr("bio_link_add_job"), kBrandTeal, [this] { openForm(std::nullopt); }, this, QStringLiteral("+"));
    add->setObjectName(QStringLiteral("bioLinkAddJob"));
    header->addWidget(add);
    content()->addLayout(header);
    content()->addWidget(divider(this));
    if (m_provider.jobList().isEmpty()) {
        addEmptyState(content(), QString(), 0, l10n::tr("bio_link_no_job_added"), this);
        return;
    }
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    // Read once for all cards. Without a stored currency the amounts appear with no sign before
    // them.
    const QString currency = AppPref::getShopCurrency().value_or(QString());
    for (const CareerJobModel &job : m_provider.jobList()) {
        QFrame *card = outlinedCard(QStringLiteral("bioLinkJobCard"), inner);
        auto *cardColumn = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        auto *icon = new QLabel(card);
        icon->setPixmap(svgPixmap(QStringLiteral("assets/bio_link/job_position_icon.svg"), QSize(40, 40)));
        top->addWidget(icon);
        auto *names = new QVBoxLayout;
        auto *name = new QLabel(job.positionName, card);
        name->setStyleSheet(QStringLiteral("font-weight:700;font-size:15px;"));
        names->addWidget(name);
        auto *experience = new QLabel(experienceLabel(job.experienceFlag), card);
        experience->setStyleSheet(QStringLiteral("color:grey;"));
        names->addWidget(experience);
        top->addLayout(names, 1);
        auto *openings = new QLabel(l10n::tr("bio_link_1_openings").arg(job.noOfPosition), card);
        openings->setStyleSheet(
            QStringLiteral("background:#E8F5E9;color:#2E7D32;border-radius:10px;padding:4px 10px;"));
        top->addWidget(openings);
        // The card's handlers run long after this loop, so they keep a copy of the id, and the
        // edit handlers a copy of the job, instead of a reference into the provider's list.
        const int id = job.id;
        const auto remove = [this, id] {
            confirmDelete(window(), l10n::tr("bio_link_delete_job_requirement"),
                          l10n::tr("bio_link_are_you_sure_you_want_to_delete5"), m_provider,
                          &CareerProvider::isDeleting, [this, id] { return m_provider.deleteJobRequirement(id); });
        };
        // With enough width the two actions are icons in the top row. A narrow card gets them as
        // full buttons at its bottom, using the same remove function.
        if (!isNarrow()) {
            top->addWidget(editButton([this, job] { openForm(job); }, card));
            top->addWidget(deleteButton(remove, card));
        }
        cardColumn->addLayout(top);
        // The label shows rich text, so each value is escaped; a "<" in a salary would otherwise
        // be read as a tag. Passing all values in one arg call also keeps a "%2" inside a value
        // from being filled in as a placeholder.
        const QString payText =
            QStringLiteral("<span style='color:#0AA89E;font-size:18px;font-weight:700;'>%1 %2 - %3</span>"
                           " <span style='font-size:11px;'>%4</span>")
                .arg(currency.toHtmlEscaped(), job.startSalary.toHtmlEscaped(), job.endSalary.toHtmlEscaped(),
                     l10n::tr("bio_link_per_month").toHtmlEscaped());
        auto *pay = new QLabel(payText, card);
        pay->setStyleSheet(QStringLiteral("background:#E0F2F1;border-radius:6px;padding:8px;"));
        cardColumn->addWidget(pay);
        const QString detailText =
            QStringLiteral("<b>%1</b><br>%2<hr><b>%3</b><br><span style='color:grey'>%4</span>")
                .arg(l10n::tr("bio_link_skills").toHtmlEscaped(), job.skills.toHtmlEscaped(),
                     l10n::tr("bio_link_job_description_caption").toHtmlEscaped(), job.description.toHtmlEscaped());
        auto *details = new QLabel(detailText, card);
        details->setWordWrap(true);
        details->setStyleSheet(QStringLiteral("border:1px solid #EEEEEE;border-radius:6px;padding:8px;"));
        cardColumn->addWidget(details);
        if (isNarrow()) {
            auto *buttons = new QHBoxLayout;
            buttons->addWidget(outlineButton(
                                   l10n::tr("bio_link_edit"), [this, job] { openForm(job); }, card),
                               1);
            buttons->addWidget(filledButton(l10n::tr("bio_link_delete"), kDeleteRed, remove, card), 1);
            cardColumn->addLayout(buttons);
        }
        column->addWidget(card);
    }
    // The stretch takes the spare height, so a few cards stay at the top and are not spread over
    // the page.
    column->addStretch(1);
    auto *scroller = scrollingArea(inner, this);
    content()->addWidget(scroller, 1);
}

}   // namespace biolink
