#include "platform/core/RegEx.h"

#include "platform/core/RuntimeException.h"
#include "platform/core/Strings.h"

int RegExMatch::SubExpressionCount() const { return match_.regularExpression().captureCount() + 1; }

void RegExMatch::check(int i) const
{
    if (i < 0 || i >= SubExpressionCount())
        throw OutOfBoundsException();
}

QString RegExMatch::SubExpressionString(int i) const
{
    check(i);
    return match_.captured(i);
}

int RegExMatch::SubExpressionStart(int i) const
{
    check(i);
    return int(match_.capturedStart(i));
}

int RegExMatch::SubExpressionStartB(int i) const
{
    const int start = SubExpressionStart(i);
    return start < 0 ? -1 : Utf8OffsetOf(target_, start);
}

int RegExMatch::SubExpressionLength(int i) const
{
    check(i);
    return match_.capturedStart(i) < 0 ? 0 : int(match_.capturedLength(i));
}

void RegEx::setSearchPattern(const QString &pattern)
{
    pattern_ = pattern;
    compiled_ = false;
}

namespace {

// Put before every pattern: document texts end their lines with CR, so every line end counts for
// "^", "$" and ".". Error offsets are given back in the user's pattern, without it.
const QString kLineEnds = QStringLiteral("(*ANYCRLF)");

} // namespace

void RegEx::compile()
{
    if (!compiled_ || compiledPattern_ != pattern_ || !(compiledOptions_ == options_)) {
        QRegularExpression::PatternOptions flags = QRegularExpression::NoPatternOption;
        if (!options_.CaseSensitive)
            flags |= QRegularExpression::CaseInsensitiveOption;
        if (!options_.Greedy)
            flags |= QRegularExpression::InvertedGreedinessOption;
        if (options_.DotMatchAll)
            flags |= QRegularExpression::DotMatchesEverythingOption;
        if (!options_.TreatTargetAsOneLine)
            flags |= QRegularExpression::MultilineOption;
        regex_ = QRegularExpression(kLineEnds + pattern_, flags);
        compiledPattern_ = pattern_;
        compiledOptions_ = options_;
        compiled_ = true;
    }
}

QString RegEx::PatternError()
{
    compile();
    return regex_.isValid() ? QString() : regex_.errorString();
}

int RegEx::PatternErrorOffset()
{
    compile();
    return regex_.isValid() ? -1 : int(qMax<qsizetype>(0, regex_.patternErrorOffset() - kLineEnds.size()));
}

const QRegularExpression &RegEx::compiled()
{
    compile();
    if (!regex_.isValid())
        throw RegExException(regex_.errorString());
    return regex_;
}

std::optional<RegExMatch> RegEx::searchAt(const QString &target, qsizetype start)
{
    const QRegularExpression &re = compiled();
    lastTarget_ = target;
    if (start > target.size()) {
        searchStartB_ = LenB(target);
        return std::nullopt;
    }
    QRegularExpressionMatch m = re.match(target, start);
    if (!m.hasMatch())
        return std::nullopt;
    qsizetype next = m.capturedEnd(0);
    if (m.capturedLength(0) == 0 && next < target.size())
        next += (target.at(next).isHighSurrogate() && next + 1 < target.size()) ? 2 : 1;
    searchStartB_ = m.capturedLength(0) == 0 && m.capturedEnd(0) >= target.size() ? LenB(target) + 1
                                                                                  : Utf8OffsetOf(target, next);
    return RegExMatch(std::move(m), target);
}

std::optional<RegExMatch> RegEx::Search(const QString &target, int startB)
{
    const qsizetype start = startB > LenB(target) ? target.size() + 1 : IndexOfUtf8Offset(target, startB);
    return searchAt(target, start);
}

std::optional<RegExMatch> RegEx::Search() { return Search(QString(lastTarget_), searchStartB_); }

std::optional<RegExMatch> RegEx::SearchFromIndex(const QString &target, int start)
{
    return searchAt(target, qMax(0, start));
}

QString RegEx::expand(const QRegularExpressionMatch &m) const
{
    QString out;
    const QString &r = replacement_;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if ((c == u'\\' || c == u'$') && i + 1 < r.size() && r.at(i + 1).isDigit() && r.at(i + 1).unicode() < 0x80) {
            out += m.captured(r.at(i + 1).unicode() - u'0');
            ++i;
        } else if (c == u'\\' && i + 1 < r.size() && (r.at(i + 1) == u'\\' || r.at(i + 1) == u'$')) {
            out += r.at(i + 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString RegEx::Replace(const QString &target, int startB)
{
    const QRegularExpression &re = compiled();
    lastTarget_ = target;
    const qsizetype start = IndexOfUtf8Offset(target, startB);
    QString out = target.left(start);
    qsizetype from = start;
    auto it = re.globalMatch(target, start);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(target).mid(from, m.capturedStart(0) - from);
        out += expand(m);
        from = m.capturedEnd(0);
        if (!options_.ReplaceAllMatches)
            break;
    }
    out += QStringView(target).mid(from);
    return out;
}

QString RegEx::Replace() { return Replace(QString(lastTarget_), searchStartB_); }

std::vector<RegExReplacement> RegEx::Replacements(const QString &target, qsizetype start)
{
    const QRegularExpression &re = compiled();
    std::vector<RegExReplacement> found;
    auto it = re.globalMatch(target, qBound<qsizetype>(0, start, target.size()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        found.push_back({m.capturedStart(0), m.capturedLength(0), expand(m)});
    }
    return found;
}
