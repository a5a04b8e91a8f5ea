/*
 * Shows the questions and answers as a page that redraws itself from the provider, and holds the
 * form that adds or edits one. The provider is the shared state: it keeps the lists, the chosen
 * filter, the busy flags and the categories ticked in the form, and its changed signal makes page
 * and form redraw. Saving stores one entry per ticked category, reloads the questions and then
 * runs the callback set through onSaved. A redraw can replace the very widget whose click caused
 * it, so some handlers wait for the next event loop turn.
 */
#include "admin_module/bio_link/view/widget/faq/biolink_faq_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/faq_provider.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace biolink {

AddFaqDialog::AddFaqDialog(FaqProvider &provider, std::optional<FaqModel> faq, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_faq(std::move(faq))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(l10n::tr("bio_link_select_category"), this, 13));
    m_chooser = new QFrame(this);
    m_chooser->setObjectName(QStringLiteral("bioLinkFaqChooser"));
    m_chooser->setStyleSheet(QStringLiteral("#bioLinkFaqChooser{border:1px solid #E0E0E0;border-radius:6px;}"));
    new QVBoxLayout(m_chooser);
    column->addWidget(m_chooser);
    m_question = new BioLinkCustomTextfield(l10n::tr("bio_link_question"), 1, this);
    m_answer = new BioLinkCustomTextfield(l10n::tr("bio_link_answer"), 4, this);
    column->addWidget(m_question);
    column->addWidget(m_answer);
    auto *saveButton = filledButton(
        m_faq ? l10n::tr("bio_link_update") : l10n::tr("bio_link_add"), kBrandTeal,
        [this] {
            auto saving = save();
            Q_UNUSED(saving);
        },
        this);
    saveButton->setObjectName(QStringLiteral("bioLinkSaveFaq"));
    column->addWidget(saveButton);
    // The ticks live in the provider and outlast this form, so ticks left by an earlier form have
    // to go before the edited entry's own category is set.
    m_provider.clearSelectedFaqCategoryIds();
    if (m_faq) {
        m_provider.setSelectedFaqCategoryIds(m_faq->faqCategoryId);
        m_question->setText(m_faq->label);
        m_answer->setText(m_faq->description);
    }
    // Connected after the selection is set up, so the first drawing needs the direct call below.
    // The busy state changes at once, while the chooser is rebuilt on the next event loop turn,
    // letting a checkbox click that led here finish first. With this as context, a pending rebuild
    // is dropped if the form is destroyed.
    connect(&m_provider, &FaqProvider::changed, this, [this, saveButton] {
        saveButton->setBusy(m_provider.isSaving());
        QTimer::singleShot(0, this, [this] { refreshChooser(); });
    });
    refreshChooser();
}

// Holds an edited entry to one category. With 3 ticked, a click on 5 is refused, while a click on
// 3 goes through to the provider; once nothing is ticked, 5 is accepted. A new entry has no such
// limit.
void AddFaqDialog::tick(int categoryId)
{
    const QList<int> &ticked = m_provider.selectedFaqCategoryIds();
    if (m_faq && !ticked.isEmpty() && !ticked.contains(categoryId)) {
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_only_select_1_category"));
        // The clicked checkbox has already flipped itself, so the chooser is redrawn from the
        // provider's unchanged selection to take the tick off again.
        refreshChooser();
        return;
    }
    m_provider.setSelectedFaqCategoryIds(categoryId);
}

// Rebuilds the chooser from the provider's selection: a toggle button that names the ticked
// categories and, while m_open is set, one checkbox per category below it.
void AddFaqDialog::refreshChooser()
{
    QLayout *layout = m_chooser->layout();
    // Deleting a layout item leaves its widget alive. The widgets go through deleteLater because
    // tick() can call this from the click of one of these checkboxes, which must survive until its
    // signal returns.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    const QList<int> &ticked = m_provider.selectedFaqCategoryIds();
    auto *toggle = new QPushButton(m_chooser);
    toggle->setObjectName(QStringLiteral("bioLinkFaqChooserToggle"));
    toggle->setFlat(true);
    toggle->setStyleSheet(QStringLiteral("text-align:left;border:none;padding:4px;"));
    QStringList chips;
    for (const FaqCategoryModel &category : m_provider.categories())
        if (ticked.contains(category.id))
            chips.append(QStringLiteral("[%1 ×]").arg(category.faqCategory));
    // With A and B ticked and the list closed, the button reads "[A ×] [B ×]  ▾". The marks are
    // plain text on one button, so a click on them opens or closes the list and unticks nothing.
    toggle->setText((chips.isEmpty() ? l10n::tr("bio_link_select_category") : chips.join(QLatin1Char(' ')))
                    + (m_open ? QStringLiteral("  ▴") : QStringLiteral("  ▾")));
    connect(toggle, &QPushButton::clicked, this, [this] {
        m_open = !m_open;
        QTimer::singleShot(0, this, [this] { refreshChooser(); });
    });
    layout->addWidget(toggle);
    if (!m_open)
        return;
    for (const FaqCategoryModel &category : m_provider.categories()) {
        auto *check = new QCheckBox(category.faqCategory, m_chooser);
        check->setObjectName(QStringLiteral("bioLinkFaqCategory"));
        check->setChecked(ticked.contains(category.id));
        // The id is copied because the handler runs long after the loop's reference has gone.
        const int id = category.id;
        connect(check, &QCheckBox::clicked, this, [this, id] { tick(id); });
        layout->addWidget(check);
    }
}

// Checks question, answer and category in that order and stops at the first one that is empty;
// text made of spaces counts as filled. The form may be destroyed while a request is pending, so
// whatever is needed after the first co_await is copied to locals beforehand.
QCoro::Task<> AddFaqDialog::save()
{
    const QString question = m_question->text();
    const QString answer = m_answer->text();
    if (question.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_please_enter_question"));
        co_return;
    }
    if (answer.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_please_enter_answer"));
        co_return;
    }
    // A copy, not a reference: the provider's selection can change while the loop below is
    // suspended.
    const QList<int> ticked = m_provider.selectedFaqCategoryIds();
    if (ticked.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("bio_link_please_select_category"));
        co_return;
    }
    // Past the first co_await, members may be read only after checking this pointer. The provider
    // is reached through a local pointer for the same reason, and must itself outlive the save.
    const QPointer<AddFaqDialog> alive(this);
    FaqProvider *provider = &m_provider;
    const std::optional<FaqModel> edited = m_faq;
    bool all = true;
    for (int category : ticked) {
        FaqModel entry;
        // Id 0 goes with a new entry, which also starts with status 1; an edited one keeps its id
        // and status.
        entry.id = edited ? edited->id : 0;
        entry.label = question;
        entry.description = answer;
        entry.faqCategoryId = category;
        entry.status = edited ? edited->status : 1;
        auto storing = provider->addFaq(entry);
        // The await stands left of && so that a failure does not skip the later requests. With
        // categories 2, 5 and 7 where 5 fails, 7 is still sent, and all ends up false.
        all = co_await std::move(storing) && all;
    }
    // After a failure there is no reload and no callback, so the form keeps its text.
    if (!all)
        co_return;
    auto reload = provider->fetchFaqs();
    co_await std::move(reload);
    if (alive && m_saved)
        m_saved();
}

BiolinkFaqWidget::BiolinkFaqWidget(FaqProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_faq"), parent), m_provider(provider)
{
    connect(&m_provider, &FaqProvider::changed, this, [this] { refresh(); });
    refresh();
}

void BiolinkFaqWidget::load()
{
    // The provider is passed as a parameter, which the coroutine copies into its frame; a capture
    // would live in the lambda object, which is gone once load() returns. Categories are fetched
    // to the end before the questions are asked for.
    auto loading = [](FaqProvider *faqs) -> QCoro::Task<> {
        auto categories = faqs->fetchCategories();
        co_await std::move(categories);
        auto questions = faqs->fetchFaqs();
        co_await std::move(questions);
    };
    auto running = loading(&m_provider);
    Q_UNUSED(running);
}

void BiolinkFaqWidget::openForm(std::optional<FaqModel> faq)
{
    // Captures faq by value, so the maker does not depend on the caller's copy. Narrow pages push
    // the form as a screen, wide ones put the same form in a dialog.
    const FormMaker makeForm = [this, faq](QWidget *parent, std::function<void()> saved) {
        auto *form = new AddFaqDialog(m_provider, faq, parent);
        form->onSaved(std::move(saved));
        return form;
    };
    if (isNarrow()) {
        pushFormScreen(faq ? l10n::tr("bio_link_edit_faq") : l10n::tr("bio_link_add_faq"), QString(), makeForm);
        return;
    }
    openDialog(formDialog(faq ? l10n::tr("bio_link_edit_faq") : l10n::tr("bio_link_create_new_faq"), 450,
                          QStringLiteral("AddFaqDialog"), window(), makeForm));
}

// Clears the page and builds it again from the provider's present data, so no widget made here may
// be kept across calls.
void BiolinkFaqWidget::refresh()
{
    showLoader(m_provider.isLoading());
    clearContent();
    auto *header = new QHBoxLayout;
    if (!isNarrow())
        header->addWidget(heading(l10n::tr("bio_link_faq"), this), 1);
    auto *filter = new QComboBox(this);
    filter->setObjectName(QStringLiteral("bioLinkFaqFilter"));
    filter->setFixedSize(180, 40);
    filter->addItem(l10n::tr("bio_link_all_1").arg(m_provider.faqs().size()), 0);
    // If the chosen category is no longer listed, say 4 is chosen but only 2 and 3 remain, known
    // stays false and the box falls back to the entry with id 0, which stands for all questions.
    bool known = false;
    for (const FaqCategoryModel &category : m_provider.categories()) {
        filter->addItem(QStringLiteral("%1 (%2)").arg(category.faqCategory).arg(category.faqCount), category.id);
        known = known || category.id == m_provider.selectedFilterCategoryId();
    }
    filter->setCurrentIndex(std::max(0, filter->findData(known ? m_provider.selectedFilterCategoryId() : 0)));
    // The activated signal comes from the user's choice and not from setCurrentIndex above. The id
    // is read now and applied a turn later, since a redraw would clear away this box while its
    // signal is still running.
    connect(filter, &QComboBox::activated, this, [this, filter](int index) {
        const int id = filter->itemData(index).toInt();
        QTimer::singleShot(0, this, [this, id] { m_provider.setSelectedFilterCategoryId(id); });
    });
    header->addWidget(filter);
    if (isNarrow())
        header->addStretch(1);
    auto *add = filledButton(
        l10n::tr("bio_link_add_faq2"), kBrandTeal, [this] { openForm(std::nullopt); }, this, QStringLiteral("+"));
    add->setObjectName(QStringLiteral("bioLinkAddFaq"));
    header->addWidget(add);
    content()->addLayout(header);
    content()->addWidget(divider(this));
    // The header is already in place, so the filter can still be changed when it leaves nothing to
    // show.
    const QList<FaqModel> shown = m_provider.filteredFaqs();
    if (shown.isEmpty()) {
        addEmptyState(content(), QStringLiteral("assets/bio_link/empty_faq.svg"), 150,
                      l10n::tr("bio_link_no_faq_found"), this);
        return;
    }
    auto *inner = new QWidget(this);
    auto *grid = new QGridLayout(inner);
    if (!isNarrow()) {
        addTableHeader(grid,
                       {l10n::tr("bio_link_category"), l10n::tr("bio_link_question"), l10n::tr("bio_link_answer"),
                        l10n::tr("bio_link_action")},
                       {1, 1, 2, 1}, inner);
    }
    // Row 0 is left for the table header. A wide entry takes two rows, its cells and a divider, so
    // three entries sit at 1, 3 and 5; a narrow card takes one.
    int row = 1;
    for (const FaqModel &faq : shown) {
        const int id = faq.id;
        BioLinkStatusSwitch *status = statusSwitch(
            faq.status == 1, m_provider.isStatusBusy(id),
            [this, id](int to) { return m_provider.updateFaqStatus(id, to); }, inner);
        const auto remove = [this, id] {
            confirmDelete(window(), l10n::tr("bio_link_delete_faq"),
                          l10n::tr("bio_link_are_you_sure_you_want_to_delete7"), m_provider, &FaqProvider::isDeleting,
                          [this, id] { return m_provider.deleteFaq(id); });
        };
        if (isNarrow()) {
            QFrame *card = outlinedCard(QStringLiteral("bioLinkFaqCard"), inner);
            auto *cardColumn = new QVBoxLayout(card);
            auto *top = new QHBoxLayout;
            // The name is escaped because it is placed inside markup; a "<" in it would otherwise
            // be read as a tag.
            top->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(faq.cateName.toHtmlEscaped()), card), 1);
            top->addWidget(status);
            cardColumn->addLayout(top);
            cardColumn->addWidget(divider(card));
            auto *q = new QLabel(l10n::tr("bio_link_q") + faq.label, card);
            q->setWordWrap(true);
            cardColumn->addWidget(q);
            auto *a = new QLabel(l10n::tr("bio_link_a") + faq.description, card);
            a->setWordWrap(true);
            cardColumn->addWidget(a);
            cardColumn->addLayout(cardButtons(
                l10n::tr("bio_link_edit2"), l10n::tr("bio_link_delete2"), [this, faq] { openForm(faq); }, remove,
                card));
            grid->addWidget(card, row++, 0);
            continue;
        }
        grid->addWidget(new QLabel(faq.cateName, inner), row, 0);
        auto *q = new QLabel(faq.label, inner);
        q->setWordWrap(true);
        grid->addWidget(q, row, 1);
        auto *a = new QLabel(faq.description, inner);
        a->setWordWrap(true);
        a->setMaximumHeight(80);
        grid->addWidget(a, row, 2);
        addActionCell(
            grid, row, 3, [this, faq] { openForm(faq); }, status, remove, inner);
        grid->addWidget(divider(inner), row + 1, 0, 1, 4);
        row += 2;
    }
    // The first unused row takes the spare height, which keeps short lists at the top.
    grid->setRowStretch(row, 1);
    auto *scroller = scrollingArea(inner, this);
    content()->addWidget(scroller, 1);
}

}   // namespace biolink
