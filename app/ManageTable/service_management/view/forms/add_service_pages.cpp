/*
 * Builds the two pages that add a service: picking its kind, then entering its tables. Choices
 * live in an AddServiceProvider rather than in the widgets: a control writes to the holder, the
 * holder's changed signal comes back, and the page brings its widgets in line. The first page is
 * rebuilt only when it is shown with the phone or wide layout flipped, the second also when the
 * service or the table type changes. A layout picked in a constructor may not fit the final
 * screen, so both pages check it again in showEvent().
 */
#include "ManageTable/service_management/view/forms/add_service_pages.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/bulk_add.h"
#include "ManageTable/service_management/view/forms/design_section.h"
#include "ManageTable/service_management/view/forms/form_fields.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/pickup_counter_page.h"
#include "ManageTable/service_management/view/forms/single_add.h"
#include "ManageTable/service_management/view/forms/table_type_choice.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managetable {

namespace {

// Must equal the pickup option's value in serviceGroups(): the second page compares the selected
// service with it to show the counter page instead of the table forms.
const QString kPickup = QStringLiteral("Pickup From Counter");
constexpr int kMaxContentWidth = 600;

// title and subtitle are localization keys, looked up when a tile is built; value is the
// identifier handed to the holder, not text for the user.
struct ServiceOption {
    const char *title;
    const char *subtitle;
    const char *value;
};

// The order of the groups matters: ServiceSelectionWidget::rebuild() puts a heading before group 0
// and a divider with a second heading before group 2, so inserting or moving a group shifts what
// those headings cover.
const QList<QList<ServiceOption>> &serviceGroups()
{
    static const QList<QList<ServiceOption>> groups{
        {{"manage_table_restaurants", "manage_table_restaurants_subtitle", "Resturant"},
         {"manage_table_hotels", "manage_table_hotels_subtitle", "Hotel"}},
        {{"manage_table_stadiums", "manage_table_stadiums_subtitle", "Stadium"},
         {"manage_table_custom", "manage_table_custom_subtitle", "Custom"}},
        {{"manage_table_pickup_from_counter", "manage_table_pickup_from_counter_subtitle", "Pickup From Counter"}},
    };
    return groups;
}

// The pages are built before their screen is shown: ask the main window.
bool phoneLayout(const QWidget *page)
{
    // A page without a parent is its own window(), and its size then says nothing about the
    // screen, so the navigator's context is used instead.
    const QWidget *context = page->window() != page ? page : navigatorKey().context();
    return Responsive::isMobile(context);
}

QFrame *panel(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("panel"));
    frame->setProperty("role", "panel");
    return frame;
}

}   // namespace

// ---- page one ----

ServiceSelectionWidget::ServiceSelectionWidget(MainPageProvider &, AddServiceProvider &addState, QWidget *parent)
    : QWidget(parent), m_holder(addState)
{
    setObjectName(QStringLiteral("serviceSelection"));
    // Installed before rebuild(), which reaches it through layout(), as fitWidth() does.
    new QVBoxLayout(this);
    m_phone = phoneLayout(this);
    rebuild();
    connect(&addState, &AddServiceProvider::changed, this, &ServiceSelectionWidget::refresh);
}

void ServiceSelectionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // By now the page sits in its screen, so the layout picked in the constructor may no longer
    // hold.
    if (phoneLayout(this) != m_phone) {
        m_phone = !m_phone;
        rebuild();
    }
}

void ServiceSelectionWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWidth();
}

// Centred, the card would take only its hint's width, which leaves wrapped
// subtitles less height than they need: it takes the full 600 instead.
void ServiceSelectionWidget::fitWidth()
{
    if (m_phone || !m_content)
        return;
    // With margins of 11 on each side, a page 500 wide gives 478 and one 800 wide gives 600.
    const QMargins margins = layout()->contentsMargins();
    m_content->setFixedWidth(std::min(kMaxContentWidth, width() - margins.left() - margins.right()));
}

void ServiceSelectionWidget::rebuild()
{
    // A plain delete works because rebuild() is called only from the constructor and showEvent(),
    // not from a signal of a control inside the old content. m_continue goes with it and is set
    // again below.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setSpacing(16);

    QFrame *card = panel(m_content);
    auto *inside = new QVBoxLayout(card);
    inside->setSpacing(12);
    const QList<QList<ServiceOption>> &groups = serviceGroups();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (g == 0)
            inside->addWidget(formsstyle::titleLabel(l10n::tr("manage_table_in_house_delivery"), 12, card));
        if (g == 2) {
            inside->addWidget(dialogparts::divider(card));
            inside->addWidget(formsstyle::titleLabel(l10n::tr("manage_table_in_house_pickup"), 12, card));
        }
        // The cast gives both branches of the conditional one type. The group has no parent until
        // addLayout() takes it below.
        QBoxLayout *group = m_phone ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
        group->setSpacing(12);
        for (const ServiceOption &option : groups.at(g)) {
            auto *tile = new QFrame(card);
            tile->setObjectName(QStringLiteral("serviceTile"));
            tile->setProperty("role", "optionTile");
            auto *tileLayout = new QVBoxLayout(tile);
            auto *radio = new QRadioButton(l10n::tr(option.title), tile);
            radio->setObjectName(QStringLiteral("service_") + QString::fromLatin1(option.value));
            radio->setProperty("serviceType", QString::fromLatin1(option.value));
            // Auto-exclusive radios are grouped by parent, here a single tile, and Qt refuses to
            // uncheck the checked button of such a group. refresh() has to uncheck them itself, so
            // the mode is off.
            radio->setAutoExclusive(false);
            QFont medium = radio->font();
            medium.setWeight(QFont::Medium);
            radio->setFont(medium);
            auto *subtitle = new QLabel(l10n::tr(option.subtitle), tile);
            subtitle->setProperty("role", "hint");
            subtitle->setWordWrap(true);
            tileLayout->addWidget(radio);
            tileLayout->addWidget(subtitle);
            const QString value = QString::fromLatin1(option.value);
            // clicked is not emitted by setChecked(), so refresh() can set the radios without
            // selecting a service again.
            connect(radio, &QRadioButton::clicked, this, [this, value] { m_holder.selectService(value); });
            group->addWidget(tile, 1);
        }
        inside->addLayout(group);
    }
    column->addWidget(card);

    m_continue = formfields::footButton(l10n::tr("manage_table_continue"), m_content);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    connect(m_continue, &QPushButton::clicked, this, [this] { m_holder.setPage(m_holder.page() + 1); });
    column->addWidget(m_continue);
    m_content->setMaximumWidth(kMaxContentWidth);
    if (!m_phone)
        m_content->setMaximumHeight(500);

    auto *outer = static_cast<QVBoxLayout *>(layout());
    // Deleting the old content removed its own item, but the stretches of a wide build remain.
    // Left in place, they would squeeze the phone layout's scroll area. Only layout items are
    // deleted here, not widgets.
    while (outer->count() > 0)
        delete outer->takeAt(0);
    if (m_phone) {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_content);
        outer->addWidget(scroll);
        // The scroll area now owns the content, so m_content moves up to it and the next rebuild
        // deletes both at once.
        m_content = scroll;
    } else {
        outer->addStretch(1);
        outer->addWidget(m_content, 0, Qt::AlignHCenter);
        outer->addStretch(1);
        fitWidth();
    }
    refresh();
}

void ServiceSelectionWidget::refresh()
{
    // While no service is selected the optional compares unequal to each radio's value, so none is
    // checked and the continue button stays off.
    for (QRadioButton *radio : findChildren<QRadioButton *>())
        radio->setChecked(m_holder.selectedService() == radio->property("serviceType").toString());
    m_continue->setEnabled(m_holder.selectedService().has_value());
}

// ---- page two ----

TableSelectionWidget::TableSelectionWidget(MainPageProvider &editor, AddServiceProvider &addState, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_holder(addState)
{
    setObjectName(QStringLiteral("tableSelection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(&addState, &AddServiceProvider::changed, this, &TableSelectionWidget::rebuildIfNeeded);
    rebuildIfNeeded();
}

void TableSelectionWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuildIfNeeded();
}

// Rebuilt only when what it shows changes, so typing keeps its field.
void TableSelectionWidget::rebuildIfNeeded()
{
    // For example "Hotel|single|w" turns into "Hotel|multiple|w" when the table type changes,
    // which forces a rebuild. Other holder changes, such as typed text, leave the key as it was.
    const QString key = m_holder.selectedService().value_or(QString()) + QLatin1Char('|') + m_holder.tableType()
                        + QLatin1Char('|') + (phoneLayout(this) ? QLatin1Char('p') : QLatin1Char('w'));
    if (key == m_builtFor && m_content)
        return;
    m_builtFor = key;
    rebuild();
}

void TableSelectionWidget::rebuild()
{
    auto *outer = static_cast<QVBoxLayout *>(layout());
    // m_content is still null on the first build. Later builds can start from the holder's changed
    // signal, possibly raised by a control inside this very content.
    formsstyle::retire(m_content);
    const bool phone = phoneLayout(this);
    // The pickup counter has no tables to choose between, so its page fills the whole widget and
    // the panels below are skipped.
    if (m_holder.selectedService() == kPickup) {
        auto *pickup = new PickupCounterPage(m_editor, m_holder, this);
        connect(pickup, &PickupCounterPage::closeRequested, this, &TableSelectionWidget::finish);
        m_content = pickup;
        outer->addWidget(m_content);
        return;
    }
    const formsstyle::ServiceWords words = formsstyle::wordsFor(m_holder.selectedService());
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent; the scroll area takes ownership in setWidget() once the panels are
    // in.
    auto *body = new QWidget;
    QBoxLayout *panels = phone ? static_cast<QBoxLayout *>(new QVBoxLayout(body)) : new QHBoxLayout(body);
    panels->setSpacing(16);

    QFrame *left = panel(body);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setSpacing(16);
    leftLayout->addWidget(formsstyle::titleLabel(
        l10n::fillTokens(l10n::tr("manage_table_add_single_or_bulk_words"), {{"{words}", words.plural}}), 12, left));
    leftLayout->addWidget(new TableTypeChoice(
        m_holder, phone, l10n::fillTokens(l10n::tr("manage_table_add_single_word"), {{"{word}", words.word}}),
        l10n::fillTokens(l10n::tr("manage_table_add_bulk_words"), {{"{words}", words.plural}}), left));
    leftLayout->addWidget(new DesignSection(m_holder, phone, left));
    leftLayout->addStretch(1);
    panels->addWidget(left, 1, Qt::AlignTop);

    QFrame *right = panel(body);
    auto *rightLayout = new QVBoxLayout(right);
    // Any type other than "single" gets the bulk form.
    if (m_holder.tableType() == QLatin1String("single")) {
        auto *form = new SingleAdd(m_editor, m_holder, false, std::nullopt, phone, right);
        connect(form, &SingleAdd::closeRequested, this, &TableSelectionWidget::finish);
        rightLayout->addWidget(form);
    } else {
        auto *form = new BulkAdd(m_editor, m_holder, phone, right);
        // The signal's bool is dropped, as finish() takes no argument and treats each close
        // request as a success.
        connect(form, &BulkAdd::closeRequested, this, &TableSelectionWidget::finish);
        rightLayout->addWidget(form);
    }
    panels->addWidget(right, 1, Qt::AlignTop);
    scroll->setWidget(body);
    m_content = scroll;
    outer->addWidget(m_content);
}

void TableSelectionWidget::finish()
{
    // The host is closed first, so listeners of closed() run after closeHost() has returned.
    formsstyle::closeHost(this, true);
    emit closed();
}

}   // namespace managetable
