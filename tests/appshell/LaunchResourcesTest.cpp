/*
 * Checks what the application reads and shows as it starts: the splash's stage texts, the credits
 * ticker, glossary directives, interface pictures and the HTML character table. Helpers in the
 * unnamed namespace make this observable, by noting the paints of the splash's label or by giving
 * the ticker a text width that depends on no font. Some tests go through launch(); others build
 * App by hand, to set something up before Event_Open or to call one reader alone. Results land in
 * globals such as gHTMLSpecialCharTable, so a test launches or resets them before it looks.
 */
#include "AppShellTestSupport.h"

#include "src/appshell/AboutBox.h"
#include "src/appshell/AppGlobals.h"
#include "src/appshell/ScrollingCanvasClass2.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/SharedTables.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Timer.h"

#include <QFileInfo>
#include <QIcon>
#include <QWidget>

#include <QSet>

using namespace GlobalsModule;

namespace {

const QString kGlossaries = QStringLiteral(ORVELLA_FIXTURES "/appshell/glossaries/");

// A file that can't be opened gives the same empty array as an empty file, so a comparison of two
// reads can't tell a missing file from an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records the status line's text each time the label is painted.
class StatusPaints : public QObject {
public:
    // The filter sits on the label's widget, not on the box, so paints of the rest of the window
    // add nothing. The box is held by reference and used only while a paint of the label is being
    // handled.
    explicit StatusPaints(AboutBox &box) : box_(box) { box.status->qtWidget()->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Repaints with an unchanged text count once: paints of "a", "a", "b" leave "a", "b".
            // A text that comes back after another one is recorded again, so the list keeps the
            // order of the stages.
            const QString text = box_.status->Text();
            if (texts.isEmpty() || texts.last() != text)
                texts.append(text);
            // A key or a click while the splash is up leaves it open, not taken.
            if (box_.Event_KeyDown(QStringLiteral("x")) || box_.Event_MouseDown(10, 10) || box_.isClosed())
                dismissed = true;
            // The splash and the About box are the same class, so the credits timer has to be seen
            // off at each paint during the launch, not just at its end.
            if (box_.creditTimer->Mode() != Timer::ModeOff)
                creditsRan = true;
        }
        // False passes the event on: the label still paints itself, and the filter only watches.
        return false;
    }
    QStringList texts;
    bool dismissed = false;
    bool creditsRan = false;

private:
    AboutBox &box_;
};

// A ticker whose text has a known width.
class FixedTicker : public ScrollingCanvasClass2 {
public:
    explicit FixedTicker(double width) : width_(width) {}

protected:
    // Replacing the measurement makes the step at which the text restarts exact, whatever fonts
    // the system has.
    double textWidth(const QString &) override { return width_; }

private:
    double width_;
};

class TickerWindow : public Window {
public:
    // The window stays hidden: the tests move the ticker by calling animate() themselves and need
    // nothing on screen.
    explicit TickerWindow(double textWidth)
    {
        applyLayout({.Title = QStringLiteral("Ticker"), .Width = 400, .Height = 16, .Visible = false});
        ticker = add<FixedTicker>({.Name = QStringLiteral("ticker"), .Width = 400, .Height = 16}, textWidth);
    }
    FixedTicker *ticker = nullptr;
};

// The counterpart of TickerWindow with the unmodified ticker, for the test that looks at real
// drawn text.
class RealTickerWindow : public Window {
public:
    RealTickerWindow()
    {
        applyLayout({.Title = QStringLiteral("Ticker"), .Width = 400, .Height = 16, .Visible = false});
        ticker = add<ScrollingCanvasClass2>({.Name = QStringLiteral("ticker"), .Width = 400, .Height = 16});
    }
    ScrollingCanvasClass2 *ticker = nullptr;
};

} // namespace

TEST_F(AppShellTest, TheSplashShowsEachStageAsItRunsAndCannotBeDismissed)
{
    // The launch is spelled out here because the paint filter must be on the splash before
    // Event_Open starts the first stage; added later, it would miss texts.
    application = std::make_unique<App>();
    application->install();
    application->splash = true;
    AboutBox &splash = AboutBox::get();
    // The launch closes the splash, so its end is asked of this reference rather than of the box
    // itself.
    const WindowRef<AboutBox> splashRef(&splash);
    splash.Show();
    StatusPaints paints(splash);
    runGuarded([this] { application->Event_Open(); });

    // Without this, two empty lists would compare equal below and the test would pass with no
    // stage shown at all.
    ASSERT_FALSE(application->launchStatus.isEmpty());
    // Every stage's text was on screen while the launch was still inside its one event.
    EXPECT_EQ(paints.texts, application->launchStatus);
    EXPECT_FALSE(paints.dismissed);
    EXPECT_FALSE(paints.creditsRan);
    EXPECT_FALSE(application->splash);
    EXPECT_FALSE(splashRef.isOpen());

    // After the launch the box is the About box: its credits run every 20 ms.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The pending deletions have been carried out just before, so this asks for the box afresh,
    // after the splash's own has gone.
    AboutBox &about = AboutBox::get();
    EXPECT_EQ(about.creditTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(about.creditTimer->Period(), 20);
    ASSERT_NE(about.Backdrop(), nullptr);
    EXPECT_EQ(about.Backdrop()->Width(), 400);
    const int start = about.creditCanvas->x;
    EXPECT_EQ(start, 400);
    // The action is called directly, so the step from 400 to 398 is checked without waiting for
    // the timer.
    about.creditTimer_Action();
    EXPECT_EQ(about.creditCanvas->x, 398);
}

TEST_F(AppShellTest, TheCreditsTickerStepsTwoPixelsAndRestartsWhenTheTextHasPassed)
{
    struct Case {
        double textWidth;
        // Width 600 needs x = -600, which is 500 steps. 599.5 also takes 500, as x moves by whole
        // pairs of pixels and passes -599.5 only at -600. 601 needs x = -602, so 501 steps. An
        // empty text restarts at x = 0, after 200.
        int stepsToRestart;
    };
    // On a 400-pixel strip: x after k steps is 400 - 2k; the text restarts once x + width <= 0.
    for (const Case &c : {Case{600, 500}, Case{599.5, 500}, Case{601, 501}, Case{0, 200}}) {
        WindowRef<TickerWindow> window(newWindow<TickerWindow>(c.textWidth));
        FixedTicker &ticker = *window->ticker;
        EXPECT_EQ(ticker.x, 400);
        // Until the first animate() there is no drawn position, which is distinct from having been
        // drawn at 0.
        EXPECT_FALSE(ticker.drawnAt());
        ticker.animate();
        EXPECT_EQ(ticker.drawnAt(), 400);
        EXPECT_EQ(ticker.x, 398);
        int steps = 1;
        // The bound of 1000 ends the loop if the text never restarts; the step count then fails
        // the comparison instead of hanging the test.
        while (ticker.x != 400 && steps < 1000) {
            ticker.animate();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToRestart) << c.textWidth;
        // A step draws at x first, then moves x and tests for the restart. So for width 600 the
        // 500th step still draws at 400 - 2 * 499 = -598, and only afterwards is x back at 400.
        EXPECT_EQ(ticker.drawnAt(), 400 - 2 * (c.stepsToRestart - 1)) << c.textWidth;
        window->Close();
    }
}

TEST_F(AppShellTest, TheTickerDrawsWhiteTextOnBlack)
{
    // The text is set before the window is made, so the ticker has it from the start.
    creditsLine = QStringLiteral("Thanks to all who helped");
    WindowRef<RealTickerWindow> window(newWindow<RealTickerWindow>());
    ScrollingCanvasClass2 *ticker = window->ticker;
    // Draws the strip into a fresh picture and counts its bright pixels. Red alone is enough to
    // tell white from black, and the threshold of 128 leaves out the darker half of smoothed glyph
    // edges.
    auto whitePixels = [ticker] {
        auto picture = NewPicture(400, 16, 32);
        ticker->drawInto(*picture->Graphics());
        int white = 0;
        for (int x = 0; x < 400; ++x)
            for (int y = 0; y < 16; ++y)
                if (picture->Pixel(x, y).Red > 128)
                    ++white;
        return white;
    };
    ticker->animate(); // drawn at 400: just outside the strip
    EXPECT_EQ(whitePixels(), 0);
    // The last of these 60 steps draws at 400 - 2 * 60 = 280, which leaves 120 pixels of the strip
    // for the beginning of the text.
    for (int i = 0; i < 60; ++i)
        ticker->animate();
    EXPECT_GT(whitePixels(), 0);
    window->Close();
}

TEST_F(AppShellTest, GlossaryDirectivesAreReadUpToTheFirstLineThatIsNoDirective)
{
    application = std::make_unique<App>();
    App &app = *application;
    // Slot 0 is a placeholder and entries count from 1, which is why the loop below starts there.
    app.gDirectives = {directiveClass()};
    EXPECT_TRUE(app.extractDirectives(kGlossaries + "directives.txt"));
    QList<std::pair<QString, QString>> read;
    for (int i = 1; i < app.gDirectives.size(); ++i)
        read.append({app.gDirectives[i].name, app.gDirectives[i].text});
    // The order of the file is kept and nothing is merged or dropped: both "dup" entries stay, as
    // do an empty name and an empty text. Spaces that lead the text survive too.
    const QList<std::pair<QString, QString>> expected = {
        {"glossaryitem", "btw\tby the way"},
        {"title", " Two Spaces Before"},
        {"", "empty name"},
        {"dup", "one"},
        {"dup", "two"},
        {"trailing", ""},
        {"glossaryitem", "asap\tas soon as possible"},
    };
    EXPECT_EQ(read, expected);

    struct Case {
        const char *file;
        bool result;
    };
    // The result doesn't say whether a directive was found: the first two files return true and
    // add nothing. False is for a file that is missing or isn't text.
    for (const Case &c : {Case{"plain-first.txt", true}, Case{"empty-first.txt", true},
                          Case{"not-text.bin", false}, Case{"missing.txt", false}}) {
        const int before = int(app.gDirectives.size());
        EXPECT_EQ(app.extractDirectives(kGlossaries + c.file), c.result) << c.file;
        EXPECT_EQ(app.gDirectives.size(), before) << c.file;
    }

    // Read at launch: every text file of the Glossaries folder, later entries replacing earlier.
    const QString folder = supportPath() + "/Glossaries";
    QDir().mkpath(folder);
    for (const char *name : {"directives.txt", "later-file.txt", "not-text.bin"})
        QFile::copy(kGlossaries + name, folder + "/" + name);
    // directives.txt alone gives "by the way" for "btw", as read above; "between" shows that
    // another file's entry replaced it, while "asap" keeps its first meaning.
    app.loadGlossaries();
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("btw", QString()), "between");
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("asap", QString()), "as soon as possible");
    EXPECT_EQ(gGlobalGlossaryDictionary.Lookup("imo", QString()), "in my opinion");
    EXPECT_FALSE(gGlobalGlossaryDictionary.HasKey("no"));
}

TEST_F(AppShellTest, EveryInterfacePictureIsFoundAndComposed)
{
    launch();
    // The table copies the pointers as they are now, so it has to be built after the launch, which
    // loads the pictures.
    const std::pair<const char *, std::shared_ptr<Picture>> icons[] = {
        {"iCantEdit", iCantEdit}, {"iDragButton", iDragButton}, {"iFirst", iFirst},  {"iPrevious", iPrevious},
        {"iNext", iNext},         {"iLast", iLast},             {"iRightTriangle", iRightTriangle},
        {"iStylePict", iStylePict}};
    for (const auto &[name, picture] : icons) {
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->Width(), 16) << name;
        EXPECT_EQ(picture->Height(), 16) << name;
    }
    const std::shared_ptr<Picture> normal[6] = {iSectionNew, iSectionName, iSectionDup,
                                                iSectionMerge, iSectionMove, iSectionTrash};
    const std::shared_ptr<Picture> disabled[6] = {iSectionNewDisabled, iSectionNameDisabled, iSectionDupDisabled,
                                                  iSectionMergeDisabled, iSectionMoveDisabled, iSectionTrashDisabled};
    // An assertion that stops the test, since the loop below indexes the list up to 5.
    ASSERT_EQ(iSectionIconPushed.size(), 6);
    for (int k = 0; k < 6; ++k) {
        ASSERT_NE(normal[k], nullptr) << k;
        ASSERT_NE(iSectionIconPushed[k], nullptr) << k;
        ASSERT_NE(disabled[k], nullptr) << k;
        EXPECT_EQ(normal[k]->Width(), 21);
        EXPECT_EQ(normal[k]->Height(), 22);
        EXPECT_EQ(normal[k]->Depth(), 32);
        // Pressed: the same image of the same button, another mask.
        EXPECT_EQ(iSectionIconPushed[k]->image(), normal[k]->image()) << k;
        EXPECT_NE(iSectionIconPushed[k]->Mask()->image(), normal[k]->Mask()->image()) << k;
        EXPECT_EQ(disabled[k]->Width(), 16);
        // Compares each button with the one before it, so that one image used for two neighbours
        // is noticed.
        if (k > 0) {
            EXPECT_NE(normal[k]->image(), normal[k - 1]->image()) << k;
        }
    }
    // Outside the tile the mask lets nothing through; inside it covers.
    EXPECT_EQ(iSectionNew->Mask()->Pixel(0, 0), Color(255, 255, 255));
    // Black in a mask means opaque and white means transparent. (10, 11) is the middle of a 21 by
    // 22 button.
    EXPECT_EQ(iSectionNew->Mask()->Pixel(10, 11), Color(0, 0, 0));

    // The about box's backdrop and the logo's finger cursor.
    const std::shared_ptr<Picture> backdrop = Picture::fromResource(230);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->Width(), 400);
    EXPECT_EQ(backdrop->Height(), 350);
    EXPECT_TRUE(QFileInfo::exists(":/cursors/168.png"));
    EXPECT_NE(MouseCursor::fromResource(168), MouseCursor::Arrow());
}

// Where the desktop theme has an icon for each of them, the section buttons show the theme's
// icons centred on the button: pressed, the button's tile shades the space around the icon.
TEST_F(AppShellTest, TheSectionButtonsTakeTheThemesIconsWhenItHasAllSix)
{
    // The icon theme belongs to the whole process. It is switched before the launch, which makes
    // the pictures, and put back right after it, so a failing assertion further down can't leave
    // later tests with the test theme.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QStringLiteral(ORVELLA_FIXTURES "/icons")});
    QIcon::setThemeName(QStringLiteral("plain-test-theme"));
    launch();
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);

    ASSERT_TRUE(iSectionNew && iSectionTrash && iSectionIconPushed.size() == 6);
    for (const std::shared_ptr<Picture> &button : {iSectionNew, iSectionTrash}) {
        EXPECT_EQ(button->Width(), 21);
        EXPECT_EQ(button->Height(), 22);
        const QImage shown = button->toImage();
        // The integer halves of 21 by 22 give pixel (10, 11), where the fixture's icon has a red
        // of 220.
        const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(qRed(centre), 220);
        EXPECT_EQ(qAlpha(centre), 255);
        EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, 0)), 0) << "nothing drawn outside the icon";
    }
    const QImage pressed = iSectionIconPushed[0]->toImage();
    EXPECT_EQ(qRed(pressed.pixel(pressed.width() / 2, pressed.height() / 2)), 220);
    EXPECT_GT(qAlpha(pressed.pixel(pressed.width() / 2, 1)), 0) << "the tile shades the button pressed";
    // Pressed and normal share one image, so the shading checked above comes from the mask alone.
    EXPECT_EQ(iSectionIconPushed[0]->image(), iSectionNew->image());
}

TEST_F(AppShellTest, WithoutItsOwnResourcesTheApplicationSaysSoAndEnds)
{
    QDir().mkpath(QFileInfo(prefsPath()).path());
    {
        // The block closes the file, so the bytes are on disk before they are read back for the
        // comparison.
        QFile prefs(prefsPath());
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("#openprefs Blank\n");
    }
    const QByteArray before = readBytes(prefsPath());
    QTemporaryDir empty;
    // An empty folder as the root makes the application's resources unreadable. It has to be set
    // before the launch and is put back before the checks, as it outlives this test.
    Picture::setResourceRoot(empty.path());
    TestResponder responder;
    // The answer is queued before the launch, because the message comes up inside Event_Open.
    responder.press("OK");
    application = std::make_unique<App>();
    application->install();
    runGuarded([this] { application->Event_Open(); });
    Picture::setResourceRoot(QStringLiteral(":"));

    EXPECT_EQ(responder.messages(), QStringList{"Severe error! Can't read my own Resource file. Must quit."});
    EXPECT_EQ(beepCount(), 1);
    EXPECT_FALSE(application->launched);
    EXPECT_TRUE(documents().isEmpty());
    // A launch that gave up must not write its unread settings over the user's preferences.
    EXPECT_EQ(readBytes(prefsPath()), before);
}

TEST_F(AppShellTest, TheHtmlCharacterTableHoldsEveryHtml4EntityAmpersandFirst)
{
    launch();
    // 252 entities plus the placeholder in slot 0.
    ASSERT_EQ(gHTMLSpecialCharTable.size(), 253);
    EXPECT_EQ(gHTMLSpecialCharTable[1].macChar, "&");
    EXPECT_EQ(gHTMLSpecialCharTable[1].HTMLChar, "&amp;");
    // Sets drop duplicates, so a size of 252 below proves that no entity and no character occurs
    // twice.
    QSet<QString> entities;
    QSet<QString> characters;
    for (int i = 1; i < gHTMLSpecialCharTable.size(); ++i) {
        const HTMLSpecialCharClass &pair = gHTMLSpecialCharTable[i];
        EXPECT_EQ(pair.macChar.size(), 1) << i;
        EXPECT_TRUE(pair.HTMLChar.startsWith('&') && pair.HTMLChar.endsWith(';')) << i;
        entities.insert(pair.HTMLChar);
        characters.insert(pair.macChar);
    }
    EXPECT_EQ(entities.size(), 252);
    EXPECT_EQ(characters.size(), 252);
    for (const char *entity : {"&nbsp;", "&eacute;", "&Omega;", "&hellip;", "&euro;", "&trade;", "&lt;", "&quot;"})
        EXPECT_TRUE(entities.contains(entity)) << entity;

    // Replaced in table order, as the export does: nothing is replaced twice.
    QString text = QStringLiteral("<caf\u00E9 & \u201Cbar\u201D>");
    // The ampersand must come first: with "<" replaced before it, "&lt;" would turn into
    // "&amp;lt;".
    for (int i = 1; i < gHTMLSpecialCharTable.size(); ++i)
        text.replace(gHTMLSpecialCharTable[i].macChar, gHTMLSpecialCharTable[i].HTMLChar);
    EXPECT_EQ(text, "&lt;caf&eacute; &amp; &ldquo;bar&rdquo;&gt;");
}

TEST_F(AppShellTest, TheHtmlCharacterTableReaderTakesLinesAsTheyCome)
{
    struct Case {
        QString table;
        QList<std::pair<QString, QString>> pairs; // HTMLChar, macChar
    };
    const QChar cr(13), tab(9);
    // Lines end in a carriage return and hold a name, the entity and the character, parted by
    // tabs. A return at the end leaves an empty last line, which still adds an empty pair; a
    // missing third field gives an empty character, a fourth is ignored, and a repeated name adds
    // a second entry.
    const QList<Case> cases = {
        {"eacute" + QString(tab) + "&eacute;" + tab + QChar(0xE9), {{"&eacute;", QString(QChar(0xE9))}}},
        {"a" + QString(tab) + "&a;" + tab + "a" + cr, {{"&a;", "a"}, {"", ""}}},
        {"two" + QString(tab) + "&two;", {{"&two;", ""}}},
        {"x" + QString(tab) + "&first;" + tab + "x" + cr + "x" + tab + "&second;" + tab + "x" + tab + "extra",
         {{"&first;", "x"}, {"&second;", "x"}}},
    };
    for (const Case &c : cases) {
        // The reader appends to the global table, so each case starts from the placeholder alone.
        gHTMLSpecialCharTable = {HTMLSpecialCharClass()};
        App::readHTMLSpecialChars(c.table);
        QList<std::pair<QString, QString>> read;
        for (int i = 1; i < gHTMLSpecialCharTable.size(); ++i)
            read.append({gHTMLSpecialCharTable[i].HTMLChar, gHTMLSpecialCharTable[i].macChar});
        EXPECT_EQ(read, c.pairs) << c.table.toStdString();
    }
    gHTMLSpecialCharTable = {HTMLSpecialCharClass(), {"&", "&amp;"}};
    // Empty input adds no pair, unlike the empty line after a final carriage return.
    App::readHTMLSpecialChars(QString());
    EXPECT_EQ(gHTMLSpecialCharTable.size(), 2);
}

// The logo link is a hot area over the backdrop's logo: the box shows the logo there, whole.
TEST_F(AppShellTest, TheAboutBoxShowsTheLogoUnderItsLinkWhole)
{
    application = std::make_unique<App>();
    AboutBox &about = AboutBox::get();
    about.Show();
    QCoreApplication::processEvents();
    const QImage shown = about.contentWidget()->grab().toImage();
    // The grabbed image is in device pixels while the link's bounds and the backdrop are in
    // logical ones: at a ratio of 2, x = 10 is read at 20.
    const double ratio = shown.devicePixelRatio();
    ASSERT_NE(about.Backdrop(), nullptr);
    int logoPixels = 0;
    // Every third pixel in both directions is enough to notice something drawn over the logo, at a
    // ninth of the comparisons.
    for (int y = about.logoLink->Top(); y < about.logoLink->Top() + about.logoLink->Height(); y += 3) {
        for (int x = about.logoLink->Left(); x < about.logoLink->Left() + about.logoLink->Width(); x += 3) {
            const QColor pixel = shown.pixelColor(int(x * ratio), int(y * ratio));
            const Color expected = about.Backdrop()->Pixel(x, y);
            ASSERT_EQ(Color(pixel.red(), pixel.green(), pixel.blue()), expected) << x << "," << y;
            // Counts clearly blue pixels, such as red 40 with blue above 100. Otherwise a link
            // lying over a plain part of the backdrop would match it just as well and pass.
            if (expected.Blue > expected.Red + 60)
                ++logoPixels;
        }
    }
    EXPECT_GT(logoPixels, 20);
    about.Close();
}
