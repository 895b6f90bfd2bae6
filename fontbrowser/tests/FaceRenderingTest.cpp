// Every face the tree shows is drawn in itself on its page, by the page or, for the faces the page
// cannot draw, by the program in pictures: names that CSS would drop or misread unquoted, and each
// format of font file.
#include "MainWindowFixture.h"
#include "NamedFonts.h"
#include "PageProbe.h"
#include "gdi/Gdi.h"
#include "modBrowser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {

struct Face {
    const char* file;
    const char* family;
    bool drawn; // in its own face by the page; otherwise the program draws it in pictures
};

// The Nth entry's glyphs are 1.2 + 0.1 * N em wide (the font maker's rule), and every other face
// of the tests' screen at most 0.9 em. Hinting rounds each advance to whole pixels.
double Em(int n)
{
    return 1.2 + 0.1 * n;
}
constexpr double PixelsPerGlyph = 1.5;
const Face Faces[] = {
    { "beta.ttf", "Zzyx Sans (Beta)", true },
    { "dot.ttf", "Zzyx.Sans", true },
    { "digit.ttf", "3Zzyx Mono", true },
    { "awesome.otf", "Zzyx Awesome 5 Free", true }, // CFF outlines
    { "many.ttf", "Many 0001 Family", true },
    { "comma.ttf", "Zzyx, Comma", true },
    { "quotes.ttc", "Zzyx \"Quoted\" \\ Back", true },
    { "keyword.ttf", "Initial Zzyx", true },
    { "plain.ttf", "Zzyx Plain", true },
    { "typeone.pfb", "Zzyx Type One", false },
    { "bitmap.bdf", "Zzyx Bitmap", false },
};

class FaceRendering : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QStringList families;
        for (const Face& face : Faces) {
            files << dir.filePath(QString::fromUtf8(face.file));
            families << QString::fromUtf8(face.family);
        }
        const QString failed = MakeNamedFonts(files, families);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        ASSERT_NO_FATAL_FAILURE(AddScreenFonts(files));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        RemoveScreenFonts(files);
    }
    QStringList files;

    // The width of each capital-letter line of the page, in CSS pixels, with the font size of its
    // line; and the page's text.
    struct Drawn {
        QList<QPair<double, double>> lines; // width, font size
        QString text;
    };
    static Drawn Measure(frmMain& f)
    {
        QWebEnginePage* page = f.webDisplay->View()->page();
        Drawn d;
        const bool ready = QTest::qWaitFor(
            [&] {
                d.text = testing_support::Eval(page, QStringLiteral("document.body.textContent")).toString();
                return d.text.contains(QStringLiteral("0123456789"))
                    || testing_support::Eval(page, QStringLiteral("document.querySelectorAll('img').length")).toInt()
                    == 21;
            },
            20000);
        EXPECT_TRUE(ready) << "no page";
        const QVariantList lines = testing_support::Eval(page,
            QStringLiteral("Array.from(document.querySelectorAll('font[size]:not([face=Arial])')).map(function(e){"
                           "var r=document.createRange();r.setStart(e.firstChild,0);r.setEnd(e.firstChild,26);"
                           "return [r.getBoundingClientRect().width,parseFloat(getComputedStyle(e).fontSize)];})"))
                                       .toList();
        for (const QVariant& line : lines)
            d.lines << qMakePair(line.toList().value(0).toDouble(), line.toList().value(1).toDouble());
        return d;
    }

    QTemporaryDir dir;
};

TEST_F(FaceRendering, EachFaceIsDrawnInItselfOrItsPageSaysItCannotBe)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    for (int n = 0; n < static_cast<int>(std::size(Faces)); ++n) {
        const Face& face = Faces[n];
        const QString family = QString::fromUtf8(face.family);
        SCOPED_TRACE(face.family);
        const QString key = QStringLiteral("Screen Fonts") + family;
        ASSERT_TRUE(f->tvFontTree->HasKey(key)) << "the tree lists every face";
        f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(key));
        f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
        const Drawn drawn = Measure(*f);
        if (!face.drawn) {
            EXPECT_FALSE(drawn.text.contains(QStringLiteral("device specific font")));
            EXPECT_TRUE(drawn.text.startsWith(family + QStringLiteral(" - Point Size = 8")));
            EXPECT_TRUE(drawn.lines.isEmpty());
            continue;
        }
        ASSERT_EQ(drawn.lines.size(), 7) << drawn.text.left(200).toStdString();
        for (const auto& [width, size] : drawn.lines)
            EXPECT_NEAR(width / 26, Em(n) * size, PixelsPerGlyph)
                << "the line is not in its own face at " << size << " px";
    }
    EXPECT_TRUE(boxes->shown.empty());
}

// The device page puts every face among the others: each sample in its own face, by the page or in pictures.
TEST_F(FaceRendering, TheDevicePageDrawsEachFaceInItself)
{
    Store("Settings", "CustomText", QString());
    frmMain* f = Start();
    ASSERT_NE(f, nullptr);
    f->tvFontTree->SetSelectedItem(f->tvFontTree->Nodes(QStringLiteral("Screen Fonts")));
    f->CreateDisplay(f->tvFontTree->SelectedItem().Index());
    Measure(*f);
    QWebEnginePage* page = f->webDisplay->View()->page();
    for (int n = 0; n < static_cast<int>(std::size(Faces)); ++n) {
        const Face& face = Faces[n];
        SCOPED_TRACE(face.family);
        // The block headed with the face's name, scrolled to so that it is laid out.
        const QString find
            = QStringLiteral(
                  "(function(name){var p=Array.from(document.querySelectorAll('body>glyphx-block>p')).find(function(b){"
                  "return b.querySelector('u').textContent===name+' - Point Size = 12'"
                  "||b.textContent.indexOf(name+'This is a device')===0;});"
                  "if(!p)return null;p.scrollIntoView();var e=p.querySelector('font[size=\"3\"]');"
                  "if(!e)return p.querySelectorAll('img').length===3?'pictures':'notice';var "
                  "r=document.createRange();r.setStart(e.firstChild,0);"
                  "r.setEnd(e.firstChild,26);return r.getBoundingClientRect().width;})(")
            + QString::fromUtf8(
                QJsonDocument(QJsonArray { QString::fromUtf8(face.family) }).toJson(QJsonDocument::Compact))
                  .mid(1)
                  .chopped(1)
            + QStringLiteral(")");
        const QVariant width = testing_support::Eval(page, find);
        ASSERT_FALSE(width.isNull()) << "the face has no block";
        if (!face.drawn) {
            EXPECT_EQ(width.toString(), QStringLiteral("pictures"));
            continue;
        }
        EXPECT_NEAR(width.toDouble() / 26, Em(n) * 16, PixelsPerGlyph);
    }
}

// The face attribute keeps a plain name as written, so ordinary pages do not change, and quotes the rest.
TEST(CssFamily, PlainNamesStayAsWrittenAndOthersAreQuoted)
{
    const std::pair<const char*, const char*> cases[] = {
        { "DejaVu Sans", "DejaVu Sans" },
        { "Noto Sans CJK JP", "Noto Sans CJK JP" },
        { "Glyphary Sans Light", "Glyphary Sans Light" },
        { "-Foo _bar", "-Foo _bar" },
        { "--x", "--x" },
        { "Ünïcode Ñame", "Ünïcode Ñame" },
        { "Zzyx Sans (Beta)", "\"Zzyx Sans (Beta)\"" },
        { "Zzyx.Sans", "\"Zzyx.Sans\"" },
        { "3Zzyx Mono", "\"3Zzyx Mono\"" },
        { "Font Awesome 5 Free", "\"Font Awesome 5 Free\"" },
        { "-1x", "\"-1x\"" },
        { "A, B", "\"A, B\"" },
        { "Two  Spaces", "\"Two  Spaces\"" },
        { " Leading", "\" Leading\"" },
        { "serif", "\"serif\"" },
        { "Monospace", "\"Monospace\"" },
        { "Inherit Sans", "\"Inherit Sans\"" },
        { "Sans Default", "\"Sans Default\"" },
        { "Trailing ", "\"Trailing \"" },
        { "Say \"hi\" \\o/", "\"Say \\\"hi\\\" \\\\o/\"" },
        { "Line\nBreak", "\"Line\\a Break\"" },
        { "", "\"\"" },
    };
    for (const auto& [name, css] : cases)
        EXPECT_EQ(CssFamily(QString::fromUtf8(name)), QString::fromUtf8(css)) << name;
}

} // namespace
