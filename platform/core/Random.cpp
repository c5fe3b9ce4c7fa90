/*
 * Hands out doubles from 0 up to but not including 1, queued values first and engine output after;
 * seeding or resetting drops the queue.
 */
#include "platform/core/Random.h"

#include <cmath>

RandomSource::RandomSource() { reset(); }

RandomSource &RandomSource::instance()
{
    static RandomSource source;
    return source;
}

double RandomSource::next()
{
    if (!queued_.isEmpty())
        return queued_.takeFirst();
    // 53 random bits over 2^53: every value is exactly representable and below 1.
    return double(engine_() >> 11) * 0x1.0p-53;
}

void RandomSource::seed(quint64 seed)
{
    engine_.seed(seed);
    queued_.clear();
}

bool RandomSource::setValues(const QList<double> &values)
{
    // The whole list is checked before the queue changes, so a refused list leaves it as it was.
    // The negated test also refuses NaN.
    for (double v : values) {
        if (!(v >= 0.0 && v < 1.0))
            return false;
    }
    queued_ = values;
    return true;
}

void RandomSource::reset()
{
    std::random_device device;
    engine_.seed((quint64(device()) << 32) ^ device());
    queued_.clear();
}

double Round(double value)
{
    return std::round(value);
}
