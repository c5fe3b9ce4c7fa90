#pragma once

#include <QDateTime>
#include <QString>

// A date and time as the framework has it: a count of seconds (with fraction) since
// 1 January 1904 00:00:00 on the local wall clock, read and written also as year, month, day,
// hour, minute and second. Setting a component outside its range carries into the next
// (month 13 of 2026 is January 2027; day 0 is the last day of the month before).
//
// The system's date and time texts use the default QLocale (QLocale(); tests fix en_US):
//   LongDate         the locale's long date format          "Monday, December 21, 2026"
//   AbbreviatedDate  the long format with the day and month
//                    names abbreviated (dddd->ddd, MMMM->MMM) "Mon, Dec 21, 2026"
//   ShortDate        the locale's short date format         "12/21/26"
//   LongTime         the locale's long time format without
//                    the time-zone name (so with seconds)   "6:10:05 PM"
//   ShortTime        the locale's short time format         "6:10 PM"
class Date {
public:
    // Now, as the process-wide DateClock tells it.
    Date();
    static Date now();
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date fromTotalSeconds(double seconds);
    static Date fromQDateTime(const QDateTime &dateTime);
    QDateTime toQDateTime() const; // local time

    double TotalSeconds() const { return totalSeconds_; }
    void setTotalSeconds(double seconds) { totalSeconds_ = seconds; }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const;   // 0..23
    int Minute() const;
    int Second() const;
    int DayOfWeek() const; // 1 Sunday .. 7 Saturday
    int DayOfYear() const; // 1..366
    void setYear(int v);
    void setMonth(int v);
    void setDay(int v);
    void setHour(int v);
    void setMinute(int v);
    void setSecond(int v);

    QString AbbreviatedDate() const;
    QString LongDate() const;
    QString ShortDate() const;
    QString LongTime() const;
    QString ShortTime() const;
    QString SQLDate() const;     // "YYYY-MM-DD"
    QString SQLDateTime() const; // "YYYY-MM-DD HH:MM:SS"

    friend bool operator==(const Date &, const Date &) = default;

private:
    struct Parts;
    Parts parts() const;
    void setParts(const Parts &p);

    double totalSeconds_ = 0;
};

// The wall clock Date::now() reads: the system's clock, unless a test stops it at a date.
class DateClock {
public:
    static DateClock &instance();

    Date now() const;
    void set(const Date &date);      // stop the clock at this date
    void advance(double seconds);    // move a stopped clock (stops a running one first)
    void resume();                   // follow the system clock again
    bool isStopped() const { return stopped_; }

private:
    DateClock() = default;
    bool stopped_ = false;
    double stoppedAt_ = 0;
};
