/*
 * Checks dates as a count of seconds from the start of 1904, as components that carry over, and as
 * text in system formats. Tests that stop the clock act on a single shared DateClock, so the
 * fixture sets it running again after each test.
 */
#include "platform/core/Date.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Restores the running clocks whatever a test did.
class DateTest : public ::testing::Test {
protected:
    void TearDown() override { DateClock::instance().resume(); }
};

TEST_F(DateTest, TotalSecondsCountFrom1904)
{
    EXPECT_EQ(Date(1904, 1, 1).TotalSeconds(), 0);
    // One day of 86400 seconds plus one second.
    EXPECT_EQ(Date(1904, 1, 2, 0, 0, 1).TotalSeconds(), 86401);
    // 66 years with 17 leap days are 24107 days, times 86400.
    EXPECT_EQ(Date(1970, 1, 1).TotalSeconds(), 2082844800.0);
    const Date d = Date::fromTotalSeconds(Date(2026, 12, 21, 18, 10, 5).TotalSeconds());
    EXPECT_EQ(d.Year(), 2026);
    EXPECT_EQ(d.Month(), 12);
    EXPECT_EQ(d.Day(), 21);
    EXPECT_EQ(d.Hour(), 18);
    EXPECT_EQ(d.Minute(), 10);
    EXPECT_EQ(d.Second(), 5);
    // Days of the week count from Sunday as 1.
    EXPECT_EQ(d.DayOfWeek(), 2); // a Monday
    EXPECT_EQ(d.DayOfYear(), 355);
    // Counts below zero reach back before the epoch: -1 is the last second of 1903.
    const Date before = Date::fromTotalSeconds(-1);
    EXPECT_EQ(before.Year(), 1903);
    EXPECT_EQ(before.Second(), 59);
}

TEST_F(DateTest, ComponentsCarryOver)
{
    Date d(2026, 1, 31);
    // Each setter works on the date the one before it left, so the order matters. Month 13 of 2026
    // is January 2027, and day 0 then steps back to the last day of December.
    d.setMonth(13);
    EXPECT_EQ(d.SQLDate(), "2027-01-31");
    d.setDay(0);
    EXPECT_EQ(d.SQLDate(), "2026-12-31");
    d.setHour(25);
    EXPECT_EQ(d.SQLDateTime(), "2027-01-01 01:00:00");
    d.setMinute(-1);
    EXPECT_EQ(d.SQLDateTime(), "2027-01-01 00:59:00");
    d.setSecond(75);
    EXPECT_EQ(d.SQLDateTime(), "2027-01-01 01:00:15");
    d.setYear(2000);
    EXPECT_EQ(d.SQLDateTime(), "2000-01-01 01:00:15");
}

TEST_F(DateTest, QDateTimeBothWays)
{
    // The half second is kept in the total and on the way back, but the SQL text leaves it out.
    const QDateTime dt(QDate(2001, 2, 3), QTime(4, 5, 6, 500));
    const Date d = Date::fromQDateTime(dt);
    EXPECT_EQ(d.SQLDateTime(), "2001-02-03 04:05:06");
    EXPECT_DOUBLE_EQ(d.TotalSeconds() - Date(2001, 2, 3, 4, 5, 6).TotalSeconds(), 0.5);
    EXPECT_EQ(d.toQDateTime(), dt);
}

TEST_F(DateTest, SystemFormatsFollowTheLocale)
{
    // Stops the test here under another locale, since the texts below are all in its formats.
    ASSERT_EQ(QLocale().name(), "en_US");
    const Date d(2026, 12, 21, 18, 10, 5);
    EXPECT_EQ(d.LongDate(), "Monday, December 21, 2026");
    EXPECT_EQ(d.AbbreviatedDate(), "Mon, Dec 21, 2026");
    EXPECT_EQ(d.ShortDate(), "12/21/26");
    EXPECT_EQ(d.LongTime(), "6:10:05 PM");
    EXPECT_EQ(d.ShortTime(), "6:10 PM");
    EXPECT_EQ(Date(2026, 1, 2, 9, 5, 0).LongDate(), "Friday, January 2, 2026");
    EXPECT_EQ(Date(2026, 1, 2, 9, 5, 0).ShortTime(), "9:05 AM");
}

TEST_F(DateTest, ClockCanBeStoppedAndAdvanced)
{
    const Date fixed(2026, 12, 21, 23, 59, 30);
    DateClock::instance().set(fixed);
    EXPECT_EQ(Date::now(), fixed);
    EXPECT_EQ(Date(), fixed);
    // From 23:59:30, 45 seconds lead past midnight into the next day.
    DateClock::instance().advance(45);
    EXPECT_EQ(Date::now().SQLDateTime(), "2026-12-22 00:00:15");
    DateClock::instance().resume();
    const double real = Date::fromQDateTime(QDateTime::currentDateTime()).TotalSeconds();
    // The two clock readings happen one after the other, so a small difference is allowed.
    EXPECT_NEAR(Date::now().TotalSeconds(), real, 2);
}

} // namespace
