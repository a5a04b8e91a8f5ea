/*
 * Picks barcode scans out of the key events of the whole application. The first showEvent of an
 * enabled scope creates the reader and installs the filter; from then on eventFilter narrows the
 * keys down through isTopmost and focusIsInTextField and passes the rest to the reader, whose
 * answer decides whether a key still reaches its widget. Finished codes come back through a
 * callback to the handler.
 */
#include "shared/scanner/hid_barcode_scope.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

bool isEditableTextField(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

}   // namespace

HidBarcodeScope::HidBarcodeScope(QWidget *content, BarcodeHandler onBarcode, bool enabled, QWidget *parent,
                                 std::unique_ptr<HidBarcodeReader::IdleTimer> idleTimer)
    : QWidget(parent), m_content(content), m_onBarcode(std::move(onBarcode)), m_enabled(enabled),
      m_pendingTimer(std::move(idleTimer))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
}

HidBarcodeScope::~HidBarcodeScope()
{
    // The filter goes before the reader, so no key can reach a disposed reader.
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
    if (m_reader)
        m_reader->dispose();
}

void HidBarcodeScope::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_reader || !m_enabled)
        return;
    m_reader = std::make_unique<HidBarcodeReader>(
        [this](const QString &code) {
            // Both are looked up when a code arrives: a scope hidden since drops it, and a handler
            // changed by setOnBarcode takes effect without a new reader.
            if (isVisible() && m_onBarcode)
                m_onBarcode(code);
        },
        std::move(m_pendingTimer));
    qApp->installEventFilter(this);
    m_filterInstalled = true;
}

bool HidBarcodeScope::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    // A key event travels from the window to the focus widget and then up
    // its parents; it is looked at once, where it first reaches a widget.
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver || !m_reader)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // With a focus widget only its own delivery counts, not the later ones to its parents; without
    // one the key goes to the window. Looking at more than one would feed the same character in
    // twice.
    if (focus ? receiver != focus : !receiver->isWindow())
        return false;
    if (!isVisible() || !isTopmost(receiver))
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Shift is left out of the mask, so shifted characters still reach the reader.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (focusIsInTextField())
        return false;
    return m_reader->handleKeyEvent(event);
}

bool HidBarcodeScope::isTopmost(const QWidget *receiver) const
{
    const QWidget *own = window();
    if (receiver->window() != own)
        return false;
    if (const QWidget *modal = QApplication::activeModalWidget(); modal && modal != own)
        return false;
    if (const QWidget *popup = QApplication::activePopupWidget(); popup && popup != own)
        return false;
    return true;
}

bool HidBarcodeScope::focusIsInTextField()
{
    QWidget *focus = QApplication::focusWidget();
    // The cached pointer turns null when its widget is deleted. Null would then match "no focus"
    // while the old answer is still true, so that case is worked out again.
    if (focus == m_cachedFocus && (focus || !m_cachedFocusIsTextField))
        return m_cachedFocusIsTextField;
    m_cachedFocus = focus;
    m_cachedFocusIsTextField = false;
    for (const QWidget *w = focus; w; w = w->parentWidget()) {
        if (isEditableTextField(w)) {
            m_cachedFocusIsTextField = true;
            break;
        }
        if (w->isWindow())
            break;
    }
    return m_cachedFocusIsTextField;
}
