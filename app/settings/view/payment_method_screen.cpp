/*
 * Shows the payment methods as a painted list, in columns on wide windows and as cards on narrow
 * ones, with a switch and a pencil drawn into the rows. Each change signal from the provider makes
 * refresh() put its records into the model, from which the delegate paints. A press on a drawn
 * control comes back as a row and a control number and leads to toggle() or edit(). While a status
 * change is under way, m_switching holds the asked status by method id and overrides the stored
 * one on screen. relayout() sets m_narrow, which painting and hit areas both follow.
 */
#include "settings/view/payment_method_screen.h"

#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/payment_method_dialog.h"
#include "settings/view/settings_app_bars.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/table/list_screen.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace settings {

namespace {

using Method = shop::OfflinePaymentMethodDataModel;
using MethodModel = RecordTableModel<Method>;

// The values index kColumnParts, the caption keys and the model's columns, so all of these have to
// keep the same order.
enum Column { NumberColumn = 0, NameColumn = 1, SwitchColumn = 2, EditColumn = 3 };
// The values are the positions of the rectangles in the list that controlsIn() returns.
enum Control { SwitchControl = 0, EditControl = 1 };

// The column captions' proportions on wide windows.
constexpr int kColumnParts[] = {1, 2, 2, 2};

constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 24;
constexpr int kPencilSize = 28;
constexpr int kControlGap = 12;
constexpr int kWideRowHeight = 56;
constexpr int kCardHeight = 92;
constexpr int kCardPadding = 14;

// Cash is what every shop takes: it stays on and keeps its name.
bool isProtected(const Method &method)
{
    // The name is compared exactly, with case: "cash" is an ordinary method, while any record
    // named "Cash" is protected whatever its id.
    return method.paymentMethodName == QLatin1String("Cash");
}

// A control that a cell does not hold keeps a null rectangle, which contains no point.
struct Controls {
    QRect toggle;
    QRect pencil;
};

// The card's first line, which the number and the controls share.
QRect firstLine(const QRect &card)
{
    // A card at 0,0 of 300 by 80 gives a line at 14,6 of 272 by 34: the upper half less the 6
    // pixels at the top, padded by 14 on both sides.
    return QRect(card.left() + kCardPadding, card.top() + 6, card.width() - 2 * kCardPadding, card.height() / 2 - 6);
}

// Where the controls of an entry are. Wide: the switch in its column's
// middle, the pencil in its own; narrow: both at the end of the card's
// first line.
Controls controlsOf(const QRect &cell, int column, bool narrow)
{
    Controls controls;
    if (narrow) {
        const QRect line = firstLine(paintedrows::cardRect(cell));
        const int middle = line.center().y();
        // QRect::right() is left + width - 1, hence the added 1. With a line from x 14 and 272
        // wide, right() is 285 and the pencil starts at 258, ending flush with the line.
        controls.pencil = QRect(line.right() + 1 - kPencilSize, middle - kPencilSize / 2, kPencilSize, kPencilSize);
        // Placed leftwards from the pencil: with the pencil at 258, the switch starts at 258 - 12
        // - 40 = 206.
        controls.toggle = QRect(controls.pencil.left() - kControlGap - kSwitchWidth, middle - kSwitchHeight / 2,
                                kSwitchWidth, kSwitchHeight);
    } else if (column == SwitchColumn) {
        controls.toggle = paintedrows::centredIn(cell, kSwitchWidth, kSwitchHeight);
    } else if (column == EditColumn) {
        controls.pencil = paintedrows::centredIn(cell, kPencilSize, kPencilSize);
    }
    return controls;
}

// Paints the entries and reports where their controls are. Both jobs take the rectangles from
// controlsOf(), so a control is pressed where it is drawn; a change of geometry belongs there and
// not in paint().
class PaymentMethodDelegate : public paintedrows::PaintedDelegate {
public:
    PaymentMethodDelegate(const PaymentMethodScreen &screen, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_screen(screen)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds as long as the view shows the MethodModel directly; a proxy model in
        // between would break it.
        const auto *model = static_cast<const MethodModel *>(index.model());
        const Method &method = model->record(index.row());
        const bool narrow = m_screen.isNarrow();
        const int row = index.row();
        painter->save();
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        if (narrow) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            painter->setPen(theme::color(theme::kTextPrimary));
            // The column plays no part in the narrow layout, where one cell carries the whole
            // card.
            const Controls controls = controlsOf(option.rect, NumberColumn, true);
            QRect number = firstLine(card);
            // The number's text ends one gap before the switch, at x 194 when the switch starts at
            // 206. Protected entries keep this room free although no controls are drawn for them.
            number.setRight(controls.toggle.left() - kControlGap);
            painter->drawText(number, Qt::AlignLeft | Qt::AlignVCenter,
                              l10n::tr("sr_no") + QLatin1Char(' ') + QString::number(row + 1));
            // The lower half of the card, less 6 pixels at the bottom to match those above the
            // first line.
            const QRect second(card.left() + kCardPadding, card.top() + card.height() / 2,
                               card.width() - 2 * kCardPadding, card.height() / 2 - 6);
            painter->drawText(
                second, Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(l10n::tr("setting_method_name") + QStringLiteral(": ") + method.paymentMethodName,
                                   Qt::ElideRight, second.width()));
            // A protected entry gets neither switch nor pencil, in the cards as in the columns
            // below.
            if (!isProtected(method)) {
                paintedrows::paintSwitch(painter, controls.toggle, m_screen.isSwitchShownOn(row),
                                         m_screen.isSwitchBusy(row));
                paintedrows::paintPencil(painter, controls.pencil);
            }
        } else {
            painter->setPen(theme::color(theme::kTextPrimary));
            const QRect text = option.rect.adjusted(16, 0, -16, 0);
            switch (index.column()) {
            case NumberColumn:
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::number(row + 1));
                break;
            case NameColumn:
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(method.paymentMethodName, Qt::ElideRight, text.width()));
                break;
            case SwitchColumn:
                if (!isProtected(method))
                    paintedrows::paintSwitch(painter, controlsOf(option.rect, SwitchColumn, false).toggle,
                                             m_screen.isSwitchShownOn(row), m_screen.isSwitchBusy(row));
                break;
            case EditColumn:
                if (!isProtected(method))
                    paintedrows::paintPencil(painter, controlsOf(option.rect, EditColumn, false).pencil);
                break;
            default:
                break;
            }
            // Each cell draws its own piece of the separator, and the pieces join into a line
            // under the row.
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        // Protected rows report rectangles too, though nothing is painted there; toggle() and
        // edit() turn such presses down. In the wide layout at most one of the two is not null.
        const Controls controls = controlsOf(cell, index.column(), m_screen.isNarrow());
        return {controls.toggle, controls.pencil};
    }

private:
    const PaymentMethodScreen &m_screen;
};

}   // namespace

PaymentMethodScreen::~PaymentMethodScreen() = default;

// Builds the widgets from top to bottom and calls refresh() and relayout() last, since these two
// use the buttons, the header, the model, the view and the pages without checking that they exist.
PaymentMethodScreen::PaymentMethodScreen(SettingProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    QVBoxLayout *column = paintedrows::whiteScreenColumn(this, QStringLiteral("PaymentMethodScreen"));
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_payment_methods"), column, this);

    QVBoxLayout *content = paintedrows::contentColumn();
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_heading = new QLabel(l10n::tr("setting_select_payment_type"), this);
    AppTextStyles::semiBold(18).applyTo(m_heading);
    // With an ignored width hint a long translated heading is cut short instead of forcing the
    // row, and with it the screen, to be wider.
    m_heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_heading, 1);
    // Keeps the buttons at the end where the heading is hidden.
    top->addStretch(0);
    m_sync = paintedrows::topRowButton(QStringLiteral("paymentMethodSync"), QStringLiteral("assets/chrome/sync.svg"),
                                       QStringLiteral("outlined"), theme::color(theme::kBrandTeal), this);
    // The empty callback is enough because the list is taken over in refresh(), on the provider's
    // change signal.
    connect(m_sync, &QPushButton::clicked, this,
            [this] { QCoro::connect(m_provider.fetchPaymentMethods(), this, [] {}); });
    top->addWidget(m_sync);
    m_add = paintedrows::topRowButton(QStringLiteral("paymentMethodAdd"),
                                      QStringLiteral("assets/void_reason/add_reason.svg"), QStringLiteral("primary"),
                                      QColor(Qt::white), this);
    m_add->setText(l10n::tr("add"));
    // No method is handed over, which puts the dialog into its adding form.
    connect(m_add, &QPushButton::clicked, this,
            [this] { PaymentMethodDialog::present(m_provider, std::nullopt, this); });
    top->addWidget(m_add);
    content->addLayout(top);
    content->addSpacing(12);

    QList<paintedrows::Caption> captions;
    const char *keys[] = {"sr_no", "setting_method_name", "setting_active_deactive", "edit"};
    for (int index = 0; index < 4; ++index) {
        // The switch and the pencil are centred in their cells, so their captions are centred as
        // well.
        const Qt::Alignment align = index == SwitchColumn || index == EditColumn ? Qt::AlignHCenter : Qt::AlignLeft;
        captions.append({l10n::tr(keys[index]), kColumnParts[index], align});
    }
    m_header = paintedrows::captionBand(captions, this);
    m_header->setObjectName(QStringLiteral("paymentMethodHeader"));
    content->addWidget(m_header);

    // The delegate draws from the records and not from these texts, so the number and edit columns
    // can leave theirs empty.
    m_model = new MethodModel(
        {
            {QStringLiteral("sr_no"), [](const Method &) { return QString(); }},
            {QStringLiteral("setting_method_name"), [](const Method &method) { return method.paymentMethodName; }},
            {QStringLiteral("setting_active_deactive"),
             [](const Method &method) { return QString::number(method.status); }},
            {QStringLiteral("edit"), [](const Method &) { return QString(); }},
        },
        [](const Method &method) { return QString::number(method.id); }, this);
    // The lambda reads m_narrow at each call, so the view follows later changes of layout.
    m_view = paintedrows::listView(
        m_model, kColumnParts, [this] { return m_narrow; }, this);
    m_view->setObjectName(QStringLiteral("paymentMethodList"));
    m_view->setItemDelegate(new PaymentMethodDelegate(
        *this,
        [this](int row, int control) {
            if (control == SwitchControl)
                toggle(row);
            else
                edit(row);
        },
        m_view));
    m_body = paintedrows::listPages(m_view, nullptr, this);
    content->addLayout(m_body, 1);
    column->addLayout(content, 1);

    connect(&m_provider, &SettingProvider::changed, this, &PaymentMethodScreen::refresh);
    refresh();
    relayout();
}

bool PaymentMethodScreen::isLoaderShown() const
{
    return paintedrows::isLoaderShown(m_body);
}

void PaymentMethodScreen::refresh()
{
    const bool loading = m_provider.isPaymentMethodsLoading();
    // No second download can be started from the button while one is running.
    m_sync->setEnabled(!loading);
    m_model->replaceRecords(m_provider.paymentMethods());
    // Comes after replaceRecords(), because the choice of page depends on the new row count.
    paintedrows::showListPage(m_body, loading, m_model->rowCount() == 0);
    m_view->viewport()->update();
}

void PaymentMethodScreen::toggle(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, not a reference: the provider may signal a change during the request, and refresh()
    // then replaces the model's records.
    const Method method = m_model->record(row);
    // The block applies to one method id, so a second press on the same switch is ignored while
    // other methods can still be switched.
    if (isProtected(method) || m_switching.contains(method.id))
        return;
    // The record stays as stored until the server has taken the change;
    // only the switch shows the asked status meanwhile.
    const int asked = method.status == 1 ? 0 : 1;
    m_switching.insert(method.id, asked);
    // m_switching is not part of the model, so no model signal would bring about this repaint.
    m_view->viewport()->update();
    auto switching = m_provider.updatePaymentMethod(
        SettingProvider::paymentMethodUpdateBody(method, method.paymentMethodName, asked));
    // The id is captured and not the row, because the list may have been replaced by the time the
    // answer comes and the row may then hold another method. If the screen is destroyed first, the
    // callback does not run.
    QCoro::connect(std::move(switching), this, [this, id = method.id](bool) {
        // Accepted: the list has been downloaded again. Refused: the provider
        // said so and the switch falls back to the stored status.
        m_switching.remove(id);
        m_view->viewport()->update();
    });
}

// The dialog gets its own copy of the record, so a refresh of the list while it is open does not
// alter what it edits.
void PaymentMethodScreen::edit(int row)
{
    if (row < 0 || row >= m_model->rowCount() || isProtected(m_model->record(row)))
        return;
    PaymentMethodDialog::present(m_provider, m_model->record(row), this);
}

bool PaymentMethodScreen::isSwitchShownOn(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    const Method &method = m_model->record(row);
    // The asked status wins over the stored one: with 1 stored and 0 asked, the switch shows off
    // until the entry leaves m_switching.
    return m_switching.value(method.id, method.status) == 1;
}

bool PaymentMethodScreen::isSwitchBusy(int row) const
{
    // The range is tested first, so record() is not called with a row the model does not have.
    return row >= 0 && row < m_model->rowCount() && m_switching.contains(m_model->record(row).id);
}

// Where the row's switch is, from the same geometry the delegate paints with; an empty rectangle
// for a row out of range or a protected method.
QRect PaymentMethodScreen::switchRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount() || isProtected(m_model->record(row)))
        return {};
    // In the narrow layout the card is drawn in the number column's cell, so the controls are
    // found from there.
    const int column = m_narrow ? NumberColumn : SwitchColumn;
    return controlsOf(paintedrows::cellRect(m_view, row, column), column, m_narrow).toggle;
}

QRect PaymentMethodScreen::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount() || isProtected(m_model->record(row)))
        return {};
    const int column = m_narrow ? NumberColumn : EditColumn;
    return controlsOf(paintedrows::cellRect(m_view, row, column), column, m_narrow).pencil;
}

void PaymentMethodScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PaymentMethodScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Show events return whenever the screen is shown again; the flag limits the automatic
    // download to the first one, and later updates come from the sync button or the provider.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, so the screen shows before the download.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_provider.fetchPaymentMethods(), this, [] {}); });
}

// Fits the app bars, heading, captions, sync text and list to the window's width. It runs at
// construction and on each resize and show, so it has to bear being repeated with the same result.
void PaymentMethodScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_appBars->showFor(narrow);
    m_heading->setVisible(!narrow);
    paintedrows::fitCaptionBand(m_header, narrow);
    m_sync->setText(l10n::tr(narrow ? "setting_sync" : "setting_sync_payment_type"));
    // Set before showNarrow(), since the view and the delegate read m_narrow while the rows are
    // laid out and painted anew.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kColumnParts, narrow, kCardHeight, kWideRowHeight);
}

}   // namespace settings
