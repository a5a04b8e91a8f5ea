/*
 * Lists the floors as options and moves the editor's selected tables to the chosen one. Clicking
 * an option only writes the floor id to the move state; its changed signal runs refresh(), which
 * marks the options and decides whether the move button is enabled. moveTables() then waits for
 * the move state's call, and on success clears the selection and closes the dialog, while a
 * failure leaves it open. Since the dialog may be gone when that call returns, the coroutine keeps
 * a guarded pointer to it and its own copy of the context.
 */
#include "ManageTable/service_management/view/editor/move_floor_dialog.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/editor/delete_dialog.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

namespace {

// The round indicator of a floor option.
class FloorIndicator : public QWidget {
public:
    explicit FloorIndicator(QWidget *parent) : QWidget(parent) { setFixedSize(24, 24); }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor teal(0x0A, 0xA8, 0x9E);
        painter.setPen(QPen(m_chosen ? teal : Qt::black, 2));
        painter.setBrush(m_chosen ? QBrush(teal) : Qt::NoBrush);
        // The 2-pixel pen is centred on the ellipse's edge, so an inset of 1 lets the ring fill
        // the 24 by 24 widget without being cut. The white dot, 12 wide at 6, leaves 6 on either
        // side.
        painter.drawEllipse(QRectF(1, 1, 22, 22));
        if (m_chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(6, 6, 12, 12));
        }
    }

private:
    bool m_chosen = false;
};

}   // namespace

MoveFloorDialog::MoveFloorDialog(EditorContext context, QList<shop::OfflineFloorModel> floors,
                                 const QString &serviceType, bool isMultiple, QWidget *parent)
    : QDialog(parent), m_context(context), m_floors(std::move(floors))
{
    setObjectName(QStringLiteral("MoveFloorDialog"));
    // One word, chosen by service type and number, fills the token in both the title and the
    // button, so the two agree.
    const QString word = serviceWord(serviceType, isMultiple);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::fillTokens(l10n::tr("manage_table_move_word_question"), {{"{word}", word}}), this);
    title->setObjectName(QStringLiteral("title"));
    title->setProperty("role", "dialogTitleLarge");
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("close"));
    close->setText(QStringLiteral("\u2715"));
    close->setProperty("variant", Responsive::isMobile(parent) ? "dialogCloseSoft" : "dialogCloseOutlined");
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(2);
    divider->setProperty("role", "rule");
    column->addWidget(divider);

    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("floorBox"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(0);
    auto *heading = new QLabel(l10n::tr("manage_table_select_floor"), box);
    heading->setObjectName(QStringLiteral("floorHeading"));
    boxColumn->addWidget(heading);
    auto *line = new QFrame(box);
    line->setFixedHeight(1);
    line->setProperty("role", "accentRule");
    boxColumn->addWidget(line);
    auto *scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // At most 135 pixels: a longer list of floors scrolls inside the box instead of stretching the
    // dialog.
    scroll->setMaximumHeight(175 - 40);
    auto *list = new QWidget(scroll);
    list->setObjectName(QStringLiteral("floorOptions"));
    auto *options = new QVBoxLayout(list);
    options->setContentsMargins(0, 0, 0, 0);
    options->setSpacing(0);
    for (qsizetype i = 0; i < m_floors.size(); ++i) {
        const QString id = QString::number(m_floors.at(i).floorId);
        auto *option = new QPushButton(list);
        // The id in the object name is how option() and refresh() match a button to its floor, so
        // all three places must build the name alike.
        option->setObjectName(QStringLiteral("floor-") + id);
        option->setFlat(true);
        option->setCursor(Qt::PointingHandCursor);
        option->setProperty("variant", "floorOption");
        auto *row = new QHBoxLayout(option);
        row->setContentsMargins(16, 10, 16, 10);
        auto *name = new QLabel(m_floors.at(i).floorName, option);
        name->setObjectName(QStringLiteral("floorName"));
        row->addWidget(name, 1);
        auto *indicator = new FloorIndicator(option);
        indicator->setObjectName(QStringLiteral("indicator"));
        row->addWidget(indicator);
        // QPushButton works out its size hint from its own text and icon, both empty here, and not
        // from the layout inside it. Without a minimum the row could be squeezed below its label
        // and margins.
        option->setMinimumHeight(44);
        connect(option, &QPushButton::clicked, this, [this, id] { m_context.move.selectFloor(id); });
        options->addWidget(option);
        m_options.append(option);
        // Lines go between options only: three floors get two lines, a single floor none.
        if (i + 1 < m_floors.size()) {
            auto *between = new QFrame(list);
            between->setObjectName(QStringLiteral("divider"));
            between->setFixedHeight(1);
            between->setProperty("role", "accentRule");
            options->addWidget(between);
        }
    }
    options->addStretch(1);
    scroll->setWidget(list);
    boxColumn->addWidget(scroll);
    column->addWidget(box);

    m_move = new QPushButton(l10n::fillTokens(l10n::tr("manage_table_move_word"), {{"{word}", word}}), this);
    m_move->setObjectName(QStringLiteral("move"));
    m_move->setFixedSize(400, 50);
    m_move->setProperty("variant", "filledAction");
    connect(m_move, &QPushButton::clicked, this, [this] { QCoro::connect(moveTables(), this, [] {}); });
    column->addWidget(m_move, 0, Qt::AlignHCenter);

    connect(&m_context.move, &BaseProvider::changed, this, &MoveFloorDialog::refresh);
    // The signal reports later changes only, so the floor already chosen in the move state is
    // marked here.
    refresh();
}

// Null when the dialog offers no floor with this id.
QWidget *MoveFloorDialog::option(const QString &floorId) const
{
    for (QPushButton *option : m_options)
        if (option->objectName() == QStringLiteral("floor-") + floorId)
            return option;
    return nullptr;
}

void MoveFloorDialog::refresh()
{
    const QString target = m_context.move.selectedFloorId();
    for (QPushButton *option : std::as_const(m_options)) {
        // FloorIndicator has no Q_OBJECT, so findChild() cannot look for it by type. It is found
        // by name and cast, which holds as long as no other kind of widget inside an option is
        // called "indicator".
        auto *indicator = static_cast<FloorIndicator *>(option->findChild<QWidget *>(QStringLiteral("indicator")));
        // With no floor chosen the target is empty and the name is just "floor-", which matches no
        // option, so all are unmarked.
        const bool chosen = option->objectName() == QStringLiteral("floor-") + target;
        option->setProperty("chosen", chosen);
        if (indicator)
            indicator->setChosen(chosen);
    }
    // Moving to the floor the editor is showing is ruled out: with floor 1 open, target 1 disables
    // the button and target 2 enables it. During a move it stays disabled whatever the target.
    m_move->setEnabled(!m_moving && target != m_context.editor.selectedFloorId());
}

QCoro::Task<> MoveFloorDialog::moveTables()
{
    // The same rule as for the button, checked again because this method is public and can be
    // called without it. The m_moving part stops a second move from starting while the first is
    // awaited.
    if (m_moving || m_context.move.selectedFloorId() == m_context.editor.selectedFloorId())
        co_return;
    // The dialog can be closed and deleted during the wait. After it, members may be touched only
    // once `self` has been checked; the context is copied so that its references are at hand
    // without `this`.
    QPointer<MoveFloorDialog> self(this);
    EditorContext context = m_context;
    m_moving = true;
    refresh();
    // Kept beyond the catch block so that success and failure both pass the check of `self` before
    // anything else happens.
    std::exception_ptr failure;
    try {
        auto moving = context.move.moveTableToFloor(context.editor.selectedTableIds(), context.move.selectedFloorId());
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_moving = false;
    // The move state toasts a refusal; either way the dialog stays for another try.
    if (failure) {
        qWarning().noquote() << "tables: not moved:" << failureText(failure);
        // m_moving is already false again, so this re-enables the button for the next try. The
        // success path needs no refresh because the dialog closes.
        refresh();
        co_return;
    }
    // The editor state is the context because the dialog closes on the next line and must not be
    // what the clearing depends on.
    QCoro::connect(context.editor.clearSelection(), &context.editor, [] {});
    accept();
}

// The parameters are taken by value: a coroutine copies them into its frame, while references
// could dangle once the caller has moved on.
QCoro::Task<> MoveFloorDialog::show(EditorContext context, QWidget *parent, QList<shop::OfflineFloorModel> floors,
                                    QString serviceType, bool isMultiple)
{
    auto running = runDialog(new MoveFloorDialog(context, std::move(floors), serviceType, isMultiple, parent));
    co_await std::move(running);
}

}   // namespace managetable
