/*
 * Asks for the admin password before a refund and answers true or false through a coroutine. The
 * state lives in CustomerOrderSearch, not in the dialog: whether a check is running and whether
 * the password is readable are both read from it. The dialog's handlers call into that object, its
 * changed signal leads back to follow(), and follow() brings the widgets in line. The search
 * object is held by reference, so it must outlive the dialog.
 */
#include "admin_module/reports_module/view/widgets/admin_password_dialog.h"

#include "shared/controls/trailing_margin.h"
#include "admin_module/reports_module/controller/customer_order_search.h"
#include "admin_module/reports_module/view/widgets/refund_dialog.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace reports {

namespace password_parts {

// The eye of the field: crossed out while the text is hidden.
QIcon eyeIcon(bool shown, qreal devicePixelRatio)
{
    const QColor color = theme::color(shown ? theme::kBrandTeal : theme::kGrey500);
    QPixmap eye = svgPixmap(QStringLiteral("assets/eye.svg"), QSize(20, 20), color, devicePixelRatio);
    // A painter cannot draw on a null pixmap, so an icon that failed to load stays empty. The
    // stroke runs from (3, 17) to (17, 3), corner to corner within the 20 by 20 icon with 3 left
    // at each end for the round caps.
    if (!shown && !eye.isNull()) {
        QPainter painter(&eye);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3, 17), QPointF(17, 3));
    }
    return QIcon(eye);
}

}   // namespace password_parts

AdminPasswordDialog::AdminPasswordDialog(CustomerOrderSearch &search, QString orderId, QWidget *parent)
    : QDialog(parent), m_search(search), m_orderId(std::move(orderId))
{
    setObjectName(QStringLiteral("adminPasswordDialog"));
    setModal(true);
    const bool phone = Responsive::isMobile(parent);
    setFixedWidth(phone ? 300 : 400);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(circledIcon(QStringLiteral("assets/tax/lock.svg"), 56, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(l10n::tr("admin_authentication"), this);
    AppTextStyles::semiBold(phone ? 16 : 18, theme::color(theme::kTextPrimary)).applyTo(title);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("enter_admin_password_to_confirm_refund"), this);
    AppTextStyles::body(phone ? 13 : 15, theme::color(theme::kTextPrimary)).applyTo(message);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    column->addWidget(message);
    column->addWidget(buildPasswordField());

    auto *answers = new QHBoxLayout;
    answers->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("passwordCancel"));
    m_cancel->setProperty("variant", "cancelFilled");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
    // cancel.
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &AdminPasswordDialog::reject);
    m_submit = new BusyButton(l10n::tr("submit"), QStringLiteral("primary"), this);
    m_submit->setObjectName(QStringLiteral("passwordSubmit"));
    m_submit->setMinimumHeight(40);
    connect(m_submit, &QPushButton::clicked, this, [this] { handleVerify(); });
    answers->addWidget(m_cancel, 1);
    answers->addWidget(m_submit, 1);
    column->addLayout(answers);

    // Connected and first called only after the field, the eye and both buttons exist, because
    // follow() uses them all without testing for null.
    connect(&m_search, &CustomerOrderSearch::changed, this, &AdminPasswordDialog::follow);
    follow();
}

// Creates m_field, m_eye and m_error, which the other methods rely on; the constructor must call
// it before follow().
QWidget *AdminPasswordDialog::buildPasswordField()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_field = new QLineEdit(box);
    m_field->setObjectName(QStringLiteral("adminPasswordField"));
    m_field->setPlaceholderText(l10n::tr("enter_password"));
    m_field->setMinimumHeight(44);
    // No blank can open the password.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\S.*)?")), m_field));
    // The eye is a child of the line edit and is placed by a layout inside it, so it sits within
    // the field's frame and moves with it.
    m_eye = new QToolButton(m_field);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    m_eye->setIconSize(QSize(20, 20));
    m_eye->setProperty("variant", "bare");
    connect(m_eye, &QToolButton::clicked, this, [this] { m_search.togglePasswordVisibility(); });
    auto *inside = new QHBoxLayout(m_field);
    inside->setContentsMargins(0, 0, 8, 0);
    inside->addStretch(1);
    inside->addWidget(m_eye);
    // Keeps typed text from running under the eye: the 20 wide icon and the 8 of right margin take
    // 28 of these 30.
    setTrailingTextMargin(m_field, 30);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { handleVerify(); });
    // textEdited is emitted for the user's typing only, not for changes made by code, so clear()
    // does not hide the error.
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_error->hide(); });
    column->addWidget(m_field);
    m_error = new QLabel(l10n::tr("please_enter_admin_password"), box);
    m_error->setObjectName(QStringLiteral("adminPasswordError"));
    AppTextStyles::body(12, theme::color(theme::kFailureRed)).applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
    return box;
}

// A null `context` gives a dialog without a parent. Closing it in any way other than accept(),
// which handleVerify() calls after a successful check, gives false.
QCoro::Task<bool> AdminPasswordDialog::ask(QWidget *context, CustomerOrderSearch &search, QString orderId)
{
    return askDialog(new AdminPasswordDialog(search, std::move(orderId), context ? context->window() : nullptr),
                     [](const AdminPasswordDialog &dialog) { return dialog.result() == QDialog::Accepted; });
}

void AdminPasswordDialog::showEvent(QShowEvent *event)
{
    // A password left readable by the last prompt is not shown to whoever
    // stands at the counter now.
    m_field->clear();
    // Needed beside clear(), which does not trigger the textEdited handler that normally hides the
    // error.
    m_error->hide();
    // Readability is kept in the search object and so outlasts a dialog. The call only flips it,
    // hence the test first: an unconditional toggle would reveal a hidden password.
    if (m_search.showPassword())
        m_search.togglePasswordVisibility();
    // Brings the widgets up to date even when nothing was toggled. It comes before setFocus()
    // because a disabled field would not take the focus.
    follow();
    QDialog::showEvent(event);
    m_field->setFocus();
}

QCoro::Task<> AdminPasswordDialog::handleVerify()
{
    // Enter in the field and a click on submit both lead here; a second request during a running
    // check is dropped.
    if (m_search.isCheckingPassword())
        co_return;
    // The validator bars a leading blank but lets trailing ones through, so "abc " is checked as
    // "abc".
    const QString password = m_field->text().trimmed();
    if (password.isEmpty()) {
        m_error->show();
        co_return;
    }
    m_error->hide();
    // The dialog may be deleted while the answer is awaited, so after the wait it is reached only
    // through this pointer.
    const QPointer<AdminPasswordDialog> self(this);
    auto checking = m_search.verifyAdminRefundPassword(password, m_orderId);
    const bool accepted = co_await std::move(checking);
    // A refused password leaves the dialog open with the text still in the field, ready for
    // another try.
    if (accepted && self)
        self->accept();
}

// Escape and the window's close button also arrive here, so disabling the cancel button in
// follow() would not be enough to keep the dialog open during a check.
void AdminPasswordDialog::reject()
{
    // Not while the server is checking the password.
    if (!m_search.isCheckingPassword())
        QDialog::reject();
}

// Sets every state-dependent widget from the search object's current values instead of tracking
// what changed, so it can be called at any time and repeatedly with the same result.
void AdminPasswordDialog::follow()
{
    const bool checking = m_search.isCheckingPassword();
    const bool shown = m_search.showPassword();
    m_field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(password_parts::eyeIcon(shown, devicePixelRatioF()));
    m_eye->setProperty("shown", shown);
    // The text was already read when the check began; locking the field, the eye and cancel keeps
    // what is on screen matched to the password being checked.
    m_field->setEnabled(!checking);
    m_eye->setEnabled(!checking);
    m_cancel->setEnabled(!checking);
    m_submit->setBusy(checking);
}

}   // namespace reports
