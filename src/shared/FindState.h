#pragma once

#include <QString>

// What a search looks for and how: the find text, its replacement, the case rule, the scope and
// whether the find text is a regular expression. The find dialog makes one from its fields and
// hands it to the search; a script's find makes its own, always literal.
struct FindQuery {
    QString find;    // outside a pattern "^p" stands for a paragraph end, "^t" for a tab
    QString replace; // the same codes; for a pattern "$0" to "$9" or "\0" to "\9" too
    bool caseSensitive = false;
    bool shownSectionOnly = true; // false: every section
    bool regex = false;

    // The texts as the search takes them: the codes "^p" and "^t" (either letter case) made a
    // return and a tab; a pattern keeps its own escapes, in which "^" is an anchor.
    FindQuery searched() const
    {
        FindQuery q = *this;
        if (!regex) {
            for (QString *text : {&q.find, &q.replace}) {
                text->replace(QStringLiteral("^p"), QString(QChar(13)), Qt::CaseInsensitive);
                text->replace(QStringLiteral("^t"), QString(QChar(9)), Qt::CaseInsensitive);
            }
        }
        return q;
    }

    friend bool operator==(const FindQuery &, const FindQuery &) = default;
};

// The last query and the button it was asked with, on the user-interface thread: the find dialog
// opens showing them and Find Again repeats them. GlobalsModule::setLaunchValues() gives their
// launch values.
namespace GlobalsModule {

inline FindQuery gFindQuery;
inline QString gFindPressed;

} // namespace GlobalsModule
