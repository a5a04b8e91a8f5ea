/*
 * Lists the feedback received as cards, each with a delete button, and redraws the whole list
 * whenever the provider reports a change. The provider owns the data: load() asks it to fetch, its
 * changed signal leads to refresh(), and a confirmed delete goes back to it by id. The cards hold
 * no state of their own, and narrow and wide pages get different layouts of the same fields.
 */
#include "admin_module/bio_link/view/widget/feedback/biolink_feedback_widget.h"

#include "localization/app_localizations.h"

#include "admin_module/bio_link/controller/bio_link_item_provider.h"
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"
#include "shared/svg_picture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace biolink {

namespace {

// Replaces only an empty text, so that a missing field still shows in its place; spaces are left
// as they are.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

}   // namespace

BiolinkFeedbackWidget::BiolinkFeedbackWidget(BioLinkItemProvider &provider, QWidget *parent)
    : BioLinkPage(l10n::tr("bio_link_feedback_list"), parent), m_provider(provider)
{
    connect(&m_provider, &BioLinkItemProvider::changed, this, [this] { refresh(); });
    refresh();
}

void BiolinkFeedbackWidget::load()
{
    // The handle can be dropped, as a QCoro task keeps running without it; the result reaches the
    // page through the changed signal.
    auto loading = m_provider.getBioLinkFeedbacks();
    Q_UNUSED(loading);
}

// Drops the old content before building the new, so pointers to earlier cards are invalid after
// this call.
void BiolinkFeedbackWidget::refresh()
{
    showLoader(m_provider.isLoading());
    clearContent();
    const auto &list = m_provider.feedbackList();
    // The page header is shown only with at least one feedback; the empty state stands without it.
    setHeaderShown(!list.isEmpty());
    if (list.isEmpty()) {
        addEmptyState(content(), QStringLiteral("assets/bio_link/empty_feedback.svg"), 150,
                      l10n::tr("bio_link_no_feedback_available_at_the_moment"), this);
        return;
    }
    auto *inner = new QWidget(this);
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(12);
    for (const BioLinkFeedbackModel &feedback : list) {
        QFrame *card = outlinedCard(QStringLiteral("bioLinkFeedbackCard"), inner);
        auto *cardColumn = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        top->addWidget(avatar(feedback.name, QStringLiteral("?"), card));
        // The delete handlers keep the id rather than the feedback, because the loop's reference
        // is gone by the time of a click.
        const qint64 id = feedback.id;
        // Made before the layouts split, since both place it at the end of the top row. The click
        // only asks; deleteFeedback is handed over as a callback for the confirmation.
        auto *remove = deleteButton(
            [this, id] {
                confirmDelete(window(), l10n::tr("bio_link_delete_feedback"),
                              l10n::tr("bio_link_are_you_sure_you_want_to_delete"), m_provider,
                              &BioLinkItemProvider::isDeletingFeedback,
                              [this, id] { return m_provider.deleteFeedback(id); });
            },
            card);
        if (isNarrow()) {
            auto *names = new QVBoxLayout;
            names->addWidget(new QLabel(orDash(feedback.name), card));
            names->addWidget(new QLabel(feedback.transDate, card));
            top->addLayout(names, 1);
            top->addWidget(remove);
            cardColumn->addLayout(top);
            cardColumn->addWidget(divider(card));
            cardColumn->addWidget(new QLabel(QStringLiteral("☎ ") + orDash(feedback.mobileNo), card));
            cardColumn->addWidget(divider(card));
            cardColumn->addWidget(new QLabel(QStringLiteral("✉ ") + orDash(feedback.emailId), card));
            auto *rating = new QHBoxLayout;
            rating->addWidget(new QLabel(l10n::tr("bio_link_rating"), card), 1);
            rating->addWidget(chip(orDash(feedback.experience), card));
            cardColumn->addLayout(rating);
            cardColumn->addWidget(new QLabel(l10n::tr("bio_link_feedback"), card));
            auto *message = chip(orDash(feedback.message), card);
            message->setWordWrap(true);
            cardColumn->addWidget(message);
        } else {
            auto *name = new QLabel(orDash(feedback.name), card);
            name->setStyleSheet(QStringLiteral("font-weight:600;"));
            top->addWidget(name);
            top->addWidget(chip(QStringLiteral("📅 ") + orDash(feedback.transDate), card));
            top->addStretch(1);
            top->addWidget(remove);
            cardColumn->addLayout(top);
            auto *contact = new QHBoxLayout;
            // Both texts go into a single arg call, which fills the two places in one pass.
            // Chained calls would read a "%2" typed inside the phone text as a place to fill.
            contact->addWidget(
                chip(QStringLiteral("☎ %1  |  ✉ %2").arg(orDash(feedback.mobileNo), orDash(feedback.emailId)), card));
            contact->addWidget(chip(l10n::tr("bio_link_rating2") + orDash(feedback.experience), card));
            contact->addStretch(1);
            cardColumn->addLayout(contact);
            auto *message = chip(l10n::tr("bio_link_feedback2") + orDash(feedback.message), card);
            // The message can be long, so it wraps within the card instead of widening the list.
            message->setWordWrap(true);
            cardColumn->addWidget(message);
        }
        column->addWidget(card);
    }
    // Takes up the spare height, so a few cards stay at the top at their natural size instead of
    // being stretched.
    column->addStretch(1);
    auto *scroller = scrollingArea(inner, this);
    content()->addWidget(scroller, 1);
}

}   // namespace biolink
