#include "BookExportSupport.h"

#include "src/storage/fileModule.h"

#include "src/spelling_core/EFSpellingClass.h"

#include "platform/files/ReplacingFile.h"
#include "src/interchange/ZipPackage.h"
#include "platform/system/UserName.h"
#include "src/interchange/Manuscript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTextDocument>
#include <QTextEdit>

#include <pwd.h>
#include <unistd.h>

#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

#include <vector>

#include <cstring>

namespace {

const QString kSample = QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Extras/The Great American Novel (Sample Document).ovx");

class EpubExportTest : public BookExportTest {
protected:
    // Two sections whose names, styles and text hold accents, CJK, emoji and the XML specials,
    // with every code the book keeps.
    docWindow *signsDocument()
    {
        docWindow *w = newDocument({QStringLiteral("Tags & <Signs>"), QStringLiteral("Ünïcödé 章")});
        w->setTitle(QStringLiteral("Signs & <Tags> \u00E9t\u00E9.ovx"));
        w->theStylesheet[1].textFont = QStringLiteral("Geneva"); // the body's look: Geneva 12, black
        w->defaultStyle = w->theStylesheet[1].name;
        w->theStylesheet.append(textStyle(QStringLiteral("Tags & <Signs>"), QStringLiteral("Times"), 18, true, Color(0, 0, 200)));
        StyleRun bold = run(QStringLiteral("Café naïve "), QStringLiteral("Geneva"), 12, true);
        StyleRun italic = run(QStringLiteral("résumé 日本語の文章 "));
        italic.Italic = true;
        StyleRun underlined = run(QStringLiteral("emoji 🎉😀 "), QStringLiteral("Geneva"), 12, false, Color(200, 0, 0));
        underlined.Underline = true;
        StyleRun inStyle = run(QStringLiteral("styled < & > \"q\""), QStringLiteral("Times"), 18, false, Color(0, 0, 200));
        inStyle.Italic = true;
        inStyle.Style = QStringLiteral("Tags & <Signs>");
        setSection(w, 1, styled({bold, italic, underlined, inStyle,
                                 run(cr(QStringLiteral("|<C>centred line|<N>|after the break <bookmark here>"
                                                       "<tab>tabbed <link ünïcödé 章> end")))}));
        setSection(w, 2, styled({run(cr(QStringLiteral("second ]]> section|<bookmark here>again")))}));
        w->topicsList->setListIndex(0);
        return w;
    }

    // Copies of the book, each with the same members but a spine that holds only its share of the
    // content documents, in order. pandoc's EPUB reader takes time that grows faster than the
    // spine, so a long book is read back in parts side by side; their words, put together in
    // order, are the book's.
    static QStringList spineParts(const QString &file, int parts)
    {
        const QString folder = file + QStringLiteral(".members");
        QDir().mkpath(folder);
        QProcess unpack;
        unpack.start(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), file, QStringLiteral("-C"), folder});
        if (!unpack.waitForFinished(60000) || unpack.exitCode() != 0)
            return {};
        QStringList names;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names += QDir(folder).relativeFilePath(it.next());
        names.removeAll(QStringLiteral("mimetype"));
        names.sort();
        auto read = [&](const QString &name) {
            QFile f(folder + u'/' + name);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray opf = read(QStringLiteral("OEBPS/content.opf"));
        const qsizetype open = opf.indexOf("<spine"), first = opf.indexOf("<itemref", open),
                        close = opf.indexOf("</spine>", open);
        if (open < 0 || first < 0 || close < first)
            return {};
        QList<QByteArray> refs;
        static const QRegularExpression itemref(QStringLiteral("<itemref[^>]*>"));
        for (const QRegularExpressionMatch &m : itemref.globalMatch(QString::fromUtf8(opf.mid(first, close - first))))
            refs += m.captured().toUtf8();
        QStringList files;
        const qsizetype share = (refs.size() + parts - 1) / parts;
        for (qsizetype from = 0; from < refs.size(); from += share) {
            QByteArray spine;
            for (qsizetype i = from; i < std::min(refs.size(), from + share); ++i)
                spine += refs[i];
            ZipPackage zip;
            zip.add(QStringLiteral("mimetype"), read(QStringLiteral("mimetype")), ZipPackage::Method::Stored);
            for (const QString &name : names)
                zip.add(name, name == QLatin1String("OEBPS/content.opf") ? opf.left(first) + spine + opf.mid(close)
                                                                          : read(name));
            const QString part = file + QStringLiteral(".part%1.epub").arg(files.size() + 1);
            QFile out(part);
            if (!out.open(QIODevice::WriteOnly) || out.write(zip.bytes()) < 0)
                return {};
            files += part;
        }
        return files;
    }

    // The document saved under a new name and opened again in a window of its own; none, with the
    // test failed, when either goes wrong.
    docWindow *savedAndOpened(docWindow &w)
    {
        TestResponder responder;
        responder.choosePath(path("kept.ovx"));
        w.doSaveAs();
        EXPECT_TRUE(w.theError.isEmpty()) << w.theError.toStdString();
        docWindow *reopened = newWindow<docWindow>();
        const QString error = fileModule::loadTheDocumentXML(reopened, w.document, false);
        EXPECT_EQ(error, QString());
        return w.theError.isEmpty() && error.isEmpty() ? reopened : nullptr;
    }

    static QString xhtml(const QString &file, int section)
    {
        return QString::fromUtf8(member(file, QStringLiteral("OEBPS/section-%1.xhtml").arg(section, 4, 10, QLatin1Char('0'))));
    }
};

} // namespace

// epubcheck finds nothing to report in the sample document, a novel of a million words in 500
// sections, and a document of accents, CJK, emoji and XML specials; pandoc reads every section's
// heading and words back.
TEST_F(EpubExportTest, EpubcheckPassesAndPandocReadsEveryWord)
{
    docWindow *sample = newWindow<docWindow>();
    ASSERT_EQ(fileModule::loadTheDocumentXML(sample, GetFolderItem(kSample), false), QString());
    sample->topicsList->setListIndex(0);
    docWindow *big = novel();
    docWindow *signs = signsDocument();
    QStringList novelWords;
    for (int i = 1; i < big->theText.size(); ++i)
        novelWords += words(big->theText[i].name) + words(big->theText[i].text);
    const QStringList signsWords =
        words(QStringLiteral("Tags & <Signs> Café naïve résumé 日本語の文章 emoji 🎉😀 styled < & > \"q\" centred line "
                             "after the break tabbed Ünïcödé 章 end Ünïcödé 章 second ]]> section again"));
    const struct {
        const char *what;
        docWindow *doc;
        QStringList words; // empty: not compared
    } cases[] = {{"sample", sample, {}}, {"novel", big, novelWords}, {"signs", signs, signsWords}};
    // Every book written first, then every reader at once: the checks run side by side.
    struct Readers {
        std::unique_ptr<QProcess> check;
        std::vector<std::pair<QString, std::unique_ptr<QProcess>>> plain; // text file, its reader
    };
    std::vector<Readers> readers;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QString::fromLatin1(c.what) + QStringLiteral(".epub"));
        exportThrough(Interchange::menuExportEPUB, *c.doc, sectionNames(*c.doc), file, QStringLiteral("Ana Lúcia"));
        ASSERT_TRUE(QFile::exists(file));
        Readers r{startEpubcheck(file), {}};
        if (!c.words.isEmpty()) {
            const QStringList books = c.doc->theText.size() > 100 ? spineParts(file, 4) : QStringList{file};
            ASSERT_FALSE(books.isEmpty());
            for (const QString &book : books)
                r.plain.emplace_back(book + QStringLiteral(".txt"),
                                     startPeer(QStringLiteral("pandoc"),
                                               {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"),
                                                QStringLiteral("plain"), QStringLiteral("--wrap=none"),
                                                QStringLiteral("-o"), book + QStringLiteral(".txt"), book}));
        }
        readers.push_back(std::move(r));
    }
    for (size_t i = 0; i < readers.size(); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.what);
        const Peer check = finished(*readers[i].check);
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        EXPECT_TRUE(check.output.contains(QStringLiteral("No errors or warnings detected"))) << check.output.toStdString();
        if (readers[i].plain.empty())
            continue;
        // pandoc takes the title page's title and author as the book's, not as its text.
        const QStringList &expected = c.words;
        QStringList read;
        for (auto &[textFile, reader] : readers[i].plain) {
            const Peer plain = finished(*reader);
            ASSERT_EQ(plain.exitCode, 0) << plain.output.toStdString();
            QFile text(textFile);
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            read += words(QString::fromUtf8(text.readAll()));
        }
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_TRUE(read == expected) << read.mid(0, 40).join(u' ').toStdString();
    }
}

// The container as readers expect it, and the runs and codes as markup: the mimetype member first
// and stored, the author, language and identifier in the package, one content document per
// section with its name as heading, styles as semantic tags and classes, the codes as CSS,
// anchors and links between the content documents.
TEST_F(EpubExportTest, TheBookCarriesItsRunsCodesAndDetails)
{
    docWindow *w = signsDocument();
    const QString file = path("signs.epub");
    exportThrough(Interchange::menuExportEPUB, *w, sectionNames(*w), file, QStringLiteral("Ana Lúcia"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 60);
    EXPECT_EQ(bytes.mid(0, 4), QByteArray("PK\x03\x04", 4));
    EXPECT_EQ(bytes[8], 0) << "stored";
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(bytes.mid(30, 8), "mimetype");
    EXPECT_EQ(bytes.mid(38, 20), "application/epub+zip");

    const QString opf = QString::fromUtf8(member(file, "OEBPS/content.opf"));
    EXPECT_TRUE(opf.contains("<dc:creator>Ana Lúcia</dc:creator>")) << opf.toStdString();
    EXPECT_TRUE(opf.contains("<dc:title>Signs &amp; &lt;Tags&gt; \u00E9t\u00E9</dc:title>")) << opf.toStdString();
    EXPECT_TRUE(opf.contains("<dc:identifier id=\"book-id\">" + w->exportIdentifier + "</dc:identifier>"));
    EXPECT_TRUE(w->exportIdentifier.startsWith("urn:uuid:"));

    const QString first = xhtml(file, 1);
    const QString second = xhtml(file, 2);
    const QString css = QString::fromUtf8(member(file, "OEBPS/style.css"));
    const QString nav = QString::fromUtf8(member(file, "OEBPS/nav.xhtml"));
    const struct {
        const QString &part;
        QString expected;
    } expectations[] = {
        {first, "<h1>Tags &amp; &lt;Signs&gt;</h1>"},
        {first, "<strong>Café naïve </strong>"},
        {first, "<em>résumé 日本語の文章 </em>"},
        {first, "<span class=\"look1 u\">emoji 🎉😀 </span>"},
        {first, "<span class=\"style2-tags-signs\"><em>styled &lt; &amp; &gt; \"q\"</em></span>"},
        {first, "<p class=\"center\">centred line</p>"},
        {first, "<p class=\"page-break\">after the break <a id=\"mark1\"/>\ttabbed <a href=\"section-0002.xhtml\">Ünïcödé 章</a> end</p>"},
        {second, "<h1>Ünïcödé 章</h1>"},
        {second, "<p>second ]]&gt; section</p><p>again</p>"}, // the bookmark's name has its anchor already
        {css, ".style2-tags-signs { font-family: \"Times\", serif; font-size: 1.5em; color: #0000c8; }"},
        {css, ".look1 { color: #c80000; }"},
        {nav, "<li><a href=\"section-0001.xhtml\">Tags &amp; &lt;Signs&gt;</a></li>"},
    };
    for (const auto &e : expectations)
        EXPECT_TRUE(e.part.contains(e.expected)) << e.expected.toStdString() << "\n in \n" << e.part.toStdString();
}

// The proposed name is the document's; an existing file is replaced only after the question; a
// disk that fills while the file is written leaves the old file whole and no temporary file.
TEST_F(EpubExportTest, ProposedNameReplaceQuestionAndAFullDisk)
{
    docWindow *w = signsDocument();
    const QString file = path("book.epub");
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        answerDetails(responder);
        responder.choosePath(file);
        Interchange::menuExportEPUB(*w);
        EXPECT_EQ(responder.shown().value(2).proposedName, "Signs & <Tags> \u00E9t\u00E9.epub");
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray old = f.readAll();
    f.close();

    w->wpText->setText(QStringLiteral("Entirely new words")); // the section shown
    const struct {
        const char *answer;
        bool replaced;
    } answers[] = {{"Cancel", false}, {"Replace", true}};
    for (const auto &a : answers) {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        answerDetails(responder);
        responder.choosePath(file);
        responder.press(a.answer);
        Interchange::menuExportEPUB(*w);
        EXPECT_TRUE(responder.messages().last().contains("\u201Cbook.epub\u201D already exists")) << a.answer;
        EXPECT_EQ(xhtml(file, 1).contains("Entirely new words"), a.replaced) << a.answer;
        if (!a.replaced) {
            QFile kept(file);
            EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == old) << "the old file stays";
        }
    }

    QFile replaced(file);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    const QByteArray before = replaced.readAll();
    replaced.close();
    w->wpText->setText(QString(20000, u'x'));
    ReplacingFile::failNextAfter(100);
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        answerDetails(responder);
        responder.choosePath(file);
        responder.press("Replace").press("OK");
        resetBeepCount();
        Interchange::menuExportEPUB(*w);
        ReplacingFile::failNextAfter(-1);
        const QString message = responder.messages().last();
        EXPECT_TRUE(message.startsWith("The file \u201Cbook.epub\u201D could not be written.")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << message.toStdString();
        EXPECT_EQ(beepCount(), 1);
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.epub"}) << "no temporary file left";
}

// The author starts as the user's full name, is changed in the dialog and kept in the document,
// with the book's identifier, through saving and opening again; the next export starts from them.
TEST_F(EpubExportTest, TheAuthorAndIdentifierAreKeptInTheDocument)
{
    docWindow *w = signsDocument();
    QString shown;
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        answerDetails(responder, QStringLiteral("Ana Lúcia & <Co>"), std::nullopt, &shown);
        responder.choosePath(path("one.epub"));
        Interchange::menuExportEPUB(*w);
    }
    EXPECT_EQ(shown, AccountFullName());
    EXPECT_EQ(w->exportAuthor, "Ana Lúcia & <Co>");
    EXPECT_TRUE(w->textHasChanged());
    const QString identifier = w->exportIdentifier;
    EXPECT_TRUE(QString::fromUtf8(member(path("one.epub"), "OEBPS/content.opf")).contains("<dc:creator>Ana Lúcia &amp; &lt;Co&gt;</dc:creator>"));

    docWindow *reopened = savedAndOpened(*w);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->exportAuthor, "Ana Lúcia & <Co>");
    EXPECT_EQ(reopened->exportIdentifier, identifier);

    reopened->topicsList->setListIndex(0);
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        answerDetails(responder, std::nullopt, std::nullopt, &shown);
        responder.choosePath(path("two.epub"));
        Interchange::menuExportEPUB(*reopened);
    }
    EXPECT_EQ(shown, "Ana Lúcia & <Co>");
    const QString opf = QString::fromUtf8(member(path("two.epub"), "OEBPS/content.opf"));
    EXPECT_TRUE(opf.contains(">" + identifier + "</dc:identifier>")) << opf.toStdString();

    // Cancel in the export dialog: nothing asked further, nothing written.
    TestResponder responder;
    chooseSections(responder, {"Tags & <Signs>"});
    responder.onWindow([](Window &window) { dynamic_cast<ManuscriptDialog &>(window).cancelButton_Action(); });
    Interchange::menuExportEPUB(*reopened);
    EXPECT_EQ(responder.shown().size(), 2);
}

namespace {

// The package document's spine as the hrefs of its items, in order.
QStringList spineFiles(const QString &opf)
{
    QHash<QString, QString> hrefOf;
    static const QRegularExpression item(QStringLiteral("<item ([^>]*)/>"));
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]*)\"")), href(QStringLiteral("\\bhref=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &m : item.globalMatch(opf))
        hrefOf.insert(id.match(m.captured(1)).captured(1), href.match(m.captured(1)).captured(1));
    QStringList files;
    static const QRegularExpression itemref(QStringLiteral("<itemref idref=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &m : itemref.globalMatch(opf))
        files.append(hrefOf.value(m.captured(1), QStringLiteral("(no item ") + m.captured(1) + u')'));
    return files;
}

// A picture file of that kind.
QString pictureFile(const QString &path, const char *format)
{
    QImage picture(60, 90, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 120));
    return picture.save(path, format) ? path : QString();
}

} // namespace

// The reading order holds every section, in the list's order, after the cover and the title
// page: each section's content document, found through the spine, holds that section's words.
TEST_F(EpubExportTest, TheSpineHoldsEverySectionInOrder)
{
    const QStringList names = {"One", "Two", "Three", "Four", "Five", "Six", "Seven"};
    QList<QPair<QString, QString>> sections;
    for (const QString &name : names)
        sections.append({name, QStringLiteral("the words of %1 alone").arg(name.toLower())});
    docWindow *w = documentWith(sections);
    w->topicsList->setListIndex(0);
    const QString file = path("spine.epub");
    exportThrough(Interchange::menuExportEPUB, *w, names, file);
    const QStringList spine = spineFiles(QString::fromUtf8(member(file, "OEBPS/content.opf")));
    ASSERT_FALSE(spine.isEmpty());
    EXPECT_EQ(spine.first(), "titlepage.xhtml");
    const QStringList read = spine.mid(1);
    ASSERT_EQ(read.size(), names.size()) << spine.join(u' ').toStdString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString page = QString::fromUtf8(member(file, QStringLiteral("OEBPS/") + read[i]));
        EXPECT_TRUE(page.contains(QStringLiteral("the words of %1 alone").arg(names[i].toLower()))) << i << " " << read[i].toStdString();
    }
}

// The details start as the document's name, the account's full name (never the login name) and
// the locale's language; what the writer gives is kept in the document and written into the
// package metadata, the title page and, with a cover picture, the cover; pandoc reads them.
TEST_F(EpubExportTest, TheBookDetailsAreAskedOnceKeptAndWritten)
{
    docWindow *w = signsDocument();
    const QString cover = pictureFile(path("cover.png"), "PNG");
    ASSERT_FALSE(cover.isEmpty());
    struct Shown {
        QString title, author, language;
    } shown;
    QStringList messages;
    {
        TestResponder responder;
        chooseSections(responder, sectionNames(*w));
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            shown = {dialog.titleEdit->Text(), dialog.authorEdit->Text(), dialog.languageEdit->Text()};
            EXPECT_TRUE(dialog.coverButton->Visible());
            EXPECT_FALSE(dialog.manuscriptCheck->Visible());
            dialog.titleEdit->setText(QStringLiteral("The Harbour & <Sea>"));
            dialog.authorEdit->setText(QStringLiteral("Ana Lúcia Reis"));
            // A language that is no tag is refused, and the dialog stays.
            dialog.languageEdit->setText(QStringLiteral("Portuguese please"));
            dialog.exportButton_Action();
            dialog.languageEdit->setText(QStringLiteral("pt-BR"));
            dialog.exportButton_Action();
        });
        responder.press("OK");
        responder.choosePath(path("book.epub"));
        // The cover is kept in the document as its file, chosen before the export.
        w->exportCover = cover;
        Interchange::menuExportEPUB(*w);
        messages = responder.messages();
    }
    EXPECT_EQ(shown.title, "Signs & <Tags> \u00E9t\u00E9");
    EXPECT_EQ(shown.author, AccountFullName());
    EXPECT_NE(shown.author, QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name)) << "the login name is not the author's";
    EXPECT_EQ(shown.language, Manuscript::systemLanguage());
    EXPECT_TRUE(messages.join(u'|').contains("\u201CPortuguese please\u201D is not a language tag")) << messages.join(u'|').toStdString();

    const QString file = path("book.epub");
    const QString opf = QString::fromUtf8(member(file, "OEBPS/content.opf"));
    for (const char *expected : {"<dc:title>The Harbour &amp; &lt;Sea&gt;</dc:title>", "<dc:creator>Ana Lúcia Reis</dc:creator>",
                                 "<dc:language>pt-BR</dc:language>", "properties=\"cover-image\""})
        EXPECT_TRUE(opf.contains(QString::fromUtf8(expected))) << expected << "\n" << opf.toStdString();
    EXPECT_EQ(spineFiles(opf).mid(0, 2), (QStringList{"cover.xhtml", "titlepage.xhtml"}));
    EXPECT_EQ(member(file, "OEBPS/cover.png"), [&] {
        QFile f(cover);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    const QString title = QString::fromUtf8(member(file, "OEBPS/titlepage.xhtml"));
    EXPECT_TRUE(title.contains("The Harbour &amp; &lt;Sea&gt;</h1>")) << title.toStdString();
    EXPECT_TRUE(title.contains("Ana Lúcia Reis</p>")) << title.toStdString();

    const Peer check = epubcheck(file);
    EXPECT_TRUE(check.output.contains(QStringLiteral("No errors or warnings detected"))) << check.output.toStdString();
    const Peer meta = runPeer(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("epub"), QStringLiteral("-t"),
                                                         QStringLiteral("markdown"), QStringLiteral("-s"), file});
    ASSERT_EQ(meta.exitCode, 0) << meta.output.toStdString();
    for (const char *expected : {"title: The Harbour & \\<Sea\\>", "author: Ana Lúcia Reis", "language: pt-BR"})
        EXPECT_TRUE(meta.output.contains(QString::fromUtf8(expected))) << expected << "\n" << meta.output.left(800).toStdString();

    // Kept: the next export starts from them, through saving and opening again.
    docWindow *reopened = savedAndOpened(*w);
    ASSERT_TRUE(reopened);
    reopened->topicsList->setListIndex(0);
    QString coverShown;
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            shown = {dialog.titleEdit->Text(), dialog.authorEdit->Text(), dialog.languageEdit->Text()};
            coverShown = dialog.cover();
            dialog.cancelButton_Action();
        });
        Interchange::menuExportEPUB(*reopened);
    }
    EXPECT_EQ(shown.title, "The Harbour & <Sea>");
    EXPECT_EQ(shown.author, "Ana Lúcia Reis");
    EXPECT_EQ(shown.language, "pt-BR");
    EXPECT_EQ(coverShown, cover);
}

// A cover chosen must be a PNG or JPEG picture, whatever its name says; a JPEG is written as one.
TEST_F(EpubExportTest, TheCoverIsAPngOrJpegPicture)
{
    docWindow *w = signsDocument();
    const QString notPicture = path("notes.png");
    {
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain words, not a picture");
    }
    const QString jpeg = pictureFile(path("cover.jpeg"), "JPEG");
    ASSERT_FALSE(jpeg.isEmpty());
    QStringList chosen;
    {
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            TestResponder inner;
            inner.choosePath(notPicture);
            inner.press("OK");
            dialog.coverButton_Action();
            chosen.append(dialog.cover());
            chosen.append(inner.messages().filter(QStringLiteral("picture")).value(0));
            inner.choosePath(jpeg);
            dialog.coverButton_Action();
            chosen.append(dialog.cover());
            dialog.exportButton_Action();
        });
        responder.choosePath(path("jpeg.epub"));
        Interchange::menuExportEPUB(*w);
    }
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0], QString());
    EXPECT_EQ(chosen[1], "\u201Cnotes.png\u201D is not a PNG or JPEG picture.");
    EXPECT_EQ(chosen[2], jpeg);
    const QString opf = QString::fromUtf8(member(path("jpeg.epub"), "OEBPS/content.opf"));
    EXPECT_TRUE(opf.contains("href=\"cover.jpg\" media-type=\"image/jpeg\" properties=\"cover-image\"")) << opf.toStdString();
    const Peer check = epubcheck(path("jpeg.epub"));
    EXPECT_TRUE(check.output.contains(QStringLiteral("No errors or warnings detected"))) << check.output.toStdString();
}

// The stylesheet holds one class per look in use beside the body's (font, size and colour; bold
// and italic are tags), not one per run; the body names no font, so that e-readers use the
// reader's, and a run in the application's default font takes none either.
TEST_F(EpubExportTest, TheStylesheetHasFewClassesAndTheBodyNoFont)
{
    docWindow *w = newDocument({QStringLiteral("Varied"), QStringLiteral("Default")});
    w->theStylesheet[1].textFont = QStringLiteral("Monaco");
    w->defaultStyle = w->theStylesheet[1].name;
    // 120 runs in six shapes, bold and italic in turn across them.
    StyledText varied;
    QSet<QString> shapes;
    for (int i = 0; i < 120; ++i) {
        StyleRun r = run(QStringLiteral("word%1 ").arg(i), i % 2 ? QStringLiteral("Times") : QStringLiteral("Geneva"), 10 + i % 3,
                         i % 5 == 0, Color(i % 2 ? 200 : 0, 0, 0));
        r.Italic = i % 7 == 0;
        varied.AppendStyleRun(r);
        shapes.insert(QStringLiteral("%1/%2/%3").arg(r.Font).arg(r.Size).arg(r.TextColor.Red));
    }
    ASSERT_EQ(shapes.size(), 6);
    setSection(w, 1, varied);
    setSection(w, 2, styled({run(QStringLiteral("monaco words"), QStringLiteral("Monaco"))}));
    w->topicsList->setListIndex(0);
    const QString file = path("classes.epub");
    exportThrough(Interchange::menuExportEPUB, *w, {"Varied", "Default"}, file);
    const QString css = QString::fromUtf8(member(file, "OEBPS/style.css"));
    static const QRegularExpression rule(QStringLiteral("^\\.look\\d+ \\{"), QRegularExpression::MultilineOption);
    EXPECT_EQ(css.count(rule), shapes.size()) << css.toStdString();
    const QString body = css.section(u'\n', 0, 0);
    EXPECT_TRUE(body.startsWith("body {")) << body.toStdString();
    EXPECT_FALSE(body.contains("font-family")) << body.toStdString();
    EXPECT_FALSE(css.contains("Monaco")) << css.toStdString();
    EXPECT_EQ(xhtml(file, 2).count("<span"), 0) << xhtml(file, 2).toStdString();
}

// The export dialogs' fields (title, author, language, contact) write in the interface font, the
// font of their labels, not in a document's typewriter face.
TEST_F(EpubExportTest, TheExportDialogsFieldsAreInTheInterfaceFont)
{
    docWindow *w = signsDocument();
    using Command = void (*)(docWindow &);
    for (const auto &[name, command] : {std::pair<const char *, Command>("EPUB", Interchange::menuExportEPUB),
                                        std::pair<const char *, Command>("DOCX", Interchange::menuExportDOCX)}) {
        SCOPED_TRACE(name);
        TestResponder responder;
        chooseSections(responder, {"Tags & <Signs>"});
        int fields = 0;
        responder.onWindow([&](Window &window) {
            auto &dialog = dynamic_cast<ManuscriptDialog &>(window);
            const QString interfaceFamily = dialog.authorLabel->qtWidget()->font().family();
            for (EditField *field : {dialog.titleEdit, dialog.authorEdit, dialog.languageEdit, dialog.contactEdit}) {
                if (!field->Visible())
                    continue;
                const auto *edit = qobject_cast<const QTextEdit *>(field->qtWidget());
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->document()->defaultFont().family(), interfaceFamily) << field->Name().toStdString();
                ++fields;
            }
            dialog.cancelButton_Action();
        });
        command(*w);
        EXPECT_EQ(fields, QLatin1String(name) == QLatin1String("EPUB") ? 3 : 4);
    }
}
