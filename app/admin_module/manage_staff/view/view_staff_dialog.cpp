/*
 * Builds a read-only dialog for one staff account and shows it over the caller's window. The
 * constructor lays everything out once from its own copy of the account, so later changes to that
 * account do not reach an open dialog. Each value sits in a label that paints at most two lines
 * itself but still holds the full text, and that is what lets the row accessor return untruncated
 * values. The static entry point creates the dialog and hands it to the shared presenter.
 */
#include "admin_module/manage_staff/view/view_staff_dialog.h"

#include "admin_module/manage_staff/view/staff_rules.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace managestaff {

namespace {

// A value that wraps to two lines at most and ends with an ellipsis past them.
class TwoLineValue : public QLabel {
public:
    TwoLineValue(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(fontMetrics().lineSpacing() * 2 + 2);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setToolTip(text);
        // The base label keeps the full text although paintEvent never asks it to draw, because
        // rows() reads the value back through text().
        setText(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics = fontMetrics();
        QTextLayout layout(m_full, font());
        layout.beginLayout();
        int y = 0;
        for (int line = 0; line < 2; ++line) {
            // The second line becomes invalid when the first has taken the whole text, and the
            // loop then stops after one line.
            QTextLine each = layout.createLine();
            if (!each.isValid())
                break;
            each.setLineWidth(width());
            // True only on the second line with text still left over. That line is then elided
            // from its start through the end of the whole text, so the ellipsis falls at the
            // label's edge and not at a word break.
            const bool last = line == 1 && each.textStart() + each.textLength() < m_full.size();
            const QString shown = last ? metrics.elidedText(m_full.mid(each.textStart()), Qt::ElideRight, width())
                                       : m_full.mid(each.textStart(), each.textLength());
            painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                             shown.trimmed());
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    }

private:
    QString m_full;
};

}   // namespace

ViewStaffDialog::ViewStaffDialog(StaffUserModel staff, QWidget *parent) : QDialog(parent), m_staff(std::move(staff))
{
    setObjectName(QStringLiteral("viewStaffDialog"));
    const int windowWidth = parent ? parent->window()->width() : 800;
    // The width comes from the parent's window: at 1000 pixels the dialog is 950 wide on mobile
    // and 400 otherwise. Without a parent 800 stands in for the window.
    setFixedWidth(Responsive::isMobile(parent) ? windowWidth * 95 / 100 : windowWidth * 40 / 100);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);

    const QString title = l10n::tr(rules::detailRoleKey(m_staff.userType)) + QLatin1Char(' ') + l10n::tr("details");
    setWindowTitle(title);
    dialogparts::addTitleRow(this, column, title);
    // The title label is found by its text. This has to run before the rows are added, or a value
    // equal to the title could be taken for it.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->text() == title)
            m_title = label;
    }

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const auto addRow = [&](const char *key, const QString &value) {
        auto *label = new QLabel(l10n::tr(key) + QStringLiteral(" :"), this);
        AppTextStyles::semiBold(14).applyTo(label);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto *shown = new TwoLineValue(value, this);
        // Read once before either widget is added, since adding the label grows the grid and a
        // second reading would put the value one row lower.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(shown, row, 1);
        m_rows.append({label, shown});
    };
    addRow("user_name", m_staff.userName);
    addRow("name", m_staff.firstName + QLatin1Char(' ') + m_staff.lastName);
    if (!m_staff.userMobileNo.isEmpty())
        addRow("mobile_no", m_staff.userMobileNo);
    if (!m_staff.emailId.isEmpty())
        addRow("email_id", m_staff.emailId);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    column->addSpacing(8);
    m_done = new QPushButton(l10n::tr("manage_staff_done"), this);
    m_done->setObjectName(QStringLiteral("viewStaffDone"));
    m_done->setProperty("variant", "primary");
    m_done->setMinimumHeight(40);
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press this one.
    m_done->setAutoDefault(false);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(m_done);
}

ViewStaffDialog *ViewStaffDialog::present(StaffUserModel staff, QWidget *host)
{
    auto *dialog = new ViewStaffDialog(std::move(staff), host ? host->window() : nullptr);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

QList<QPair<QString, QString>> ViewStaffDialog::rows() const
{
    QList<QPair<QString, QString>> out;
    for (const auto &[label, value] : m_rows)
        out.append({label->text(), value->text()});
    return out;
}

}   // namespace managestaff
