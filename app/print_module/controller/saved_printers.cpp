/*
 * Keeps the saved printers as a list of JSON texts in the preferences and parses them into
 * configurations when they are needed. SavedPrinters edits its own copy of the texts, stores the
 * whole list and then fetches it again, which announces the change. The free functions and
 * labelPrinters read the preferences directly and do not depend on that copy.
 */
#include "print_module/controller/saved_printers.h"

#include "core/prefs/app_pref.h"
#include "print_module/helper/print_logger.h"

#include <QDebug>

#include <stdexcept>

namespace print {

QList<PrinterConfig> readSavedPrinters()
{
    QList<PrinterConfig> printers;
    // One unreadable entry throws and the whole read fails; readablePrinters keeps what came
    // before it.
    for (const QString &text : AppPref::getPrinterList())
        printers.append(PrinterConfig::fromJsonText(text));
    return printers;
}

void ReadablePrinters::rethrow() const
{
    if (failure)
        throw std::runtime_error(*failure);
}

ReadablePrinters readablePrinters()
{
    ReadablePrinters out;
    for (const QString &text : AppPref::getPrinterList()) {
        try {
            out.printers.append(PrinterConfig::fromJsonText(text));
        } catch (const std::exception &e) {
            out.failure = e.what();
            // Reading stops at the first broken entry: with three entries and the second broken,
            // the result is one printer and a failure text for rethrow().
            break;
        }
    }
    return out;
}

SavedPrinters::SavedPrinters(QObject *parent) : QObject(parent) {}

void SavedPrinters::fetch()
{
    m_texts = AppPref::getPrinterList();
    m_loaded = true;
    emit changed();
}

void SavedPrinters::ensureLoaded()
{
    // Loads without emitting changed(), so an edit on a fresh object starts from the stored list,
    // not an empty one.
    if (!m_loaded) {
        m_texts = AppPref::getPrinterList();
        m_loaded = true;
    }
}

void SavedPrinters::store()
{
    auto storing = AppPref::setPrinterList(m_texts);
    Q_UNUSED(storing);
}

void SavedPrinters::add(const QString &jsonText)
{
    ensureLoaded();
    m_texts.append(jsonText);
    store();
    fetch();
}

void SavedPrinters::update(int index, const QString &jsonText)
{
    ensureLoaded();
    if (index < 0 || index >= m_texts.size()) {
        qWarning() << "PrinterProvider.updatePrinterConfiguration: no printer at" << index;
        return;
    }
    m_texts[index] = jsonText;
    store();
    fetch();
}

QCoro::Task<> SavedPrinters::remove(int index)
{
    ensureLoaded();
    if (index < 0 || index >= m_texts.size()) {
        qWarning() << "PrinterProvider.removePrinter: no printer at" << index;
        co_return;
    }
    m_texts.removeAt(index);
    // The write is awaited, so the fetch below runs after it.
    co_await AppPref::setPrinterList(m_texts);
    fetch();
}

bool SavedPrinters::any()
{
    return !AppPref::getPrinterList().isEmpty();
}

QList<PrinterConfig> SavedPrinters::labelPrinters()
{
    const QStringList texts = AppPref::getPrinterList();
    // The parsed list is reused until a stored text changes.
    if (texts == m_labelSource)
        return m_labelPrinters;
    QList<PrinterConfig> kept;
    for (const QString &text : texts) {
        try {
            const PrinterConfig printer = PrinterConfig::fromJsonText(text);
            if (printer.label)
                kept.append(printer);
        } catch (const std::exception &e) {
            // A broken entry is logged and skipped, and later ones are still read.
            PrintLogger::logError(QStringLiteral("PrinterProvider.getLabelPrinters"), QString::fromUtf8(e.what()));
        }
    }
    m_labelSource = texts;
    m_labelPrinters = kept;
    return kept;
}

}   // namespace print
