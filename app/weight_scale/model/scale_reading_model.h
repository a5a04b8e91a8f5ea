#pragma once

#include <QString>

#include <optional>

namespace weightscale {

// One weight from the scale, in kilograms; 0 stands for no weight.
struct ScaleReadingModel {
    double weight = 0;

    // Three decimals and " KG": 1.25 reads "1.250 KG".
    QString display() const;
    static constexpr double kDefaultMaxWeight = 100;

    // The weight of a line that holds exactly one number: an optional sign,
    // digits and at most one decimal mark ("W: 12,5" is 12.5, the comma
    // being the mark when the line has no "."); units, flags and other text
    // around it are ignored. A line with no number, with two ("1,5 / 2.0",
    // the mantissa and exponent of "1e3", two lines run together) or with a
    // number no scale writes ("1.2.3") is no reading: none. A negative
    // weight, or one above the scale's range (`maxWeight` kg; the default
    // when not positive), reads as no weight, 0.
    static std::optional<ScaleReadingModel> fromRaw(const QString &line, double maxWeight = kDefaultMaxWeight);
    // The layout of a line: its digits, letters and signs each stand for
    // any of their kind, so one scale's readings share it ("ST,GS,+001.250kg"
    // and "US,GS,-000.125kg") and a line made of a cut-off start and the
    // next line does not ("1" then "0.500" is "10.500", not "0.500").
    static QString layoutOf(const QString &line);

    friend bool operator==(const ScaleReadingModel &a, const ScaleReadingModel &b);
};

// The layout of one scale's lines. A scale writes every reading in the same
// layout, so a line is a reading only in the scale's layout: the layout the
// last two readable lines in a row had. Whenever that is new (the first line
// after connecting, the first past 9.999 kg on a scale that does not pad its
// weight) the line waits for the next one in its layout.
class ScaleLayout {
public:
    // Whether the complete line is a reading in the scale's layout; every
    // line shown counts towards learning it.
    bool accepts(const QString &line);
    void clear();

private:
    std::optional<QString> m_layout;
    std::optional<QString> m_candidate;
};

// A serial port that can be offered; equal by name alone.
struct ScalePortModel {
    QString portName;
    QString label;

    // "description (name)" when the description says more than the name.
    static ScalePortModel fromSystem(const QString &portName, const QString &description);

    friend bool operator==(const ScalePortModel &a, const ScalePortModel &b) { return a.portName == b.portName; }
};

}   // namespace weightscale
