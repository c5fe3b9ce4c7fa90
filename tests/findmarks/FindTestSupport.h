#pragma once

#include "../sections/SectionsTestSupport.h"

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"

#include <vector>

// A document of three sections: "One" holds 'a cat and ' plain and 'a cat' bold, "Two" holds no
// cat, "Three" holds 'cat' bold and ' at the end cat' plain. The find properties start from the
// launch values.
class FindTest : public SectionsTest {
public:

    struct Piece {
        const char *text;
        bool bold = false;
    };

    static StyledText runs(const std::vector<Piece> &pieces)
    {
        StyledText styled;
        for (const Piece &p : pieces) {
            StyleRun run;
            run.Text = QString::fromUtf8(p.text);
            run.Bold = p.bold;
            run.Font = QStringLiteral("Geneva");
            run.Size = 12;
            styled.AppendStyleRun(run);
        }
        return styled;
    }

    static void setSection(docWindow *w, int index, const StyledText &styled)
    {
        w->theText[index].sText = styled;
        w->theText[index].text = styled.Text();
    }

    static docWindow *threeSections()
    {
        docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
        setSection(w, 1, runs({{"a cat and "}, {"a cat", true}}));
        setSection(w, 2, runs({{"no felines here"}}));
        setSection(w, 3, runs({{"cat", true}, {" at the end cat"}}));
        return w;
    }

    // The stored text of every section, after storing the shown one, joined by " | ".
    static QString texts(docWindow *w)
    {
        Sections::storeShownSection(*w);
        QStringList all;
        for (int i = 1; i < w->theText.size(); ++i)
            all.append(w->theText[i].text);
        return all.join(QStringLiteral(" | "));
    }

    static void findSettings(const QString &find, const QString &replace, bool limit, const QString &pressed,
                             bool fast)
    {
        GlobalsModule::gFindQuery.find = find;
        GlobalsModule::gFindQuery.replace = replace;
        GlobalsModule::gFindQuery.shownSectionOnly = limit;
        GlobalsModule::gFindPressed = pressed;
        GlobalsModule::gFindFast = fast;
        GlobalsModule::gReplaceAll = pressed == QLatin1String("Replace All");
    }
};
