/*
 * Holds the caption records of all print scripts, built from the static caption table on first use
 * and unchanged afterwards. registry() walks PrintLabels::fields() to fill each record by
 * position, so the field order, the table's text order and the English list must agree.
 * labelsFor() and scriptKeys() return references into that registry, which stay valid until the
 * program shuts down. The two right-to-left tests are independent of it: one goes by script key,
 * the other by the characters of a text.
 */
#include "print_module/labels/print_labels.h"

#include "print_module/labels/print_labels_data.h"

#include <QHash>

#include <vector>

namespace {

struct Registry {
    QStringList keys;
    std::vector<PrintLabels> records;
    // Maps a script key to its position in records.
    QHash<QString, qsizetype> index;
};

const Registry &registry()
{
    static const Registry built = [] {
        static const char *const english[] = {"Table Reservation", "Time",     "People", "Mobile",
                                              "Comment",           "Ready By", "COPY"};
        const QList<PrintLabels::Selector> &fields = PrintLabels::fields();
        Registry out;
        out.records.reserve(printlabels::kScriptCount);
        for (const printlabels::ScriptCaptions &script : printlabels::kScriptCaptions) {
            PrintLabels record;
            // The counter runs on across both loops: the script's texts fill fields 0 to 74, the
            // English ones 75 to 81, from tableReservation to copy. Moving a field in the macro
            // list without moving its text would put captions under the wrong names.
            qsizetype field = 0;
            for (const char *text : script.texts)
                record.*fields.at(field++) = QString::fromUtf8(text);
            for (const char *text : english)
                record.*fields.at(field++) = QString::fromLatin1(text);
            // Taken before the record is appended, so the size equals the position the record is
            // about to get: 0 for the first script.
            out.index.insert(QString::fromLatin1(script.key), qsizetype(out.records.size()));
            out.keys.append(QString::fromLatin1(script.key));
            out.records.push_back(std::move(record));
        }
        return out;
    }();
    return built;
}

}   // namespace

const QList<PrintLabels::Selector> &PrintLabels::fields()
{
    static const QList<Selector> all = {
#define TABLORIX_PRINT_LABEL_SELECTOR(field) &PrintLabels::field,
        TABLORIX_PRINT_LABEL_FIELDS(TABLORIX_PRINT_LABEL_SELECTOR)
#undef TABLORIX_PRINT_LABEL_SELECTOR
    };
    return all;
}

namespace printlabels {

// The 7 is the length of the English list in registry(). If the counts drift apart, the build
// stops here instead of leaving fields empty or running past the field list.
static_assert(kTranslatedCount + 7 == PrintLabels::fieldCount);

const QStringList &scriptKeys()
{
    return registry().keys;
}

const PrintLabels &labelsFor(const std::optional<QString> &scriptKey)
{
    const Registry &all = registry();
    // Position 0 doubles as the fallback, so latin has to remain the first entry of the caption
    // table.
    const qsizetype found = scriptKey ? all.index.value(*scriptKey, 0) : 0;
    return all.records[size_t(found)];
}

bool isRtlScript(const std::optional<QString> &scriptKey)
{
    return scriptKey
           && (*scriptKey == QLatin1String("arabic") || *scriptKey == QLatin1String("urdu")
               || *scriptKey == QLatin1String("hebrew"));
}

bool hasRtlChars(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A valid pair is stepped over as a whole. A lone surrogate falls through to the range
        // test, where it matches nothing, as surrogates lie between 0xD800 and 0xDFFF.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        if ((unit >= 0x0590 && unit <= 0x05FF) || (unit >= 0x0600 && unit <= 0x06FF)
            || (unit >= 0x0700 && unit <= 0x074F) || (unit >= 0x0750 && unit <= 0x077F)
            || (unit >= 0x08A0 && unit <= 0x08FF) || (unit >= 0xFB1D && unit <= 0xFDFF)
            || (unit >= 0xFE70 && unit <= 0xFEFF))
            return true;
    }
    return false;
}

}   // namespace printlabels
