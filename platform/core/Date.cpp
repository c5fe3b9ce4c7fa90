/*
 * Converts between one count of seconds since 1904 and calendar fields, and writes them as text.
 * Readers split the count through parts(); component setters split it, change one field and join
 * it again through setParts() or the constructor, so only the count is stored. The default
 * constructor and now() ask the single DateClock, which follows the system clock or gives a fixed
 * moment.
 */
#include "platform/core/Date.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace {

// 1 January 1904 as a Julian day, and seconds in a day.
const qint64 epochDay = QDate(1904, 1, 1).toJulianDay();
constexpr qint64 daySeconds = 86400;

// The locale's long time format without its time-zone name.
QString longTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    // Inside quotes a t is ordinary text and stays. simplified() then removes the blank the
    // dropped name leaves, so "h:mm:ss t" becomes "h:mm:ss".
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            out += c;
    }
    return out.simplified();
}

QString abbreviatedDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(QLatin1String("dddd"), QLatin1String("ddd"));
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format;
}

} // namespace

struct Date::Parts {
    QDate date;
    int hour, minute;
    double second; // with fraction
};

Date::Date() : Date(DateClock::instance().now()) {}

Date Date::now() { return DateClock::instance().now(); }

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    // Counting on from 1 January does the carrying: month 13 adds 12 months, and day 0 steps back
    // one day from the first of the month.
    Parts p{QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1), hour, minute, double(second)};
    setParts(p);
}

Date Date::fromTotalSeconds(double seconds)
{
    // Starts from a fixed date because Date() would ask the clock, which calls this function when
    // stopped, without end.
    Date d(1904, 1, 1);
    d.totalSeconds_ = seconds;
    return d;
}

Date Date::fromQDateTime(const QDateTime &dateTime)
{
    // The count is wall-clock time, so a value in another zone is converted before its fields are
    // read.
    const QDateTime local = dateTime.toLocalTime();
    const QTime t = local.time();
    Date d(1904, 1, 1);
    d.setParts({local.date(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0});
    return d;
}

QDateTime Date::toQDateTime() const
{
    const Parts p = parts();
    const double whole = std::floor(p.second);
    const QTime time(p.hour, p.minute, int(whole), int(std::lround((p.second - whole) * 1000)) % 1000);
    return QDateTime(p.date, time);
}

Date::Parts Date::parts() const
{
    const double floorSeconds = std::floor(totalSeconds_);
    const auto whole = qint64(floorSeconds);
    qint64 days = whole / daySeconds;
    qint64 rest = whole % daySeconds;
    // Division truncates toward zero, so moments before 1904 borrow a day: -1 second gives rest
    // 86399 and day -1, which is 31 December 1903 at 23:59:59.
    if (rest < 0) {
        rest += daySeconds;
        --days;
    }
    return {QDate::fromJulianDay(epochDay + days), int(rest / 3600), int(rest % 3600 / 60),
            double(rest % 60) + (totalSeconds_ - floorSeconds)};
}

void Date::setParts(const Parts &p)
{
    // Hour, minute and second need not be in range: hour 25 adds 90000 seconds and lands at 01:00
    // the next day.
    totalSeconds_ = double((p.date.toJulianDay() - epochDay) * daySeconds) + p.hour * 3600.0 + p.minute * 60.0 + p.second;
}

int Date::Year() const { return parts().date.year(); }
int Date::Month() const { return parts().date.month(); }
int Date::Day() const { return parts().date.day(); }
int Date::Hour() const { return parts().hour; }
int Date::Minute() const { return parts().minute; }
int Date::Second() const { return int(parts().second); }
// Qt counts Monday as 1 and Sunday as 7; the remainder makes Sunday 0, so it ends as 1 and
// Saturday as 7.
int Date::DayOfWeek() const { return parts().date.dayOfWeek() % 7 + 1; }
int Date::DayOfYear() const { return parts().date.dayOfYear(); }

void Date::setYear(int v)
{
    // A day the new month lacks runs on: 29 February 2024 set to 2025 becomes 1 March. The
    // constructor takes whole seconds, so the second is added afterwards with its fraction.
    const Parts p = parts();
    *this = Date(v, p.date.month(), p.date.day(), p.hour, p.minute, 0);
    totalSeconds_ += p.second;
}

void Date::setMonth(int v)
{
    const Parts p = parts();
    *this = Date(p.date.year(), v, p.date.day(), p.hour, p.minute, 0);
    totalSeconds_ += p.second;
}

void Date::setDay(int v)
{
    const Parts p = parts();
    *this = Date(p.date.year(), p.date.month(), v, p.hour, p.minute, 0);
    totalSeconds_ += p.second;
}

void Date::setHour(int v)
{
    const Parts p = parts();
    setParts({p.date, v, p.minute, p.second});
}

void Date::setMinute(int v)
{
    const Parts p = parts();
    setParts({p.date, p.hour, v, p.second});
}

void Date::setSecond(int v)
{
    const Parts p = parts();
    // Keeps the fraction of the old second: 12.25 set to 30 gives 30.25.
    setParts({p.date, p.hour, p.minute, v + (p.second - std::floor(p.second))});
}

QString Date::AbbreviatedDate() const
{
    const QLocale locale;
    return locale.toString(parts().date, abbreviatedDateFormat(locale));
}

QString Date::LongDate() const { return QLocale().toString(parts().date, QLocale::LongFormat); }
QString Date::ShortDate() const { return QLocale().toString(parts().date, QLocale::ShortFormat); }

QString Date::LongTime() const
{
    const QLocale locale;
    const Parts p = parts();
    return locale.toString(QTime(p.hour, p.minute, int(p.second)), longTimeFormat(locale));
}

QString Date::ShortTime() const
{
    const Parts p = parts();
    return QLocale().toString(QTime(p.hour, p.minute, int(p.second)), QLocale::ShortFormat);
}

QString Date::SQLDate() const { return parts().date.toString(QStringLiteral("yyyy-MM-dd")); }

QString Date::SQLDateTime() const
{
    const Parts p = parts();
    return p.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + QTime(p.hour, p.minute, int(p.second)).toString(QStringLiteral("HH:mm:ss"));
}

DateClock &DateClock::instance()
{
    static DateClock clock;
    return clock;
}

Date DateClock::now() const
{
    if (stopped_)
        return Date::fromTotalSeconds(stoppedAt_);
    return Date::fromQDateTime(QDateTime::currentDateTime());
}

void DateClock::set(const Date &date)
{
    stoppedAt_ = date.TotalSeconds();
    stopped_ = true;
}

void DateClock::advance(double seconds)
{
    // Read before stopped_ is set, so a running clock stops at the present time plus seconds, and
    // a stopped one moves on from where it stood.
    const double from = now().TotalSeconds();
    stoppedAt_ = from + seconds;
    stopped_ = true;
}

void DateClock::resume() { stopped_ = false; }
