// The outputs work on styled text values that stand for what the hidden buffer would hold: each
// value must equal what the buffer itself gives back after being filled with the same text.

#include "InterchangeTestSupport.h"

#include "src/interchange/SectionOutput.h"

namespace {

class BufferFormTest : public InterchangeTest {};

} // namespace

TEST_F(BufferFormTest, StyledAndPlainTextsReadBackAsTheBufferHoldsThem)
{
    docWindow *w = documentWith({{"A", "a"}});
    EditField &buffer = *w->hiddenEdit4;
    StyleRun unset = run(QStringLiteral("no font\u2029or size\u2028here"), QString(), 0);
    StyleRun flagged = run(QStringLiteral("drawn plain"), "Times", 9, true, Color(1, 2, 3));
    flagged.Outline = true;
    flagged.Condense = true;
    flagged.Underline = true;
    StyleRun sameAsBefore = flagged;
    sameAsBefore.Text = QStringLiteral(" joined");
    StyleRun italic = run(QStringLiteral("\r\r\n\t\u00E9\u65E5\U0001F600 <N>"), "Geneva", 30);
    italic.Italic = true;
    const QList<StyledText> cases = {
        StyledText(),
        styled({run(QString())}),
        styled({unset}),
        styled({run("ab"), run(QString()), run("cd"), run("ef", "Monaco", 12)}),
        styled({flagged, sameAsBefore, italic, unset, run(QString(QChar(0)) + "nul\r")}),
        styled({run("\r"), run("\r", "Times"), run("x\r", "Times", 12, true)}),
        styled({run(QStringLiteral("frame\uFDD0marks\uFDD1and\uFDEF\uFFFCobject"), "Times")}),
    };
    for (const StyledText &c : cases) {
        buffer.setStyledText(c);
        EXPECT_EQ(Interchange::inBufferForm(c, buffer), buffer.StyledText()) << c.Text().toStdString();
        const QString plain = c.Text();
        buffer.setText(plain);
        EXPECT_EQ(Interchange::plainInBufferForm(plain, buffer), buffer.StyledText()) << plain.toStdString();
    }
}
