/*
 * Shows the shop's tax registrations from the provider and leads to the dialog that adds or edits
 * one. Each changed signal of the provider runs refresh(), which copies the list into the table
 * model and picks between loader, empty state and table. relayout() switches between the wide and
 * the phone form and ends in refresh(), so it can run only after the constructor has built the
 * widgets. The first showing queues one load, and the add form may follow it.
 */
#include "admin_module/tax_module/screens/tax_registration.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/screens/tax_screen_parts.h"
#include "admin_module/tax_module/widgets/tax_dialog_parts.h"
#include "admin_module/tax_module/widgets/tax_registration_dialog.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tax {

namespace {

using RegistrationModel = RecordTableModel<RegistrationRow>;

// The values double as indexes: kRegistrationParts, the caption keys and the model's column
// functions must all follow this order.
enum RegistrationColumn { NumberColumn = 0, LabelColumn = 1, RegNoColumn = 2, ActionsColumn = 3 };
constexpr int kRegistrationParts[] = {1, 3, 4, 2};
constexpr int kRegistrationRowHeight = 52;
constexpr int kCaptionHeight = 46;

// Stores each registration with its zero-based place in the provider's list; the third one gets
// position 2 and is shown as number 3.
QList<RegistrationRow> registrationRowsOf(const QList<TaxRegistrationModel> &registrations)
{
    QList<RegistrationRow> rows;
    rows.reserve(registrations.size());
    for (int position = 0; position < registrations.size(); ++position)
        rows.append({position, registrations.at(position)});
    return rows;
}

// One left indent for cell text, the edit picture and the captions keeps each column lined up
// under its caption.
int cellIndentOf(bool phone)
{
    return phone ? 8 : 16;
}

QRect editPictureIn(const QRect &cell, bool phone)
{
    const QSize size(30, phone ? 25 : 30);
    // The added 1 makes up for center() rounding down: in a cell 52 high starting at 0 the center
    // is 25, so a picture 30 high runs from 11 to 40, with 11 pixels free above and below.
    return QRect(cell.left() + cellIndentOf(phone), cell.center().y() - size.height() / 2 + 1, size.width(),
                 size.height());
}

class RegistrationDelegate : public paintedrows::PaintedDelegate {
public:
    RegistrationDelegate(const bool &phone, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_phone(phone)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the table shows a RegistrationModel directly; a proxy model in
        // between would make it invalid.
        const auto *model = static_cast<const RegistrationModel *>(index.model());
        const RegistrationRow &row = model->record(index.row());
        painter->save();
        const QRect text = option.rect.adjusted(cellIndentOf(m_phone), 0, -4, 0);
        const QFont font = AppTextStyles::body(m_phone ? 12 : 14).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        QString shown;
        switch (index.column()) {
        case NumberColumn:
            shown = QString::number(row.position + 1);
            break;
        case LabelColumn:
            shown = row.registration.taxLabel;
            break;
        case RegNoColumn:
            shown = row.registration.taxRegNo;
            break;
        case ActionsColumn:
            // Renders the picture at the device's pixel ratio so it stays sharp on dense displays,
            // and leaves shown empty so that no text follows.
            painter->drawPixmap(editPictureIn(option.rect, m_phone),
                                svgPixmap(QStringLiteral("assets/VectorEdit.svg"),
                                          editPictureIn(option.rect, m_phone).size(), std::nullopt,
                                          painter->device()->devicePixelRatioF()));
            break;
        default:
            break;
        }
        if (!shown.isEmpty())
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(shown, Qt::ElideRight, text.width()));
        // Draws a divider under each row but the last: with three rows, under rows 0 and 1.
        if (index.row() + 1 < model->rowCount()) {
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    // Returns the rectangle paint() draws the edit picture in, so the control stays where the
    // picture is; the other columns have no control.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        if (index.column() != ActionsColumn)
            return {};
        return {editPictureIn(cell, m_phone)};
    }

private:
    // Bound to the screen's m_phone, so a change of layout counts at the next paint without
    // telling the delegate.
    const bool &m_phone;
};

// The receipt that stands for no registrations.
QLabel *receiptPicture(QWidget *parent)
{
    return dialogbits::picture(QStringLiteral("assets/tax/receipt.svg"), 72, theme::color(theme::kGrey500), parent);
}

}   // namespace

TaxRegistration::TaxRegistration(TaxProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("TaxRegistration"));
    QVBoxLayout *column = screenparts::shellColumn(this);
    m_bars = std::make_unique<screenparts::Bars>(screenparts::addBars(
        column, CustomAdminAppbar::CloseScreen, l10n::tr("tax_registration"), l10n::tr("tax_registrations"), this));

    // The loader goes in first and so has index 0, the content index 1; refresh() and
    // isLoaderShown() rely on these numbers.
    m_body = new QStackedLayout;
    m_body->addWidget(commonLoader(this));
    auto *content = new QWidget(this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    contentColumn->setSpacing(16);

    m_heading = new QWidget(content);
    m_heading->setObjectName(QStringLiteral("registrationHeading"));
    auto *heading = new QHBoxLayout(m_heading);
    heading->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(l10n::tr("tax_registrations"), m_heading);
    TextStyle large = AppTextStyles::semiBold(22);
    large.font.setWeight(QFont::Bold);
    large.applyTo(title);
    heading->addWidget(title, 1);
    m_add = screenparts::addButton(l10n::tr("add_registration"), QStringLiteral("addRegistrationButton"), m_heading);
    connect(m_add, &QPushButton::clicked, this, &TaxRegistration::openAdd);
    heading->addWidget(m_add);
    contentColumn->addWidget(m_heading);

    m_lists = new QStackedLayout;
    m_empty = new QWidget(content);
    m_empty->setObjectName(QStringLiteral("registrationEmptyState"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setSpacing(12);
    empty->addStretch(1);
    empty->addWidget(receiptPicture(m_empty), 0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(l10n::tr("no_tax_registrations_found"), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18, theme::color(theme::kGrey500)).applyTo(emptyTitle);
    empty->addWidget(emptyTitle);
    auto *emptyHint = new QLabel(l10n::tr("add_your_first_tax_registration_to_get_started"), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyHint->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(emptyHint);
    empty->addWidget(emptyHint);
    m_emptyAdd =
        screenparts::addButton(l10n::tr("add_registration"), QStringLiteral("emptyAddRegistrationButton"), m_empty);
    connect(m_emptyAdd, &QPushButton::clicked, this, &TaxRegistration::openAdd);
    empty->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_lists->addWidget(m_empty);

    m_card = dialogbits::roundedBox(theme::color(theme::kWhite), theme::color(theme::kGrey300), content);
    m_card->setObjectName(QStringLiteral("registrationTableCard"));
    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(1, 1, 1, 1);
    card->setSpacing(0);
    QList<paintedrows::Caption> captions;
    const char *keys[] = {"sr_no", "tax_name", "tax_number", "actions"};
    for (int index = 0; index < 4; ++index)
        captions.append({l10n::tr(keys[index]), kRegistrationParts[index]});
    m_captions = paintedrows::captionBand(captions, m_card);
    m_captions->setFixedHeight(kCaptionHeight);
    card->addWidget(m_captions);
    // The column functions stand in RegistrationColumn order. The last function names a row by its
    // place, so that name can pass to another registration when the list changes.
    m_model = new RegistrationModel(
        {
            {QStringLiteral("sr_no"), [](const RegistrationRow &row) { return QString::number(row.position + 1); }},
            {QStringLiteral("tax_name"), [](const RegistrationRow &row) { return row.registration.taxLabel; }},
            {QStringLiteral("tax_number"), [](const RegistrationRow &row) { return row.registration.taxRegNo; }},
            {QStringLiteral("actions"), [](const RegistrationRow &) { return QString(); }},
        },
        [](const RegistrationRow &row) { return QString::number(row.position); }, this);
    m_table = paintedrows::listView(
        m_model, kRegistrationParts, [] { return false; }, m_card);
    m_table->setObjectName(QStringLiteral("registrationTable"));
    m_table->verticalHeader()->setDefaultSectionSize(kRegistrationRowHeight);
    // A phone's number column is narrower than the header's usual least.
    m_table->horizontalHeader()->setMinimumSectionSize(1);
    m_table->setItemDelegate(new RegistrationDelegate(
        m_phone, [this](int row, int) { openEdit(row); }, m_table));
    card->addWidget(m_table, 1);
    m_lists->addWidget(m_card);
    contentColumn->addLayout(m_lists, 1);
    m_body->addWidget(content);
    column->addLayout(m_body, 1);

    // Belongs to no layout: relayout() places it by coordinates, over the content.
    m_floatingAdd =
        screenparts::floatingAddButton(l10n::tr("add_registration"), QStringLiteral("floatingAddRegistration"), this);
    connect(m_floatingAdd, &QPushButton::clicked, this, &TaxRegistration::openAdd);

    connect(&m_provider, &TaxProvider::changed, this, &TaxRegistration::refresh);
    relayout();
}

// Defined here, where Bars is a complete type, as the unique_ptr needs for deleting it.
TaxRegistration::~TaxRegistration() = default;

bool TaxRegistration::isLoaderShown() const
{
    return m_body->currentIndex() == 0;
}

QRect TaxRegistration::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // Shares the delegate's geometry, and visualRect() accounts for scrolling, so the result
    // matches the painted picture.
    return editPictureIn(m_table->visualRect(m_model->index(row, ActionsColumn)), m_phone);
}

void TaxRegistration::refresh()
{
    // Fills the model before choosing the page, so the table is up to date when shown. Two
    // registrations and no load running give page 1 with the card; an empty list during a load
    // gives the loader, with the empty state ready behind it.
    m_model->replaceRecords(registrationRowsOf(m_provider.registrations()));
    m_body->setCurrentIndex(m_provider.isRegistrationLoading() ? 0 : 1);
    m_lists->setCurrentWidget(m_provider.registrations().isEmpty() ? m_empty : m_card);
}

void TaxRegistration::openAdd()
{
    TaxRegistrationDialog::present(m_provider, false, std::nullopt, this);
}

void TaxRegistration::openEdit(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        TaxRegistrationDialog::present(m_provider, true, m_model->record(row).registration, this);
}

void TaxRegistration::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TaxRegistration::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    // Set before the load is queued, so a second showing cannot queue another; later showings only
    // lay the screen out again.
    m_opened = true;
    // Waits for the event loop so the showing finishes first; with this as context, the call is
    // dropped if the screen is destroyed before.
    QTimer::singleShot(0, this, [this] {
        // Capture-less: the screen may be closed while the list loads.
        auto opening = [](TaxProvider *provider, QPointer<TaxRegistration> self) -> QCoro::Task<> {
            // Parameters are copied into the coroutine's frame and outlive the lambda, which
            // captures would not.
            auto loading = provider->getTaxRegistrationNo();
            co_await std::move(loading);
            // The pointer is tested first because the screen may be gone after the wait. A hidden
            // screen or a number already present also ends it here; otherwise the add form opens.
            if (!self || !self->isVisible() || provider->hasTaxRegistrationNo())
                co_return;
            self->openAdd();
        };
        QCoro::connect(opening(&m_provider, QPointer<TaxRegistration>(this)), this, [] {});
    });
}

void TaxRegistration::relayout()
{
    const bool phone = Responsive::isMobile(this);
    // Compared before m_phone is overwritten. It starts as false, so a first layout on a phone
    // counts as a change and restyles the captions, while a first wide layout leaves them as
    // built.
    const bool changed = phone != m_phone;
    m_phone = phone;
    m_bars->show(phone);
    m_heading->setVisible(!phone);
    m_floatingAdd->setVisible(phone);
    if (phone)
        screenparts::placeFloating(m_floatingAdd, this);
    if (changed) {
        // Captions wrap on a phone, where a column can be narrower than its word.
        for (QLabel *caption : m_captions->findChildren<QLabel *>()) {
            AppTextStyles::semiBold(phone ? 12 : 14).applyTo(caption);
            caption->setIndent(cellIndentOf(phone));
            caption->setWordWrap(phone);
        }
        // The delegate reads m_phone itself and no record has changed, so the repaint has to be
        // asked for.
        m_table->viewport()->update();
    }
    refresh();
}

}   // namespace tax
