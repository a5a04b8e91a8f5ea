#pragma once

#include "print_module/model/printer_config.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>
#include <string>

namespace print {

// The stored printers parsed; throws at an entry that is not a JSON object.
QList<PrinterConfig> readSavedPrinters();

// The saved printers up to the first that does not read, and its failure:
// the printers before it are served before the failure ends the print.
struct ReadablePrinters {
    QList<PrinterConfig> printers;
    std::optional<std::string> failure;

    // Throws the failure, if any.
    void rethrow() const;
};

ReadablePrinters readablePrinters();

// The saved printers as the setup screens edit them: their stored JSON
// texts, and the label printers among them.
class SavedPrinters : public QObject {
    Q_OBJECT

public:
    explicit SavedPrinters(QObject *parent = nullptr);

    // The saved printers' JSON texts; empty until fetch().
    const QStringList &texts() const { return m_texts; }
    void fetch();
    // Each change loads the stored list first when it was not loaded, so
    // a change never stores a list that lacks the printers saved before.
    void add(const QString &jsonText);
    void update(int index, const QString &jsonText);
    QCoro::Task<> remove(int index);
    // From the preference, not from texts().
    static bool any();

    // The saved printers with the label role, in saved order; decoded again
    // only when the saved texts changed.
    QList<PrinterConfig> labelPrinters();

signals:
    void changed();

private:
    void ensureLoaded();
    void store();

    QStringList m_texts;
    bool m_loaded = false;
    QStringList m_labelSource;
    QList<PrinterConfig> m_labelPrinters;
};

}   // namespace print
