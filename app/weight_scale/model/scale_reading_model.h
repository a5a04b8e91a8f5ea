#pragma once

#include <QString>

namespace weightscale {

// One weight from the scale, in kilograms; 0 stands for no weight.
struct ScaleReadingModel {
    double weight = 0;

    // Three decimals and " KG": 1.25 reads "1.250 KG".
    QString display() const;
    static constexpr double kDefaultMaxWeight = 100;

    // The first number on the line; units, flags and other text are ignored.
    // A comma between digits is the decimal mark when the line has no "."
    // ("W: 12,5" is 12.5). Anything unreadable, negative or above the
    // scale's range (`maxWeight` kg; the default when not positive) gives 0.
    static ScaleReadingModel fromRaw(const QString &line, double maxWeight = kDefaultMaxWeight);

    friend bool operator==(const ScaleReadingModel &a, const ScaleReadingModel &b);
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
