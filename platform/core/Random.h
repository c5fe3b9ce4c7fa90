#pragma once

#include <QList>
#include <QtGlobal>

#include <random>

// The source of the framework's Rnd: uniform doubles in [0, 1).
//
// By default the generator is seeded from the system once per process. Tests fix what it gives:
// seed() makes the sequence repeatable, setValues() makes the next draws exactly those values (in
// order, then the seeded generator again), and reset() goes back to a fresh system seed.
class RandomSource {
public:
    static RandomSource &instance();

    double next();

    void seed(quint64 seed);
    // False, and nothing changes, when a value lies outside [0, 1) (or is NaN).
    bool setValues(const QList<double> &values);
    void reset();

private:
    RandomSource();

    std::mt19937_64 engine_;
    QList<double> queued_;
};

// Uniform in [0, 1).
inline double Rnd() { return RandomSource::instance().next(); }

// The nearest whole number; halves round away from zero (2.5 gives 3, -2.5 gives -3).
// Infinities and NaN come back as they are.
double Round(double value);
