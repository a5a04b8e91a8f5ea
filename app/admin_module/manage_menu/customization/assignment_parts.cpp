/*
 * Runs the one-by-one save behind the assignment screens and builds the widgets they have in
 * common. The save sends an entry only after the one before it has ended, sorts the answers into
 * accepted and refused, then tells the menu sync and picks the toast. On the widget side a table
 * is a stack of loader, empty state and framed rows; the parts returned when it is built are what
 * showTable() needs to choose the page and write the count.
 */
#include "admin_module/manage_menu/customization/assignment_parts.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/shared/master_list_steps.h"
#include "core/utils/time_bound.h"
#include "localization/app_keys.h"
#include "shared/controls/elided_label.h"
#include "shared/loader/common_loader.h"
#include "shared/operation/run_operation.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

namespace manageitem::assignment {

Operation assignmentOperation(QObject *holder, const char *logLine, const char *failedKey)
{
    Operation operation =
        managemenu::menuOperation(QString::fromLatin1(logLine) + QLatin1Char(' '), QString::fromLatin1(failedKey));
    operation.owner = holder;
    return operation;
}

// Names, callback and run are taken by value because the coroutine can outlive the caller's
// variables; the menu sync inside `run` is a reference and must live until the task ends. With
// names A, B, C and B refused, `succeeded` is [0, 2] and `failed` is [B]: the toast names B and
// the result is [0, 2].
QCoro::Task<std::optional<QList<int>>> assignInTurn(QObject *holder, QStringList names,
                                                    std::function<QCoro::Task<ItemWriteResult>(int index)> send,
                                                    AssignRun run)
{
    QPointer<QObject> self(holder);
    QList<int> succeeded;
    QStringList failed;
    Operation operation = assignmentOperation(holder, run.logLine, run.failedKey);
    auto work = [&]() -> QCoro::Task<> {
        // The holder is checked before each send, so no further entry goes out once it is
        // destroyed. A refused entry does not stop the loop, a throw does.
        for (int index = 0; index < names.size() && self; ++index) {
            auto sending = send(index);
            auto waiting = asyncutil::boundedBy(std::move(sending), run.limit, run.callName, run.timers);
            const ItemWriteResult result = co_await std::move(waiting);
            if (result.success)
                succeeded.append(index);
            else
                failed.append(names.at(index));
        }
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome ended = co_await std::move(running);
    if (!self)
        co_return std::nullopt;
    // Stays empty unless the run ended normally with at least one accepted entry, so after a break
    // the caller gets none even if some entries were saved.
    std::optional<QList<int>> outcome;
    if (ended != OperationOutcome::Succeeded) {
        // The entries assigned before the break are on the server: the
        // terminals still hear of the change.
        if (!succeeded.isEmpty()) {
            auto notice = run.menuSync.updateMenuChange();
            co_await std::move(notice);
        }
    } else if (succeeded.isEmpty()) {
        // An empty list of names ends here too, as nothing was accepted.
        CustomToast::showFailedCustomToast(l10n::tr(run.failedKey));
    } else {
        auto notice = run.menuSync.updateMenuChange();
        co_await std::move(notice);
        if (!failed.isEmpty())
            CustomToast::showDetailedFailedCustomToast(l10n::fillTokens(
                l10n::tr("managemenu_could_not_assign"), {{"{names}", failed.join(QStringLiteral(", "))}}));
        else
            CustomToast::showCustomToast(l10n::tr(run.succeededKey));
        outcome = succeeded;
    }
    co_return outcome;
}

QIcon newMasterIcon()
{
    QPixmap plus(36, 36);
    // A new pixmap has undefined content, so it is cleared before the plus is drawn.
    plus.fill(Qt::transparent);
    QPainter painter(&plus);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kBrandTeal), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(18, 6, 18, 30);
    painter.drawLine(6, 18, 30, 18);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(plus);
}

void paintText(QLabel *label, QRgb color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme::color(color));
    label->setPalette(palette);
}

QString counted(const char *key, int first, int second)
{
    // A text such as "{var1} of {var2}" with 2 and 5 becomes "2 of 5"; a text without {var2}
    // simply ignores `second`.
    return l10n::tr(key)
        .replace(QLatin1String("{var1}"), QString::number(first))
        .replace(QLatin1String("{var2}"), QString::number(second));
}

QVBoxLayout *sectionsColumn(QWidget *sections, const QString &itemName, const QString &headingName)
{
    // This installs the layout on `sections`, which must not have one yet.
    auto *column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *heading = new ElidedLabel(itemName, sections);
    heading->setObjectName(headingName);
    heading->setProperty("role", "sectionHeading");
    column->addWidget(heading);
    return column;
}

QWidget *loaderPane(QWidget *parent)
{
    auto *loader = new QWidget(parent);
    auto *column = new QVBoxLayout(loader);
    column->addWidget(new ProgressSpinner(40, theme::color(theme::kBrandTeal), loader), 0, Qt::AlignCenter);
    return loader;
}

void showPage(QStackedWidget *pages, QWidget *loader, QWidget *empty, QWidget *content, bool loading, bool nothing)
{
    // Loading wins over an empty list, so a first load shows the spinner and not the empty state.
    if (loading)
        pages->setCurrentWidget(loader);
    else if (nothing)
        pages->setCurrentWidget(empty);
    else
        pages->setCurrentWidget(content);
}

void showTable(const SelectionTable &table, bool loading, int selected, int total)
{
    showPage(table.pages, table.loader, table.empty, table.table, loading, total == 0);
    // The count is written whichever page is in front, so it is already right when the table
    // appears.
    table.count->setText(counted("managemenu_count_of_total_selected", selected, total));
}

namespace {

QWidget *emptyState(const EmptyTexts &texts, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(8);
    // Together with the stretch at the end this keeps the mark and texts in the vertical middle.
    column->addStretch(1);
    auto *icon = new QLabel(texts.mark, box);
    icon->setAlignment(Qt::AlignCenter);
    QFont big = icon->font();
    big.setPixelSize(40);
    icon->setFont(big);
    if (texts.greyMark)
        paintText(icon, theme::kGrey500);
    column->addWidget(icon);
    auto *title = new QLabel(l10n::tr(texts.titleKey), box);
    title->setObjectName(texts.titleName);
    title->setProperty("role", "sectionHeading");
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *hint = new QLabel(l10n::tr(texts.hintKey), box);
    hint->setProperty("role", "hint");
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addStretch(1);
    return box;
}

}   // namespace

SelectionTable addSelectionTable(QVBoxLayout *column, const SelectionTableNames &names, const EmptyTexts &empty)
{
    SelectionTable parts;
    // `column` must already be installed on a widget, as sectionsColumn() does, or the stack
    // starts without a parent.
    parts.pages = new QStackedWidget(column->parentWidget());
    parts.pages->setObjectName(names.pages);
    parts.loader = loaderPane(parts.pages);
    // The first page added becomes the current one, so the loader shows until showPage() picks
    // another.
    parts.pages->addWidget(parts.loader);
    parts.empty = emptyState(empty, parts.pages);
    parts.pages->addWidget(parts.empty);

    auto *table = new QFrame(parts.pages);
    parts.table = table;
    table->setObjectName(names.table);
    table->setProperty("role", "panel");
    auto *framed = new QVBoxLayout(table);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    auto *header = new QWidget(table);
    header->setProperty("role", "serviceBand");
    // A plain QWidget paints its style sheet background only with this attribute.
    header->setAttribute(Qt::WA_StyledBackground);
    parts.header = new QHBoxLayout(header);
    parts.header->setContentsMargins(16, 10, 16, 10);
    parts.header->setSpacing(12);
    auto *nameTitle = new QLabel(names.nameTitle, header);
    nameTitle->setProperty("role", "itemFieldLabel");
    parts.header->addWidget(nameTitle);
    parts.count = new QLabel(header);
    parts.count->setObjectName(names.count);
    parts.count->setProperty("role", "hint");
    parts.header->addWidget(parts.count);
    // Column titles added after this stretch are pushed to the right end of the band.
    parts.header->addStretch(1);
    framed->addWidget(header);
    auto *rows = new QWidget(table);
    parts.rows = new QVBoxLayout(rows);
    parts.rows->setContentsMargins(0, 0, 0, 0);
    parts.rows->setSpacing(0);
    framed->addWidget(rows);
    // The stretch holds a short list at the top. It sits outside `parts.rows`, so positions in
    // that layout match the model indices syncRows() inserts at.
    framed->addStretch(1);
    parts.pages->addWidget(table);
    column->addWidget(parts.pages, 1);
    return parts;
}

}   // namespace manageitem::assignment
