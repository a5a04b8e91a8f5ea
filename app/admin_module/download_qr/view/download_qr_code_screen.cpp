/*
 * Builds the screen on which an administrator lists tables, binds QR identifiers to them and
 * downloads codes and standees. State shared between the widgets lives in DownloadQrPageProvider:
 * clicks and edits call it, its changed signal runs DownloadQrCodeScreen::refresh, and that passes
 * the new state down to the visible panel. One panel shows at a time: the table list, which stays
 * alive, or the take-away or custom panel, which are created on demand and deleted on leaving. The
 * table and take-away panels hold a wide and a phone layout and pick one in refresh; the button
 * pair and the custom panel follow the window's width themselves. Exports build a helper from the
 * storefront address and run under a progress dialog. The provider is held by reference, so it
 * must outlive these widgets.
 */
#include "admin_module/download_qr/view/download_qr_code_screen.h"

#include "admin_module/download_qr/export/downlode_qr_helper.h"
#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "admin_module/download_qr/view/standee_views.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/icons.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace downloadqr {

namespace {

// The accent colour in stylesheet form. It is put into the sheets through arg, so it must stay a
// colour that Qt stylesheets can read.
constexpr auto kTeal = "#0AA89E";

// The base style of the solid buttons. Several callers adapt it by replacing the literal pieces
// "padding:6px 12px" and "font-weight:600" in the sheet; if those pieces are reworded here, the
// replacements match nothing and do so silently.
QPushButton *filled(const QString &text, QWidget *parent, const char *name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;"
                                         "padding:6px 12px;font-weight:600}"
                                         "QPushButton:disabled{background:#E0E0E0;color:#757575}")
                              .arg(QLatin1String(kTeal)));
    return button;
}

// A white download icon of `size` before the button's text.
void withDownloadIcon(QPushButton *button, int size)
{
    button->setIcon(QIcon(svgPixmap(QStringLiteral("assets/download.svg"), QSize(size, size), QColor(Qt::white), 2)));
    button->setIconSize(QSize(size, size));
}

// A 32 x 32 filled square with a white download icon.
QPushButton *filledSquare(QWidget *parent, const char *name)
{
    QPushButton *button = filled(QString(), parent, name);
    // The normal side padding would leave 32 - 2 * 12 = 8 pixels of width, too little for the 18
    // pixel icon, so the padding is dropped.
    button->setStyleSheet(
        button->styleSheet().replace(QStringLiteral("padding:6px 12px"), QStringLiteral("padding:0")));
    withDownloadIcon(button, 18);
    button->setFixedSize(32, 32);
    return button;
}

// A 32 x 32 outlined square holding a dark icon asset.
QPushButton *outlinedSquare(const QString &asset, QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(svgPixmap(asset, QSize(20, 20), QColor(0x21, 0x21, 0x21), 2)));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(32, 32);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:white;border:1px solid #BDBDBD;border-radius:6px;padding:0}"
                       "QPushButton:hover{border-color:%1}")
            .arg(QLatin1String(kTeal)));
    return button;
}

// Swaps the button's whole stylesheet between the chosen and the idle look. The state is also
// stored as the dynamic property "active", so it can be read back without parsing the sheet.
void setActive(QPushButton *button, bool active)
{
    button->setStyleSheet(active ? QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:"
                                                  "6px;font-size:16px;padding:0 16px}")
                                       .arg(QLatin1String(kTeal))
                                 : QStringLiteral("QPushButton{background:#EEEEEE;color:black;border:none;"
                                                  "border-radius:6px;font-size:16px;padding:0 16px}"));
    button->setProperty("active", active);
}

// The soft shadow under a card.
void softShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 30));
    // The widget takes ownership of the effect, and a widget holds one effect at a time, so an
    // effect set on it later replaces and deletes this shadow.
    widget->setGraphicsEffect(shadow);
}

// A framed white card, with the soft shadow the list and take-away cards have.
QFrame *card(QWidget *parent, bool shadow = true)
{
    auto *frame = new QFrame(parent);
    // The rule below matches this object name, which keeps the border off child labels, since
    // QLabel is a QFrame too. A caller that renames the frame must also change the selector, as
    // phoneCard does.
    frame->setObjectName(QStringLiteral("qrCard"));
    frame->setStyleSheet(QStringLiteral("QFrame#qrCard{background:white;border:1px solid #E0E0E0;border-radius:8px}"));
    if (shadow)
        softShadow(frame);
    return frame;
}

// Builds a coloured title band. `stretch` needs an entry for each title, because it is indexed in
// step with them. `first` may be null; otherwise it goes in front of the titles with no stretch
// and keeps its own width. The first title is left-aligned and the others are centred.
QWidget *header(const QStringList &titles, const QList<int> &stretch, QWidget *first, QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("qrHeader"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#qrHeader{background:#B2DFDB} QLabel{font-weight:600;font-size:14px}"));
    band->setFixedHeight(45);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(10, 0, 10, 0);
    if (first)
        row->addWidget(first);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *label = new QLabel(titles[i], band);
        label->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        row->addWidget(label, stretch[i]);
    }
    return band;
}

// Runs an export of the helper under the progress dialog.
void download(QWidget *context, std::function<void()> task)
{
    // The task is handed over to the dialog, and nothing is left to do when it ends, hence the
    // empty callback. `context` is both the widget passed to the dialog and the object whose life
    // bounds that callback.
    QCoro::connect(showDownloadingQrDialog(context, std::move(task)), context, [] {});
}

// Made anew for each export or download, so the helper works with the storefront address as the
// provider gives it at that moment.
DownlodeQrHelper helperOf(const DownloadQrPageProvider &provider)
{
    return DownlodeQrHelper(provider.storefront());
}

}   // namespace

// The bulk pair for the ticked rows. The provider is not kept as a member but captured by
// reference in the click handlers. `isCompact` forces the small size even in a wide window, which
// the phone header of the list uses.
DynamicQrDownloadButtons::DynamicQrDownloadButtons(DownloadQrPageProvider &provider, bool isCompact, QWidget *parent)
    : QWidget(parent), m_isCompact(isCompact)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_qr = filled(QString(), this, "bulkQrButton");
    m_standee = filled(QString(), this, "bulkStandeeButton");
    row->addWidget(m_qr);
    row->addWidget(m_standee);
    // The ticked rows are not copied at the click: the helper is given the provider itself and
    // reads from it when the task runs.
    connect(m_qr, &QPushButton::clicked, this,
            [this, &provider] { download(this, [&provider] { helperOf(provider).downloadSelectedQrPdf(provider); }); });
    connect(m_standee, &QPushButton::clicked, this, [this, &provider] {
        download(this, [&provider] { helperOf(provider).downloadSelectedStandeePdf(provider); });
    });
    fit();
    // The labels and the size follow the window's width.
    Responsive::followWindow(this, [this] { fit(); });
}

// Applies labels and sizes for the current width and may run any number of times. The labels
// depend on the width alone, the size on the width or the compact flag: in a wide window a compact
// pair keeps the long labels but gets 16 pixel icons, 12 pixel text and a 40 x 40 minimum instead
// of 18, 16 and 150 x 50.
void DynamicQrDownloadButtons::fit()
{
    const bool narrow = Responsive::isMobile(this);
    const bool compact = m_isCompact || narrow;
    m_qr->setText(narrow ? l10n::tr("downlode_qr_qr") : l10n::tr("downlode_qr_qr_code"));
    m_standee->setText(narrow ? l10n::tr("downlode_qr_standee") : l10n::tr("downlode_qr_standee_design"));
    for (QPushButton *button : {m_qr, m_standee}) {
        withDownloadIcon(button, compact ? 16 : 18);
        QFont font = button->font();
        // This size holds because the sheet from filled() sets no font-size; a size in the sheet
        // would win over the font set here.
        font.setPixelSize(compact ? 12 : 16);
        font.setWeight(QFont::DemiBold);
        button->setFont(font);
        // A minimum and not a fixed size, so a longer translation can still widen the button.
        button->setMinimumSize(compact ? QSize(40, 40) : QSize(150, 50));
    }
}

// Creates both headers, the empty text and the scrolling list once; the rows come later. The
// closing refresh() decides which of these parts show and fills in the rows, so it has to run
// after every part exists.
QrItemsTableWidget::QrItemsTableWidget(DownloadQrPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *frame = card(this);
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    // Desktop: the header band of six columns, select-all in the first.
    m_selectAll = new QCheckBox(l10n::tr("downlode_qr_select_all"));
    m_selectAll->setObjectName(QStringLiteral("qrSelectAll"));
    m_selectAll->setFixedWidth(150);
    // Connected to clicked and not to toggled: refresh() sets this box by code, which emits
    // toggled but not clicked, so the provider hears only of the user's own clicks.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool on) { m_provider.toggleSelectAll(on); });
    m_desktopHeader =
        header({l10n::tr("downlode_qr_table_no"), l10n::tr("downlode_qr_qr_id"), l10n::tr("downlode_qr_qr_code"),
                l10n::tr("downlode_qr_view"), l10n::tr("downlode_qr_standee_design")},
               {1, 2, 1, 1, 1}, m_selectAll, frame);
    column->addWidget(m_desktopHeader);

    // Phone: select-all, free space and the pair, then a divider.
    m_phoneHeader = new QWidget(frame);
    m_phoneHeader->setObjectName(QStringLiteral("qrPhoneHeader"));
    auto *phoneHeader = new QVBoxLayout(m_phoneHeader);
    phoneHeader->setContentsMargins(0, 0, 0, 0);
    phoneHeader->setSpacing(0);
    auto *phoneTop = new QHBoxLayout;
    phoneTop->setContentsMargins(10, 6, 10, 6);
    m_phoneSelectAll = new QCheckBox(l10n::tr("downlode_qr_select_all"), m_phoneHeader);
    m_phoneSelectAll->setObjectName(QStringLiteral("qrPhoneSelectAll"));
    m_phoneSelectAll->setStyleSheet(QStringLiteral("font-weight:600;font-size:14px"));
    connect(m_phoneSelectAll, &QCheckBox::clicked, this, [this](bool on) { m_provider.toggleSelectAll(on); });
    phoneTop->addWidget(m_phoneSelectAll);
    phoneTop->addStretch(1);
    // Made compact, as it shares its line with the select-all box. refresh() shows it once two or
    // more rows are ticked.
    m_bulk = new DynamicQrDownloadButtons(m_provider, true, m_phoneHeader);
    m_bulk->setObjectName(QStringLiteral("phoneBulkButtons"));
    phoneTop->addWidget(m_bulk);
    phoneHeader->addLayout(phoneTop);
    auto *divider = new QFrame(m_phoneHeader);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#E0E0E0"));
    phoneHeader->addWidget(divider);
    column->addWidget(m_phoneHeader);

    m_empty = new QLabel(l10n::tr("downlode_qr_no_data_available"), frame);
    m_empty->setObjectName(QStringLiteral("qrNoData"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setStyleSheet(QStringLiteral("color:grey;font-size:16px;padding:16px"));
    column->addWidget(m_empty);
    m_scroll = new QScrollArea(frame);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(m_scroll);
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // The stretch stays the last item and pushes a short list to the top. refresh() inserts rows
    // by index in front of it.
    m_rows->addStretch(1);
    m_scroll->setWidget(body);
    column->addWidget(m_scroll, 1);
    refresh();
}

// Null has two causes: the key has no row, or the row's state is kept while its line was deleted
// by a change of layout. refresh() treats both alike and builds the line.
QWidget *QrItemsTableWidget::rowOf(const QString &rowKey) const
{
    const auto found = m_rowsByKey.constFind(rowKey);
    return found == m_rowsByKey.constEnd() ? nullptr : found->line.data();
}

// Gives the box of the layout in use. refresh() sets both boxes to the same state, so neither is
// out of date after a switch.
QCheckBox *QrItemsTableWidget::selectAllBox() const
{
    return m_phone ? m_phoneSelectAll : m_selectAll;
}

// Builds the line of one place and wires it to the provider. The shared controls are created here
// and then placed by desktopLine or phoneCard, so that both layouts keep the same behaviour. What
// was typed lives in the row state and not in the widgets, which is how it survives a rebuild.
QWidget *QrItemsTableWidget::buildRow(const DownloadQrPageModel &item)
{
    const QString key = item.rowKey();
    // This reference is used until the widgets are stored below, so nothing in between, the two
    // layout builders included, may add rows to or remove rows from the container.
    Row &state = m_rowsByKey[key];
    if (!state.known) {
        // A row seen for the first time starts from its saved identifier.
        state.known = true;
        state.lastSaved = m_provider.getSavedQrId(item.childNumber, item.floorName, item.childId).value_or(QString());
        state.text = state.lastSaved;
    }
    // Copies for the handlers below: `item` refers to an entry of the caller's list, which is gone
    // by the time a button is pressed.
    const QString number = item.childNumber;
    const int childId = item.childId;
    const QString floor = item.floorName;

    // The controls have no parent yet. desktopLine or phoneCard must adopt each of them, otherwise
    // they would leak and become windows of their own when shown.
    auto *tick = new QCheckBox;
    tick->setObjectName(QStringLiteral("qrRowTick"));
    // Only the table number is sent, not the box's new state: the provider flips its own record,
    // and refresh() then sets the box from that.
    connect(tick, &QCheckBox::clicked, this, [this, number] { m_provider.toggleItemSelection(number); });
    auto *field = new QLineEdit;
    field->setObjectName((m_phone ? QStringLiteral("mobile_qr_id_") : QStringLiteral("qr_id_")) + key);
    field->setPlaceholderText(l10n::tr("downlode_qr_enter_qr_id"));
    // Set before textChanged is connected, so restoring the text does not count as an edit.
    field->setText(state.text);
    QPushButton *save = filled(l10n::tr("downlode_qr_save"), nullptr, "qrRowSave");
    // Hidden explicitly so that the layout does not show it along with the rest of the line.
    // updateUnsaved() brings it up when there is something to save.
    save->setVisible(false);
    QPushButton *qr = filledSquare(nullptr, "qrRowDownload");
    QPushButton *front = outlinedSquare(QStringLiteral("assets/qr_code.svg"), nullptr, "qrRowPreview");

    QWidget *line = m_phone ? phoneCard(key, number, tick, field, save, qr, front, childId)
                            : desktopLine(key, number, tick, field, save, qr, front, childId);
    // From here on refresh() and updateUnsaved() can reach the widgets. Until these are set they
    // treat the row as having no controls.
    state.line = line;
    state.field = field;
    state.save = save;
    state.tick = tick;

    // The handler looks the row up by key on each edit instead of holding a reference, because
    // rows are added and erased while the list is in use.
    connect(field, &QLineEdit::textChanged, this, [this, key](const QString &text) {
        m_rowsByKey[key].text = text;
        updateUnsaved(key);
    });
    // Shared by the Save button and the Enter key. The text is taken at the moment of the press,
    // so the value recorded on success is the one that was sent and not what the field holds by
    // then.
    const auto runSave = [this, key, childId, floor, number] {
        QPointer<QrItemsTableWidget> self(this);
        const QString typed = m_rowsByKey.value(key).text;
        QCoro::connect(m_provider.saveQrId(childId, floor, typed, number), this, [self, key, typed](bool bound) {
            // The answer arrives later, when a filter may already have removed the row. Without
            // the contains check the lookup below would create an empty row for a place that is no
            // longer listed. A refused save changes nothing, so the Save button stays.
            if (!self || !bound || !self->m_rowsByKey.contains(key))
                return;
            // Stored trimmed because updateUnsaved() compares trimmed text: after saving " AB12 "
            // the record is "AB12", and the field no longer counts as changed.
            self->m_rowsByKey[key].lastSaved = typed.trimmed();
            self->updateUnsaved(key);
        });
    };
    connect(save, &QPushButton::clicked, this, runSave);
    // Enter saves only while the Save button shows, so an empty or unchanged identifier is not
    // sent. The row may have lost its button, hence the check for null first.
    connect(field, &QLineEdit::returnPressed, this, [this, key, runSave] {
        if (m_rowsByKey.value(key).save && m_rowsByKey.value(key).save->isVisible())
            runSave();
    });
    connect(qr, &QPushButton::clicked, this, [this, childId, number] {
        download(this, [this, childId, number] { helperOf(m_provider).downloadTableQrPdf(childId, number); });
    });
    connect(front, &QPushButton::clicked, this, [this, childId, number] {
        showStandeeDesignQrDialog(this, m_provider.storefront(), childId, false, number);
    });
    return line;
}

// Lays out the wide form of a row. The columns have to line up with the header band: the same 10
// pixel margins, the 150 pixel first column and the stretches 1, 2, 1, 1, 1. Change one side only
// together with the other.
QWidget *QrItemsTableWidget::desktopLine(const QString &key, const QString &number, QCheckBox *tick, QLineEdit *field,
                                         QPushButton *save, QPushButton *qr, QPushButton *front, int childId)
{
    auto *line = new QWidget;
    line->setObjectName(key);
    line->setFixedHeight(45);
    line->setAttribute(Qt::WA_StyledBackground);
    // Selected by a property: a row key may hold any character.
    line->setProperty("qrLine", true);
    line->setStyleSheet(QStringLiteral("QWidget[qrLine=\"true\"]{background:white;border-bottom:1px solid #EEEEEE}"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(10, 0, 10, 0);
    tick->setParent(line);
    tick->setFixedWidth(150);
    row->addWidget(tick);
    auto *name = new QLabel(number, line);
    name->setObjectName(QStringLiteral("qrRowNumber"));
    name->setStyleSheet(QStringLiteral("font-size:14px"));
    row->addWidget(name, 1);
    // The field and Save share one cell of fixed stretch, so when Save appears only the field
    // gives way and the other columns stay where they are.
    auto *idCell = new QWidget(line);
    idCell->setFixedHeight(40);
    auto *idRow = new QHBoxLayout(idCell);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(8);
    field->setParent(idCell);
    idRow->addWidget(field, 1);
    save->setParent(idCell);
    idRow->addWidget(save);
    row->addWidget(idCell, 2);
    qr->setParent(line);
    row->addWidget(qr, 1, Qt::AlignCenter);
    auto *views = new QWidget(line);
    auto *viewRow = new QHBoxLayout(views);
    viewRow->setContentsMargins(0, 0, 0, 0);
    viewRow->setSpacing(8);
    front->setParent(views);
    // This preview exists in the wide layout only, which is why it is created and connected here
    // and not in buildRow.
    QPushButton *black = outlinedSquare(QStringLiteral("assets/eye.svg"), views, "qrRowBlackPreview");
    viewRow->addWidget(front);
    viewRow->addWidget(black);
    row->addWidget(views, 1, Qt::AlignCenter);
    // Each layout creates its own standee button, with its own label and size, and connects it to
    // the same export.
    QPushButton *standee = filled(l10n::tr("downlode_qr_download"), line, "qrRowStandee");
    withDownloadIcon(standee, 16);
    row->addWidget(standee, 1, Qt::AlignCenter);
    connect(black, &QPushButton::clicked, this,
            [this, childId, number] { showBackStandeeDesignQrDialog(this, m_provider.storefront(), childId, number); });
    connect(standee, &QPushButton::clicked, this, [this, childId, number] {
        download(this, [this, childId, number] { helperOf(m_provider).downloadStandeePdf(childId, number); });
    });
    return line;
}

// Lays out the phone form of a row as a card: tick, number and the two square buttons on top, then
// the field, Save and the standee button below one another. Save takes a line of its own, so the
// card grows when it appears.
QWidget *QrItemsTableWidget::phoneCard(const QString &key, const QString &number, QCheckBox *tick, QLineEdit *field,
                                       QPushButton *save, QPushButton *qr, QPushButton *front, int childId)
{
    // The card's margins around a frame that draws it.
    auto *line = new QWidget;
    line->setObjectName(key);
    auto *margins = new QVBoxLayout(line);
    margins->setContentsMargins(8, 6, 8, 6);
    QFrame *frame = card(line);
    // The new name replaces "qrCard", which the card's rule matches, so the rule is rewritten to
    // match a property instead. Without that the card would lose its border and background, and a
    // key is no fit for a name selector as it may hold any character.
    frame->setObjectName(QStringLiteral("mobile_") + key);
    frame->setProperty("qrCard", true);
    frame->setStyleSheet(
        frame->styleSheet().replace(QStringLiteral("QFrame#qrCard"), QStringLiteral("QFrame[qrCard=\"true\"]")));
    margins->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    tick->setParent(frame);
    top->addWidget(tick);
    top->addSpacing(8);
    auto *name = new QLabel(number, frame);
    name->setObjectName(QStringLiteral("qrRowNumber"));
    name->setStyleSheet(QStringLiteral("font-weight:600;font-size:14px"));
    top->addWidget(name, 1);
    qr->setParent(frame);
    top->addWidget(qr);
    top->addSpacing(6);
    front->setParent(frame);
    top->addWidget(front);
    column->addLayout(top);

    auto *caption = new QLabel(l10n::tr("downlode_qr_enter_qr_id"), frame);
    caption->setStyleSheet(QStringLiteral("font-weight:500;font-size:12px"));
    column->addWidget(caption);
    field->setParent(frame);
    field->setFixedHeight(45);
    column->addWidget(field);
    save->setParent(frame);
    save->setFixedHeight(40);
    column->addWidget(save);
    QPushButton *standee = filled(l10n::tr("downlode_qr_standee_design"), frame, "qrRowStandee");
    withDownloadIcon(standee, 18);
    standee->setFixedHeight(44);
    column->addWidget(standee);
    connect(standee, &QPushButton::clicked, this, [this, childId, number] {
        download(this, [this, childId, number] { helperOf(m_provider).downloadStandeePdf(childId, number); });
    });
    return line;
}

// Decides whether a row offers Save. With "AB12" saved, typing "AB13" shows it, while " AB12 "
// hides it, as outer spaces do not count. An empty field hides it as well, so an identifier cannot
// be cleared from here.
void QrItemsTableWidget::updateUnsaved(const QString &key)
{
    const Row row = m_rowsByKey.value(key);
    // A row whose line was deleted keeps its text but has no button to show.
    if (!row.save)
        return;
    const QString typed = row.text.trimmed();
    row.save->setVisible(!typed.isEmpty() && typed != row.lastSaved);
}

// Brings the list in line with the provider in four steps: a change of layout drops the lines, a
// change of the listed places adds, removes and reorders rows, then each row gets its tick and
// identifier, and last the headers and the empty text are shown or hidden. It can run at any time;
// when nothing changed, the existing lines are left in place.
void QrItemsTableWidget::refresh()
{
    const bool phone = Responsive::isMobile(this);
    if (phone != m_phone) {
        // The other layout's lines are built afresh from the same row state,
        // so typed values and unsaved flags carry over.
        m_phone = phone;
        for (Row &row : m_rowsByKey) {
            // The tick, the field and the buttons are children of the line and go with it. The
            // state is then rewritten with empty pointers, keeping only the text, the last saved
            // identifier and the known flag.
            delete row.line.data();
            row = Row{{}, {}, {}, {}, row.text, row.lastSaved, row.known};
        }
        // Emptying the shown keys makes the comparison below differ, which forces the lines to be
        // built again even though the same places are listed.
        m_shownKeys.clear();
    }
    const QList<DownloadQrPageModel> items = m_provider.getFilteredQrItems();
    QStringList keys;
    for (const DownloadQrPageModel &item : items)
        keys.append(item.rowKey());
    // Rows are touched only if the keys or their order changed. Otherwise a tick or a keystroke
    // would take each line out and put it back.
    if (keys != m_shownKeys) {
        // A row hidden by a filter loses what was typed and not saved.
        for (auto it = m_rowsByKey.begin(); it != m_rowsByKey.end();) {
            if (!keys.contains(it.key())) {
                delete it->line.data();
                // erase returns the next position, so the loop moves on only in the other branch.
                it = m_rowsByKey.erase(it);
            } else {
                // Lines that stay are taken out of the layout but not deleted, and the loop below
                // puts them back in the new order. Going from A, B, C to C, B deletes A, then
                // inserts C at 0 and B at 1.
                if (it->line)
                    m_rows->removeWidget(it->line);
                ++it;
            }
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            QWidget *line = rowOf(keys[i]);
            // Missing lines are those of newly listed places and, after a change of layout, those
            // of all rows.
            if (!line)
                line = buildRow(items[i]);
            m_rows->insertWidget(int(i), line);
        }
        m_shownKeys = keys;
    }
    for (const DownloadQrPageModel &item : items) {
        Row &row = m_rowsByKey[item.rowKey()];
        // Ticks go by table number, as the provider's selection does, and not by row key.
        if (row.tick)
            row.tick->setChecked(m_provider.selectedItems().contains(item.childNumber));
        // Compares with the identifier this row last knew, not with the typed text. As long as the
        // saved one stays the same, an edit in progress is left alone.
        const std::optional<QString> saved = m_provider.getSavedQrId(item.childNumber, item.floorName, item.childId);
        if (saved && *saved != row.lastSaved && row.field) {
            // A newer saved identifier replaces what was typed.
            row.lastSaved = *saved;
            // This runs the textChanged handler, which stores the text and updates the Save
            // button. lastSaved has to be set before it, or the new identifier would for a moment
            // count as unsaved.
            row.field->setText(*saved);
        }
        updateUnsaved(item.rowKey());
    }
    m_selectAll->setChecked(m_provider.isAllSelected());
    m_phoneSelectAll->setChecked(m_provider.isAllSelected());
    // The phone list shows only its empty text when there is nothing to list.
    m_desktopHeader->setVisible(!phone);
    m_phoneHeader->setVisible(phone && !items.isEmpty());
    m_empty->setVisible(items.isEmpty());
    m_scroll->setVisible(!items.isEmpty());
    // The bulk pair is for two or more ticked rows; a single row has its own buttons.
    m_bulk->setVisible(phone && m_provider.selectedItems().size() >= 2);
}

// Builds the wide and the phone form of the take-away entry side by side with one shared text
// field. The field starts under the panel itself, and the closing refresh() moves it into the form
// that is in use.
TakeAwayQrTableWidget::TakeAwayQrTableWidget(DownloadQrPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("takeAwayQrIdField"));
    m_field->setPlaceholderText(l10n::tr("downlode_qr_enter_qr_id"));
    // Filled before textChanged is connected further down, so this first value is not reported as
    // an edit.
    m_field->setText(m_provider.getSavedTakeAwayQrId().value_or(QString()));

    // Desktop: a header band of five columns and one line.
    m_desktop = card(this);
    outer->addWidget(m_desktop);
    auto *column = new QVBoxLayout(m_desktop);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(
        header({l10n::tr("downlode_qr_take_away_qr_code"), l10n::tr("downlode_qr_qr_id"),
                l10n::tr("downlode_qr_qr_code"), l10n::tr("downlode_qr_view"), l10n::tr("downlode_qr_standee_design")},
               {1, 2, 1, 1, 1}, nullptr, m_desktop));
    auto *line = new QWidget(m_desktop);
    line->setFixedHeight(45);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(10, 0, 10, 0);
    auto *name = new QLabel(l10n::tr("downlode_qr_take_away"), line);
    name->setStyleSheet(QStringLiteral("font-size:14px"));
    row->addWidget(name, 1);
    // Holds only the Save button for now. refresh() inserts the field in front of it in the wide
    // layout.
    m_idCell = new QWidget(line);
    m_idCell->setFixedHeight(40);
    auto *idRow = new QHBoxLayout(m_idCell);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(8);
    m_save = filled(l10n::tr("downlode_qr_save"), m_idCell, "takeAwayQrSave");
    idRow->addWidget(m_save);
    row->addWidget(m_idCell, 2);
    QPushButton *qr = filledSquare(line, "takeAwayQrDownload");
    row->addWidget(qr, 1, Qt::AlignCenter);
    QPushButton *view = outlinedSquare(QStringLiteral("assets/qr_code.svg"), line, "takeAwayPreview");
    row->addWidget(view, 1, Qt::AlignCenter);
    QPushButton *standee = filled(l10n::tr("downlode_qr_download"), line, "takeAwayStandeeDownload");
    withDownloadIcon(standee, 16);
    row->addWidget(standee, 1, Qt::AlignCenter);
    column->addWidget(line);

    // Phone: one card.
    m_phone = card(this);
    outer->addWidget(m_phone);
    m_phoneColumn = new QVBoxLayout(m_phone);
    m_phoneColumn->setContentsMargins(12, 12, 12, 12);
    m_phoneColumn->setSpacing(10);
    auto *phoneTop = new QHBoxLayout;
    auto *caption = new QLabel(l10n::tr("downlode_qr_enter_qr_id"), m_phone);
    caption->setStyleSheet(QStringLiteral("font-weight:600;font-size:14px"));
    phoneTop->addWidget(caption, 1);
    QPushButton *phoneView = outlinedSquare(QStringLiteral("assets/qr_code.svg"), m_phone, "takeAwayPhonePreview");
    phoneView->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none}"));
    phoneTop->addWidget(phoneView);
    m_phoneColumn->addLayout(phoneTop);
    // Remembers where the shared field belongs: the caption row is the only item so far, so the
    // slot is 1, between that row and the Set button. Items added above this point move the slot
    // by themselves.
    m_phoneFieldSlot = m_phoneColumn->count();
    m_setQr = new QPushButton(l10n::tr("downlode_qr_set_qr_code"), m_phone);
    m_setQr->setObjectName(QStringLiteral("takeAwaySetQrCode"));
    m_setQr->setCursor(Qt::PointingHandCursor);
    m_setQr->setFixedHeight(45);
    m_setQr->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:6px;"
                                          "font-weight:600;font-size:14px}"
                                          "QPushButton:disabled{background:#E0E0E0;color:#616161}")
                               .arg(QLatin1String(kTeal)));
    m_phoneColumn->addWidget(m_setQr);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    auto *phoneQr = new QPushButton(l10n::tr("downlode_qr_qr_code_download"), m_phone);
    phoneQr->setObjectName(QStringLiteral("takeAwayPhoneQrDownload"));
    phoneQr->setCursor(Qt::PointingHandCursor);
    phoneQr->setFixedHeight(45);
    phoneQr->setStyleSheet(QStringLiteral("QPushButton{background:white;color:black;border:1px solid black;"
                                          "border-radius:6px;font-weight:500;font-size:13px}"));
    QPushButton *phoneStandee = filled(l10n::tr("downlode_qr_standee_design"), m_phone, "takeAwayPhoneStandee");
    phoneStandee->setFixedHeight(45);
    // Relies on the literal "font-weight:600" in the sheet from filled().
    phoneStandee->setStyleSheet(phoneStandee->styleSheet().replace(QStringLiteral("font-weight:600"),
                                                                   QStringLiteral("font-weight:500;font-size:13px")));
    pair->addWidget(phoneQr, 1);
    pair->addWidget(phoneStandee, 1);
    m_phoneColumn->addLayout(pair);
    outer->addStretch(1);

    // The pending text starts as the saved identifier: nothing counts as unsaved.
    const QString start = m_field->text();
    // Put off until control returns to the event loop. The panel is created from within the
    // screen's refresh(), before its pointer is stored there, so a changed signal sent right now
    // would enter that refresh() a second time while it still sees no panel. With the panel as
    // context, the call is dropped if the panel is deleted first.
    QTimer::singleShot(0, this, [this, start] { m_provider.setTakeAwayQrId(start); });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) { m_provider.setTakeAwayQrId(text); });
    // Shared by Save and Set. While a save is running a further press is ignored. The result is
    // not used here, because refresh() reads the outcome from the provider.
    const auto runSave = [this] {
        if (m_provider.isSaving())
            return;
        QCoro::connect(m_provider.saveTakeAwayQrId(m_field->text()), this, [](bool) {});
    };
    connect(m_save, &QPushButton::clicked, this, runSave);
    connect(m_setQr, &QPushButton::clicked, this, runSave);
    const auto qrDownload = [this] { download(this, [this] { helperOf(m_provider).downloadTakeAwayQrPdf(); }); };
    const auto standeeDownload = [this] {
        download(this, [this] { helperOf(m_provider).downloadTakeAwayStandeePdf(); });
    };
    // The take-away preview has no table, so it passes 0 as the id, true for take-away and an
    // empty number.
    const auto preview = [this] { showStandeeDesignQrDialog(this, m_provider.storefront(), 0, true, QString()); };
    connect(qr, &QPushButton::clicked, this, qrDownload);
    connect(phoneQr, &QPushButton::clicked, this, qrDownload);
    connect(standee, &QPushButton::clicked, this, standeeDownload);
    connect(phoneStandee, &QPushButton::clicked, this, standeeDownload);
    connect(view, &QPushButton::clicked, this, preview);
    connect(phoneView, &QPushButton::clicked, this, preview);
    refresh();
}

// Moves the shared field into the form in use, shows that form and sets the buttons from the
// provider's state. The field's parent tells where it is now, so repeated calls with the same
// width move nothing.
void TakeAwayQrTableWidget::refresh()
{
    const bool phone = Responsive::isMobile(this);
    // One field serves both layouts, so what was typed stays when the width changes.
    if (phone && m_field->parentWidget() != m_phone) {
        // Taking a new parent also takes the field out of the layout it was in, so no explicit
        // removal is needed.
        m_field->setParent(m_phone);
        m_field->setFixedHeight(45);
        m_phoneColumn->insertWidget(m_phoneFieldSlot, m_field);
    } else if (!phone && m_field->parentWidget() != m_idCell) {
        m_field->setParent(m_idCell);
        // The phone form fixed the height at 45, which sets both the minimum and the maximum. Both
        // are released here so that the field fits the 40 pixel cell.
        m_field->setMinimumHeight(0);
        m_field->setMaximumHeight(QWIDGETSIZE_MAX);
        // The cast holds because the constructor gave this cell a QHBoxLayout; it must change if
        // that layout does. The field goes before Save and takes the spare width.
        static_cast<QHBoxLayout *>(m_idCell->layout())->insertWidget(0, m_field, 1);
    }
    // Changing a widget's parent hides it, so it has to be shown again.
    m_field->show();
    m_desktop->setVisible(!phone);
    m_phone->setVisible(phone);
    const bool saving = m_provider.isSaving();
    const bool unsaved = m_provider.hasUnsavedTakeAwayChanges();
    m_field->setEnabled(!saving);
    m_save->setVisible(unsaved);
    m_save->setEnabled(!saving);
    // The phone button stays in view and is greyed out, whereas the wide Save button is hidden. It
    // can be pressed only when no save is running, there is a change, and the text is more than
    // spaces.
    m_setQr->setEnabled(!saving && unsaved && !m_field->text().trimmed().isEmpty());
}

// Two sections, one for a review link and one for a link of the user's choice, over a shared
// preview. The fields hold what is being typed; the links behind the preview are copied from them
// only when Generate is pressed, and at most one of the two links is set.
CustomQrCodeWidget::CustomQrCodeWidget(DownloadQrPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    // No shadow here, unlike the list and take-away cards.
    QFrame *frame = card(scroll, false);
    scroll->setWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(1, 1, 1, 12);
    column->addWidget(header({l10n::tr("downlode_qr_custom_qr_code")}, {1}, nullptr, frame));
    auto *sections = new QBoxLayout(QBoxLayout::LeftToRight);
    m_sections = sections;
    sections->setContentsMargins(12, 12, 12, 0);
    sections->setSpacing(12);
    // Creates one section and hands the new widgets back through the reference parameters, which
    // are bound to the panel's members. `prefix` gives the object names, for instance
    // "reviewField", "reviewGenerate" and "reviewClear".
    const auto section = [&](const QString &label, const QString &hint, QLineEdit *&field, QPushButton *&generate,
                             QPushButton *&clear, QLabel *&invalid, const char *prefix) {
        auto *box = new QFrame(frame);
        box->setObjectName(QStringLiteral("qrSection"));
        box->setStyleSheet(QStringLiteral("QFrame#qrSection{border:1px solid #BDBDBD;border-radius:8px}"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 12, 12, 12);
        auto *caption = new QLabel(label, box);
        caption->setStyleSheet(QStringLiteral("font-weight:600;font-size:12px"));
        inner->addWidget(caption);
        field = new QLineEdit(box);
        field->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Field"));
        field->setPlaceholderText(hint);
        inner->addWidget(field);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        generate = filled(l10n::tr("downlode_qr_generate_qr_code"), box, "generate");
        generate->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Generate"));
        clear = filled(l10n::tr("downlode_qr_clear"), box, "clear");
        clear->setObjectName(QString::fromLatin1(prefix) + QStringLiteral("Clear"));
        generate->setFixedHeight(35);
        clear->setFixedHeight(35);
        buttons->addWidget(generate);
        buttons->addWidget(clear);
        buttons->addStretch(1);
        // fit() reaches into these rows by position: Generate at 0, Clear at 1, the stretch at 2.
        // Keep that order when adding to the row.
        m_buttonRows.append(buttons);
        inner->addLayout(buttons);
        invalid = new QLabel(l10n::tr("downlode_qr_enter_a_valid_url"), box);
        invalid->setStyleSheet(QStringLiteral("color:red;font-size:11px"));
        inner->addWidget(invalid);
        inner->addStretch(1);
        sections->addWidget(box, 1);
        // The slot reads the widgets of both sections, so no field may be given a text before the
        // second section exists.
        connect(field, &QLineEdit::textChanged, this, &CustomQrCodeWidget::updateSections);
    };
    section(l10n::tr("downlode_qr_google_review_qr_code_table_standee"),
            QStringLiteral("g.page/r/your-restaurant/review"), m_reviewField, m_reviewGenerate, m_reviewClear,
            m_reviewInvalid, "review");
    section(l10n::tr("downlode_qr_enter_custom_url"), QStringLiteral("E.g. https://example.com/menu"), m_customField,
            m_customGenerate, m_customClear, m_customInvalid, "custom");
    column->addLayout(sections);
    m_preview = new QWidget(frame);
    m_preview->setObjectName(QStringLiteral("customQrPreview"));
    // The layout installs itself on the preview, which owns it from then on. showPreview() fetches
    // it back through layout().
    new QHBoxLayout(m_preview);
    column->addWidget(m_preview, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // Keeps a trimmed copy, so later typing leaves the preview as it is until the next press. The
    // other section is emptied, and clearing its field runs updateSections(), which turns its
    // Clear button off.
    connect(m_reviewGenerate, &QPushButton::clicked, this, [this] {
        m_googleReviewUrl = m_reviewField->text().trimmed();
        m_customUrl.clear();
        m_customField->clear();
        m_selectedType = QStringLiteral("google");
        showPreview();
    });
    connect(m_customGenerate, &QPushButton::clicked, this, [this] {
        m_customUrl = m_customField->text().trimmed();
        m_googleReviewUrl.clear();
        m_reviewField->clear();
        m_selectedType = QStringLiteral("custom");
        showPreview();
    });
    connect(m_reviewClear, &QPushButton::clicked, this, [this] {
        m_reviewField->clear();
        m_googleReviewUrl.clear();
        // Clearing a section ends the preview only if the preview is its own. With a custom link
        // on show, Clear in the review section leaves that link standing.
        if (m_selectedType == QLatin1String("google"))
            m_selectedType.clear();
        showPreview();
    });
    connect(m_customClear, &QPushButton::clicked, this, [this] {
        m_customField->clear();
        m_customUrl.clear();
        if (m_selectedType == QLatin1String("custom"))
            m_selectedType.clear();
        showPreview();
    });
    // The first run sets the buttons for empty fields. fit() comes after the whole panel is built,
    // because it ends by filling the preview.
    updateSections();
    fit();
    // The arrangement follows the window's width, the preview with it.
    Responsive::followWindow(this, [this] { fit(); });
}

// Arranges the sections and their buttons for the width. It acts only when the width class
// changes, as it also rebuilds the preview, which would be wasteful at every step of a resize.
// m_narrow is empty at first, so the first call goes through.
void CustomQrCodeWidget::fit()
{
    const bool narrow = Responsive::isMobile(this);
    if (m_narrow && *m_narrow == narrow)
        return;
    m_narrow = narrow;
    m_sections->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Wide: Generate 200 and Clear 100 at the start; narrow: halves of the row.
    for (QHBoxLayout *row : std::as_const(m_buttonRows)) {
        for (int i = 0; i < 2; ++i) {
            QWidget *button = row->itemAt(i)->widget();
            button->setMinimumWidth(narrow ? 0 : (i == 0 ? 200 : 100));
            button->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : (i == 0 ? 200 : 100));
            // Narrow: both buttons get stretch 1 and the trailing space 0, so they split the row
            // evenly. Wide: their widths are fixed and the trailing space takes what is left.
            row->setStretch(i, narrow ? 1 : 0);
        }
        row->setStretch(2, narrow ? 0 : 1);
    }
    showPreview();
}

// Sets each section's buttons by its trimmed text. The warning shows only for text that is not a
// valid address, so an untouched field carries no error. Clear works for any text, valid or not.
void CustomQrCodeWidget::updateSections()
{
    const auto apply = [](QLineEdit *field, QPushButton *generate, QPushButton *clear, QLabel *invalid) {
        const QString t = field->text().trimmed();
        const bool valid = DownlodeQrHelper::isValidUrl(t);
        generate->setEnabled(valid);
        clear->setEnabled(!t.isEmpty());
        invalid->setVisible(!t.isEmpty() && !valid);
    };
    apply(m_reviewField, m_reviewGenerate, m_reviewClear, m_reviewInvalid);
    apply(m_customField, m_customGenerate, m_customClear, m_customInvalid);
}

// Throws the old preview away and builds a new one from the chosen type and its stored link. With
// no type or no link nothing is added and the preview is hidden.
void CustomQrCodeWidget::showPreview()
{
    QLayout *row = m_preview->layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the widget is deleted separately, and
        // first, while the item can still name it.
        delete item->widget();
        delete item;
    }
    const bool narrow = Responsive::isMobile(this);
    // Puts a download button under a piece of content. The button copies the content's width, so
    // the content must have its final size before it is passed in.
    const auto boxWithButton = [this](QWidget *content, const char *name, std::function<void()> task) {
        auto *holder = new QWidget(m_preview);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        content->setParent(holder);
        column->addWidget(content);
        QPushButton *button = filled(l10n::tr("downlode_qr_download"), holder, name);
        button->setStyleSheet(button->styleSheet().replace(QStringLiteral("font-weight:600"),
                                                           QStringLiteral("font-weight:600;font-size:16px")));
        withDownloadIcon(button, 18);
        button->setFixedSize(content->width(), 44);
        connect(button, &QPushButton::clicked, this, [this, task] { download(this, task); });
        column->addWidget(button);
        return holder;
    };
    const auto plainQr = [](const QString &link, QSize size, int code) {
        // A plain code: a white box with the code centred.
        auto *plain = new QLabel;
        plain->setFixedSize(size);
        plain->setStyleSheet(QStringLiteral("background:white;border:1px solid #BDBDBD;border-radius:8px"));
        // Drawn at twice the size and shown at a device pixel ratio of 2 to stay sharp on dense
        // displays: a code of 180 becomes a 360 x 360 image that takes up 180 x 180 in the label.
        QImage image(code * 2, code * 2, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawQr(painter, QRectF(0, 0, code * 2, code * 2), link);
        // The painter must be finished before the image is converted.
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(2);
        plain->setPixmap(pixmap);
        plain->setAlignment(Qt::AlignCenter);
        return plain;
    };
    if (m_selectedType == QLatin1String("google") && !m_googleReviewUrl.trimmed().isEmpty()) {
        // The drawn code uses the normalised link, while the download is given the text as
        // entered.
        const QString link = DownlodeQrHelper::normalizeUrl(m_googleReviewUrl);
        m_reviewStandee = new StandeeView(StandeeView::Design::Review, {false, link, false, {}, false},
                                          narrow ? QSize(240, 400) : QSize(280, 440));
        m_reviewStandee->setObjectName(QStringLiteral("reviewStandee"));
        // The export runs later and the preview may be rebuilt in the meantime. The guarded
        // pointer then turns null instead of pointing at a deleted view. The typed link and the
        // storefront are copied for the same reason.
        QPointer<StandeeView> standee = m_reviewStandee;
        const QString typed = m_googleReviewUrl;
        const QString storefront = m_provider.storefront();
        row->addWidget(boxWithButton(m_reviewStandee, "reviewStandeeDownload", [standee, storefront] {
            DownlodeQrHelper(storefront).downloadGoogleReviewStandeeFromView(standee);
        }));
        // A phone has room for the standee alone; a wide window also gets the plain code beside
        // it.
        if (!narrow)
            row->addWidget(boxWithButton(plainQr(link, QSize(260, 440), 180), "reviewQrDownload", [typed, storefront] {
                DownlodeQrHelper(storefront).downloadGoogleReviewQrFromUrl(typed);
            }));
    } else if (m_selectedType == QLatin1String("custom") && !m_customUrl.trimmed().isEmpty()) {
        const QString link = DownlodeQrHelper::normalizeUrl(m_customUrl);
        const QString typed = m_customUrl;
        const QString storefront = m_provider.storefront();
        row->addWidget(boxWithButton(
            plainQr(link, narrow ? QSize(200, 320) : QSize(260, 440), narrow ? 120 : 180), "customQrDownload",
            [typed, storefront] { DownlodeQrHelper(storefront).downloadCustomUrlQrFromUrl(typed); }));
    }
    m_preview->setVisible(row->count() > 0);
}

// Builds the three pages of the stack (loader, failure text with retry, content), then connects to
// the provider, resets its filters and starts the fetch. refresh() touches nearly all of these
// widgets, so the connection is made only after they exist.
DownloadQrCodeScreen::DownloadQrCodeScreen(DownloadQrPageProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("DownloadQrCodeScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // If no ChromeContext is registered, the app bar gets a default one.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    const QString title = l10n::tr("downlode_qr_download_qr_code");
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::ToLanding, title, chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = CustomMobileAppBar::withHelpVideo(title, this);
    column->addWidget(m_mobileBar);

    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);
    auto *loader = new QWidget(m_body);
    auto *loaderBox = new QVBoxLayout(loader);
    loaderBox->addWidget(commonLoader(loader), 0, Qt::AlignCenter);
    // The loader must be the first page added, because refresh() selects it by index 0.
    m_body->addWidget(loader);

    m_failed = new QWidget(m_body);
    auto *failedBox = new QVBoxLayout(m_failed);
    failedBox->addStretch(1);
    auto *failedText = new QLabel(l10n::tr("downlode_qr_tables_could_not_be_loaded"), m_failed);
    failedText->setObjectName(QStringLiteral("qrLoadFailed"));
    failedText->setAlignment(Qt::AlignCenter);
    failedBox->addWidget(failedText);
    m_retry = filled(l10n::tr("downlode_qr_retry"), m_failed, "qrRetry");
    failedBox->addWidget(m_retry, 0, Qt::AlignCenter);
    failedBox->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { QCoro::connect(m_provider.fetchAllServiceChildList(), this, [] {}); });
    m_body->addWidget(m_failed);

    m_loaded = new QWidget(m_body);
    auto *content = new QVBoxLayout(m_loaded);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_selector = new QScrollArea(m_loaded);
    QScrollArea *selector = m_selector;
    selector->setFrameShape(QFrame::NoFrame);
    selector->setWidgetResizable(true);
    selector->setFixedHeight(66);
    selector->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *selectorBody = new QWidget(selector);
    m_floorRow = new QHBoxLayout(selectorBody);
    m_floorRow->setContentsMargins(20, 8, 20, 8);
    m_floorRow->setSpacing(10);
    m_takeAway = new QPushButton(l10n::tr("downlode_qr_take_away_qr_code"), selectorBody);
    m_takeAway->setObjectName(QStringLiteral("takeAwayQrOption"));
    m_custom = new QPushButton(l10n::tr("downlode_qr_custom_qr_code"), selectorBody);
    m_custom->setObjectName(QStringLiteral("customQrOption"));
    for (QPushButton *button : {m_takeAway, m_custom}) {
        button->setMinimumSize(150, 50);
        m_floorRow->addWidget(button);
    }
    // The take-away and custom buttons and this stretch stay in the row for good. refresh()
    // inserts the floor buttons in front of them.
    m_floorRow->addStretch(1);
    selector->setWidget(selectorBody);
    content->addWidget(selector);
    connect(m_takeAway, &QPushButton::clicked, this,
            [this] { m_provider.setSelectedQrType(QString::fromLatin1("take_away")); });
    connect(m_custom, &QPushButton::clicked, this,
            [this] { m_provider.setSelectedQrType(QString::fromLatin1(DownloadQrPageProvider::kCustomType)); });
    auto *divider = new QFrame(m_loaded);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#E0E0E0"));
    content->addWidget(divider);

    m_filters = new QWidget(m_loaded);
    auto *filters = new QHBoxLayout(m_filters);
    filters->setContentsMargins(20, 10, 20, 10);
    filters->setSpacing(8);
    m_category = new QComboBox(m_filters);
    m_category->setObjectName(QStringLiteral("qrCategoryBox"));
    m_category->setToolTip(l10n::tr("downlode_qr_select_services"));
    m_category->setMinimumHeight(50);
    // activated fires only when the user picks an entry. refresh() refills the box and sets its
    // index by code, and that must not reach the provider as a choice.
    connect(m_category, &QComboBox::activated, this,
            [this](int index) { m_provider.setSelectedChildCategory(m_category->itemText(index)); });
    // The dropdown's label sits on its top border, as an outlined field's does.
    auto *categoryBox = new QWidget(m_filters);
    auto *categoryColumn = new QVBoxLayout(categoryBox);
    categoryColumn->setContentsMargins(0, 8, 0, 0);
    m_category->setParent(categoryBox);
    categoryColumn->addWidget(m_category);
    auto *categoryLabel = new QLabel(l10n::tr("downlode_qr_select_services"), categoryBox);
    categoryLabel->setObjectName(QStringLiteral("qrCategoryLabel"));
    categoryLabel->setStyleSheet(QStringLiteral("background:white;color:#616161;font-size:12px;padding:0 4px"));
    categoryLabel->adjustSize();
    // The box starts 8 pixels down, so this centres the label on its top edge: a label 16 high is
    // placed at 0 and has its middle at 8. adjustSize has to come first, since the height is not
    // known before. The label is in no layout, which is why the position holds.
    categoryLabel->move(10, 8 - categoryLabel->height() / 2);
    categoryLabel->raise();
    filters->addWidget(categoryBox);
    filters->addStretch(1);
    m_search = new QLineEdit(m_filters);
    m_search->setObjectName(QStringLiteral("qrSearchField"));
    m_search->setPlaceholderText(l10n::tr("downlode_qr_search_table_name"));
    m_search->setMinimumHeight(50);
    m_search->addAction(searchIcon(QColor(0x75, 0x75, 0x75)), QLineEdit::TrailingPosition);
    // This goes one way: refresh() does not write the term back into the field. The two agree
    // because the field starts empty and the term is reset below.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_provider.setSearchTerm(text); });
    filters->addWidget(m_search, 0, Qt::AlignBottom);
    filters->addSpacing(2);   // 10 from the search field with the row's 8
    m_bulk = new DynamicQrDownloadButtons(m_provider, false, m_filters);
    filters->addWidget(m_bulk, 0, Qt::AlignBottom);
    content->addWidget(m_filters);

    m_panelBox = new QVBoxLayout;
    m_panelBox->setContentsMargins(20, 10, 20, 10);
    content->addLayout(m_panelBox, 1);
    // Kept for the life of the screen and hidden while another type is chosen, unlike the
    // take-away and custom panels.
    m_tableList = new QrItemsTableWidget(m_provider, m_loaded);
    m_panelBox->addWidget(m_tableList);
    m_body->addWidget(m_loaded);

    connect(&m_provider, &DownloadQrPageProvider::changed, this, &DownloadQrCodeScreen::refresh);
    // Every visit starts from the first floor's full list with nothing ticked.
    m_provider.clearSelection();
    m_provider.setSearchTerm(QString());
    m_provider.setSelectedQrType(std::nullopt);
    m_provider.setSelectedChildCategory(QStringLiteral("All"));
    QCoro::connect(m_provider.fetchAllServiceChildList(), this, [] {});
    // Draws the state as it stands now, so the first view does not depend on the calls above
    // having sent a signal.
    refresh();
}

// The provider outlives the screen, so the ticks are dropped here. The child widgets still exist
// at this point, so a changed signal sent by this call can still run refresh().
DownloadQrCodeScreen::~DownloadQrCodeScreen()
{
    m_provider.clearSelection();
}

// Finds a button by its text, which is the floor's name as the provider lists it, and returns null
// if there is none.
QPushButton *DownloadQrCodeScreen::floorButton(const QString &floor) const
{
    for (QPushButton *button : m_floorButtons)
        if (button->text() == floor)
            return button;
    return nullptr;
}

// The layout depends on the width, so each resize runs a full refresh. That is why refresh()
// compares before it rebuilds anything.
void DownloadQrCodeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

// Redraws the screen from the provider; it runs on each changed signal and each resize. It picks
// the page, brings the floor buttons and categories up to date, sizes things for the width, and
// last shows the panel of the chosen type.
void DownloadQrCodeScreen::refresh()
{
    const bool narrow = Responsive::isMobile(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    // While loading, only the app bars and the page change. The content behind the loader keeps
    // its state until the next refresh.
    if (m_provider.isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    // The failure page shows only when there is nothing to list. If a later fetch fails while
    // places are still held, the list stays in view.
    m_body->setCurrentWidget(m_provider.loadFailed() && m_provider.qrItems().isEmpty() ? m_failed : m_loaded);

    const QStringList floors = m_provider.getFloorNames();
    QStringList shown;
    for (QPushButton *button : std::as_const(m_floorButtons))
        shown.append(button->text());
    // The buttons are rebuilt only when the floor names changed. A click on one of them can lead
    // back here while its signal is still being handled, so replacing them each time could delete
    // the sender.
    if (shown != floors) {
        qDeleteAll(m_floorButtons);
        m_floorButtons.clear();
        for (qsizetype i = 0; i < floors.size(); ++i) {
            auto *button = new QPushButton(floors[i], m_takeAway->parentWidget());
            button->setObjectName(QStringLiteral("qrFloorButton"));
            button->setMinimumSize(150, 50);
            const QString floor = floors[i];
            // Leaves the take-away or custom view before choosing the floor, since a floor button
            // counts as active only when no type is set.
            connect(button, &QPushButton::clicked, this, [this, floor] {
                m_provider.setSelectedQrType(std::nullopt);
                m_provider.setSelectedFloorButton(floor);
            });
            // With two floors the new buttons land at 0 and 1 and the take-away button moves to 2.
            m_floorRow->insertWidget(int(i), button);
            m_floorButtons.append(button);
        }
    }
    const std::optional<QString> type = m_provider.selectedQrType();
    for (QPushButton *button : std::as_const(m_floorButtons))
        setActive(button, !type && m_provider.selectedFloor() == button->text());
    // An unset type equals no text, so neither button lights up while a floor is shown.
    setActive(m_takeAway, type == QLatin1String("take_away"));
    setActive(m_custom, type == QLatin1String(DownloadQrPageProvider::kCustomType));
    // At least 150 and as wide as the text: the row scrolls instead of cutting it.
    QList<QPushButton *> choices = m_floorButtons;
    choices << m_takeAway << m_custom;
    for (QPushButton *button : std::as_const(choices)) {
        button->setMinimumWidth(0);
        // A width hint of 210 gives 210, a hint of 90 gives 150.
        button->setMinimumWidth(std::max(150, button->sizeHint().width()));
    }
    // Room for the sideways scroll bar below the buttons when they do not fit.
    const bool overflow = m_selector->widget()->minimumSizeHint().width() > m_selector->width();
    // With a scroll bar 14 high, for example, the strip grows from 66 to 80, so the bar does not
    // cover the buttons.
    m_selector->setFixedHeight(66 + (overflow ? m_selector->horizontalScrollBar()->sizeHint().height() : 0));

    m_filters->setVisible(!type);
    const QStringList categories = m_provider.getChildCategoriesForSelectedFloor();
    QStringList listed;
    for (int i = 0; i < m_category->count(); ++i)
        listed.append(m_category->itemText(i));
    // Refilling only on a difference keeps the box from being emptied at each refresh.
    if (listed != categories) {
        m_category->clear();
        m_category->addItems(categories);
    }
    const QString current = m_provider.selectedChildCategory().value_or(QStringLiteral("All"));
    // A category that the current floor does not have gives -1, which is raised to 0, the first
    // entry.
    m_category->setCurrentIndex(std::max(0, int(categories.indexOf(current))));
    QFont fieldFont = m_search->font();
    fieldFont.setPixelSize(narrow ? 14 : 16);
    m_search->setFont(fieldFont);
    m_category->setFont(fieldFont);
    QFont entryFont = fieldFont;
    entryFont.setPixelSize(narrow ? 13 : 16);
    m_category->view()->setFont(entryFont);
    // On a phone this box and the search field get the same width: a screen 400 wide gives 400 / 2
    // - 28 = 172 each. Below 296 the minimum of 120 takes over.
    m_category->setFixedWidth(narrow ? std::max(120, width() / 2 - 28) : 320);
    m_search->setFixedWidth(narrow ? std::max(120, width() / 2 - 28) : 300);
    m_bulk->setVisible(!narrow && m_provider.selectedItems().size() >= 2);
    const int inset = narrow ? 10 : 20;
    // The upper and lower insets are half the side ones: 10 and 5 on a phone, 20 and 10 otherwise.
    m_panelBox->setContentsMargins(inset, inset / 2, inset, inset / 2);

    // The list is refreshed only while it shows. Changes made under another type are picked up
    // when the user returns to a floor.
    m_tableList->setVisible(!type);
    if (!type)
        m_tableList->refresh();
    if (type == QLatin1String("take_away")) {
        // Created on the first refresh with this type and reused by the later ones, so that typing
        // is not interrupted.
        if (!m_takeAwayPanel) {
            m_takeAwayPanel = new TakeAwayQrTableWidget(m_provider, m_loaded);
            m_panelBox->addWidget(m_takeAwayPanel);
        }
        m_takeAwayPanel->refresh();
    } else if (m_takeAwayPanel) {
        // Deleting the panel discards an identifier that was typed but not saved; the next visit
        // starts from the saved one. The guarded pointer becomes null by itself, which is what the
        // check above relies on.
        delete m_takeAwayPanel.data();
    }
    if (type == QLatin1String(DownloadQrPageProvider::kCustomType)) {
        // This panel needs no refresh call, because it follows the window's width itself and keeps
        // its links in its own members. Those links are lost when it is deleted below.
        if (!m_customPanel) {
            m_customPanel = new CustomQrCodeWidget(m_provider, m_loaded);
            m_panelBox->addWidget(m_customPanel);
        }
    } else if (m_customPanel) {
        delete m_customPanel.data();
    }
}

}   // namespace downloadqr
