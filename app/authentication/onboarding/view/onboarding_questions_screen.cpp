/*
 * Asks the setup questions one at a time in a card that switches between loading, questions, error
 * and success pages. The provider holds the questions, answers and position; this screen passes
 * user actions to it and redraws in refresh whenever it signals a change. Loading starts at the
 * first show. Every way of finishing, be it the last answer, a skip, a failed load that is passed
 * over or an empty set of questions, goes through submitAndShowSuccess. After that m_success keeps
 * the success page up whatever the provider reports.
 */
#include "authentication/onboarding/view/onboarding_questions_screen.h"

#include "authentication/onboarding/controller/onboarding_questions_provider.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "shared/icons.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

QLabel *label(const QString &text, const char *role, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    shown->setWordWrap(true);
    AppStyle::setLook(shown, "role", QString::fromLatin1(role));
    return shown;
}

QPushButton *button(const QString &text, const char *variant, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setMinimumHeight(44);
    AppStyle::setLook(made, "variant", QString::fromLatin1(variant));
    return made;
}

// An answer that reacts to a tap anywhere on it, not only on its box and text.
template<typename Button>
class AnswerTile : public Button {
public:
    using Button::Button;

protected:
    // The base class is a template parameter, so rect() is found only through "this".
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

}   // namespace

OnboardingQuestionsScreen::OnboardingQuestionsScreen(OnboardingQuestionsProvider &questions, QWidget *parent)
    : QWidget(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("onboardingQuestionsScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_chrome = new QWidget(this);
    auto *bars = new QVBoxLayout(m_chrome);
    bars->setContentsMargins(0, 0, 0, 0);
    // The bar gets a default context when none is registered, so the screen can also be built
    // without that service.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    // Both bars are built at once and the window callback below shows one of them, so a resize
    // across the phone limit needs no rebuilding.
    auto *wide =
        new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("questions_quick_setup"), chrome, m_chrome);
    MobileAppBarOptions phone;
    phone.title = l10n::tr("questions_quick_setup");
    auto *narrow = new CustomMobileAppBar(phone, {}, m_chrome);
    bars->addWidget(wide);
    bars->addWidget(narrow);
    column->addWidget(m_chrome);

    // The card: the whole body on phones, 560 wide and at most 680 high elsewhere.
    auto *outer = new QWidget(this);
    auto *centring = new QHBoxLayout(outer);
    auto *card = new QFrame(outer);
    AppStyle::setLook(card, "role", QStringLiteral("panel"));
    card->setAttribute(Qt::WA_StyledBackground);
    centring->addWidget(card, 0, Qt::AlignCenter);
    column->addWidget(outer, 1);
    // The order in which pages are added must match the Page values: refresh selects by them and
    // page() casts the index back. Loading, questions, error and success are added in that order.
    m_pages = new QStackedLayout(card);
    m_pages->addWidget(commonLoader(card));

    auto *asking = new QWidget(card);
    auto *askColumn = new QVBoxLayout(asking);
    askColumn->setContentsMargins(20, 20, 20, 20);
    auto *top = new QHBoxLayout;
    m_back = new QToolButton(asking);
    m_back->setObjectName(QStringLiteral("questionBack"));
    showBackArrow(m_back);
    m_back->setToolTip(l10n::tr("back"));
    connect(m_back, &QToolButton::clicked, this, [this] { m_questions.goToPreviousQuestion(); });
    top->addWidget(m_back);
    auto *progress = new QVBoxLayout;
    m_progressText = label(QString(), "hint", asking);
    m_progressBar = new QProgressBar(asking);
    // The bar takes whole numbers while the provider's progress is a fraction, so refresh scales
    // by 1000: 0.25 becomes 250.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumHeight(8);
    progress->addWidget(m_progressText);
    progress->addWidget(m_progressBar);
    top->addLayout(progress, 1);
    askColumn->addLayout(top);
    m_title = label(QString(), "title", asking);
    askColumn->addWidget(m_title);
    m_subtitle = label(QString(), "hint", asking);
    askColumn->addWidget(m_subtitle);
    auto *scroll = new QScrollArea(asking);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *list = new QWidget(scroll);
    m_options = new QVBoxLayout(list);
    // This stretch stays the last item for good and pushes the answers to the top. rebuildOptions
    // inserts before it and never removes it.
    m_options->addStretch();
    scroll->setWidget(list);
    askColumn->addWidget(scroll, 1);
    m_main = button(QString(), "primary", asking);
    m_main->setObjectName(QStringLiteral("questionMain"));
    connect(m_main, &QPushButton::clicked, this, &OnboardingQuestionsScreen::handleContinue);
    askColumn->addWidget(m_main);
    m_skip = button(l10n::tr("onboarding_skip"), "bare", asking);
    m_skip->setObjectName(QStringLiteral("questionSkip"));
    connect(m_skip, &QPushButton::clicked, this, &OnboardingQuestionsScreen::handleSkip);
    askColumn->addWidget(m_skip, 0, Qt::AlignHCenter);
    m_pages->addWidget(asking);

    auto *failed = new QWidget(card);
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch();
    for (QLabel *line : {label(l10n::tr("questions_couldnt_load_setup_questions"), "title", failed),
                         label(l10n::tr("questions_check_connection_try_again"), "hint", failed)}) {
        line->setAlignment(Qt::AlignCenter);
        failedColumn->addWidget(line);
    }
    auto *retry = button(l10n::tr("questions_retry"), "primary", failed);
    retry->setObjectName(QStringLiteral("questionsRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { m_questions.retryLoadQuestions(); });
    failedColumn->addWidget(retry, 0, Qt::AlignHCenter);
    auto *skipAll = button(l10n::tr("questions_skip_for_now"), "bare", failed);
    skipAll->setObjectName(QStringLiteral("questionsSkipForNow"));
    // Leaving the error page this way still runs the normal finish, so the provider's finishSetup
    // is called even though no questions were loaded.
    connect(skipAll, &QPushButton::clicked, this, &OnboardingQuestionsScreen::submitAndShowSuccess);
    failedColumn->addWidget(skipAll, 0, Qt::AlignHCenter);
    failedColumn->addStretch();
    m_pages->addWidget(failed);

    auto *done = new QWidget(card);
    auto *doneColumn = new QVBoxLayout(done);
    doneColumn->addStretch();
    // This character lies above U+FFFF and does not fit in one QChar; fromUcs4 turns it into the
    // pair of units that QString needs.
    const char32_t partyPopper = 0x1F389;
    auto *party = new QLabel(QString::fromUcs4(&partyPopper, 1), done);
    QFont big = party->font();
    big.setPointSize(48);
    party->setFont(big);
    party->setAlignment(Qt::AlignCenter);
    doneColumn->addWidget(party);
    m_successTitle = label(QString(), "title", done);
    m_successTitle->setAlignment(Qt::AlignCenter);
    doneColumn->addWidget(m_successTitle);
    auto *description = label(l10n::tr("questions_success_description"), "hint", done);
    description->setAlignment(Qt::AlignCenter);
    doneColumn->addWidget(description);
    auto *doneButton = button(l10n::tr("questions_done"), "primary", done);
    doneButton->setObjectName(QStringLiteral("questionsDone"));
    connect(doneButton, &QPushButton::clicked, this, &OnboardingQuestionsScreen::handleDone);
    doneColumn->addWidget(doneButton, 0, Qt::AlignHCenter);
    doneColumn->addStretch();
    m_pages->addWidget(done);

    connect(&m_questions, &OnboardingQuestionsProvider::changed, this, &OnboardingQuestionsScreen::refresh);
    Responsive::followWindow(this, [this, wide, narrow, card, centring] {
        const bool phone = Responsive::isMobile(this);
        wide->setVisible(!phone);
        narrow->setVisible(phone);
        // An empty alignment lets the card fill its cell on phones. Elsewhere it is centred, and
        // equal minimum and maximum widths hold it at 560.
        centring->setAlignment(card, phone ? Qt::Alignment() : Qt::AlignCenter);
        card->setMaximumSize(phone ? QWIDGETSIZE_MAX : 560, phone ? QWIDGETSIZE_MAX : 680);
        card->setMinimumWidth(phone ? 0 : 560);
    });
    refresh();
}

// The provider is held by reference and must outlive this screen. It is reset here, so the answers
// of this visit are not left for the next one.
OnboardingQuestionsScreen::~OnboardingQuestionsScreen()
{
    m_questions.reset();
}

void OnboardingQuestionsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget is shown again after being hidden, for example when another page covered it. Only
    // the first show may start the load.
    if (m_started)
        return;
    m_started = true;
    const QPointer<OnboardingQuestionsScreen> self(this);
    // The load starts on the next turn of the event loop, after this show event has been handled.
    // The provider is passed as a parameter so that it lives in the coroutine's frame; the
    // coroutine uses nothing of the screen and can run on after the screen is gone.
    QTimer::singleShot(0, this, [self] {
        if (self)
            [](OnboardingQuestionsProvider *questions) -> QCoro::Task<> {
                co_await questions->loadQuestions();
            }(&self->m_questions);
    });
}

OnboardingQuestionsScreen::Page OnboardingQuestionsScreen::page() const
{
    return Page(m_pages->currentIndex());
}

QList<QAbstractButton *> OnboardingQuestionsScreen::optionTiles() const
{
    QList<QAbstractButton *> tiles;
    // The closing stretch has no widget, so the cast gives null and it is left out. Tiles already
    // replaced are not listed either, since they have left the layout.
    for (int i = 0; i < m_options->count(); ++i)
        if (auto *tile = qobject_cast<QAbstractButton *>(m_options->itemAt(i)->widget()))
            tiles.append(tile);
    return tiles;
}

// Sets the whole screen from the present state, so it can be called at any time and any number of
// times. The checks run in order of precedence: success first, then the load status, then a
// missing question, and only then the question page.
void OnboardingQuestionsScreen::refresh()
{
    m_chrome->setVisible(!m_success);
    if (m_success) {
        // With no stored shop name, or an empty one, the title without a name is used, so no gap
        // appears in the sentence.
        const QString name = AppPref::getShopName().value_or(QString());
        m_successTitle->setText(
            name.isEmpty() ? l10n::tr("questions_you_re_live")
                           : l10n::tr("questions_you_re_live_named").replace(QStringLiteral("{restaurantName}"), name));
        m_pages->setCurrentIndex(Success);
        return;
    }
    switch (m_questions.status()) {
    case OnboardingQuestionsStatus::initial:
    case OnboardingQuestionsStatus::loading:
        m_pages->setCurrentIndex(Loading);
        return;
    case OnboardingQuestionsStatus::error:
        m_pages->setCurrentIndex(Error);
        return;
    case OnboardingQuestionsStatus::loaded:
        break;
    }
    const OnboardingQuestion *question = m_questions.currentQuestion();
    if (!question) {
        // Nothing to ask: finish once, as if every question was skipped.
        m_pages->setCurrentIndex(Loading);
        // The provider may signal again while the finish is under way, and each signal comes back
        // here; the flag keeps a second submission from being queued.
        if (!m_autoFinish) {
            m_autoFinish = true;
            const QPointer<OnboardingQuestionsScreen> self(this);
            // Deferred because refresh may be running inside the constructor or inside the
            // provider's own change signal.
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->submitAndShowSuccess();
            });
        }
        return;
    }
    m_pages->setCurrentIndex(Questions);
    const int index = m_questions.currentIndex();
    // The index counts from 0, so the first question has nothing to go back to. It offers no skip
    // either; see below.
    m_back->setVisible(index > 0);
    m_progressText->setText(l10n::tr("questions_question_x_of_y")
                                .replace(QStringLiteral("{current}"), QString::number(index + 1))
                                .replace(QStringLiteral("{total}"), QString::number(m_questions.totalQuestions())));
    m_progressBar->setValue(int(m_questions.progress() * 1000));
    m_title->setText(question->questionText);
    m_subtitle->setText(question->subtitleText);
    m_subtitle->setVisible(!question->subtitleText.isEmpty());
    const bool submitting = m_questions.isSubmitting();
    m_main->setText(submitting ? QStringLiteral("…")
                               : l10n::tr(m_questions.isLastQuestion() ? "questions_finish_setup" : "continue"));
    // Disabled while answers are being sent, so a second press cannot submit them again.
    m_main->setEnabled(m_questions.canContinue() && !submitting);
    m_skip->setVisible(index > 0);
    m_skip->setEnabled(!submitting);
    rebuildOptions();
}

// Replaces the answer tiles to match the current question and its chosen answers. The caller must
// have made sure that there is a current question, as its pointer is used unchecked.
void OnboardingQuestionsScreen::rebuildOptions()
{
    const OnboardingQuestion *question = m_questions.currentQuestion();
    const QList<int> chosen = m_questions.selectedOptionsFor(question->questionId);
    // The signature joins the question id and the chosen ids: question 7 with answers 3 and 5
    // gives "7,3,5". If it equals the last one the tiles are kept, so signals about other matters,
    // such as submitting, do not rebuild the list.
    QString signature = QString::number(question->questionId);
    for (const int id : chosen)
        signature += QLatin1Char(',') + QString::number(id);
    if (signature == m_shownOptions)
        return;
    m_shownOptions = signature;
    // Stops at one item, which is the stretch. Taking from the front each time leaves it
    // untouched.
    while (m_options->count() > 1) {
        QLayoutItem *item = m_options->takeAt(0);
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // A copy, because the click handlers below keep the question by value and so do not depend on
    // the provider's pointer staying valid.
    const OnboardingQuestion shown = *question;
    int at = 0;
    for (const OnboardingQuestionOption &option : shown.options) {
        QAbstractButton *tile = nullptr;
        if (shown.questionType == QuestionType::multiple)
            tile = new AnswerTile<QCheckBox>(option.optionText);
        else
            tile = new AnswerTile<QRadioButton>(option.optionText);
        tile->setObjectName(QStringLiteral("option_%1").arg(option.optionId));
        // The text first, the box or radio at the end.
        tile->setLayoutDirection(Qt::RightToLeft);
        tile->setMinimumHeight(48);
        // Radio buttons with the same parent normally switch each other off. Here the provider
        // decides what is chosen, and old tiles waiting for deletion still share the parent, so
        // that grouping is turned off.
        tile->setAutoExclusive(false);
        tile->setChecked(chosen.contains(option.optionId));
        AppStyle::setLook(tile, "role", QStringLiteral("optionTile"));
        AppStyle::setLook(tile, "chosen", chosen.contains(option.optionId));
        connect(tile, &QAbstractButton::clicked, this,
                [this, shown, id = option.optionId] { m_questions.selectOption(shown, id); });
        // Counting up from 0 keeps the options in the question's order and ahead of the stretch.
        m_options->insertWidget(at++, tile);
    }
}

void OnboardingQuestionsScreen::handleContinue()
{
    if (m_questions.isSubmitting())
        return;
    if (!m_questions.isLastQuestion())
        m_questions.goToNextQuestion();
    else
        submitAndShowSuccess();
}

void OnboardingQuestionsScreen::handleSkip()
{
    if (m_questions.isSubmitting())
        return;
    // The answer is cleared before moving on, since the call acts on the current question; after
    // the move it would clear the next one. On the last question it also has to come before the
    // submission.
    m_questions.clearCurrentAnswer();
    if (!m_questions.isLastQuestion())
        m_questions.goToNextQuestion();
    else
        submitAndShowSuccess();
}

void OnboardingQuestionsScreen::submitAndShowSuccess()
{
    const QPointer<OnboardingQuestionsScreen> self(this);
    [](QPointer<OnboardingQuestionsScreen> screen, OnboardingQuestionsProvider *questions) -> QCoro::Task<> {
        // Without a stored shop id an empty string is passed. The screen and provider are
        // parameters so that they survive in the coroutine's frame while it waits.
        auto finishing = questions->finishSetup(AppPref::getShopId().value_or(QString()));
        const bool saved = co_await std::move(finishing);
        // The screen may have been closed while the answers were being sent; then there is neither
        // a message nor a page to show.
        if (!screen)
            co_return;
        // A failed save is reported but does not hold the user back: the success page follows in
        // both cases.
        if (!saved)
            CustomToast::showFailedCustomToast(l10n::tr("questions_couldnt_save_answers"));
        screen->m_success = true;
        screen->refresh();
    }(self, &m_questions);
}

void OnboardingQuestionsScreen::handleDone()
{
    // If no admin dashboard is registered, the button does nothing and the success page stays.
    if (const auto home = nav::registry().get<nav::Id::AdminDashboard>())
        navigatorKey().pushAndRemoveAll(home());
}

}   // namespace onboarding
