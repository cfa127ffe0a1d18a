/*
 * Registers the shipped font files with Qt's font database on demand and builds QFonts from the
 * family names the database reports. The font functions first call ensure() for the face they
 * need, then ask for its family name, and fall back to a system font when the face is unusable.
 * Results are remembered per face, so both forms of ensure() share the same registrations. Fonts
 * built here get a point size derived from the screen's DPI and an emoji fallback family.
 */
#include "Support/Kit/Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

namespace kit {

const QString BundledFonts::resourceFolder = u":/plenwick/kit/fonts"_s;

const QList<BundledFonts::Face>& BundledFonts::faces() {
    static const QList<Face> all{
        {u"Geist"_s, {u"Geist-Regular.ttf"_s, u"Geist-Medium.ttf"_s, u"Geist-SemiBold.ttf"_s, u"Geist-Bold.ttf"_s}},
        {u"GeistMono"_s,
         {u"GeistMono-Regular.ttf"_s, u"GeistMono-Medium.ttf"_s, u"GeistMono-SemiBold.ttf"_s, u"GeistMono-Bold.ttf"_s}},
        {u"BricolageGrotesque"_s, {u"BricolageGrotesque-Regular.ttf"_s}},
        {u"Newsreader"_s, {u"Newsreader-Regular.ttf"_s, u"Newsreader-Medium.ttf"_s}},
    };
    return all;
}

BundledFonts::BundledFonts(QString folder) : m_folder(std::move(folder)) {}

namespace {

// A face stored uncompressed among the program's resources is handed to the
// font database in place, so only the parts the font engine reads are loaded;
// reading it as a file would keep a whole copy of it for the program's run.
int addApplicationFont(const QString& path) {
    const QResource resource(path);
    // The byte array made here does not own its bytes; they stay in the resource data, which must
    // remain registered while the font is in use. Compressed resources and ordinary files take the
    // path route below.
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.size() > 0)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(path);
}

}  // namespace

BundledFonts& BundledFonts::shared() {
    static BundledFonts fonts(resourceFolder);
    return fonts;
}

bool BundledFonts::systemHasFamily(const QString& family) {
    return !family.isEmpty() && QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

bool BundledFonts::registerFace(const Face& face) {
    // A failure is remembered as well, so a face with a missing file is not tried again by this
    // object.
    if (const auto known = m_faceRegistered.constFind(face.resource); known != m_faceRegistered.cend()) return *known;
    bool allRegistered = true;
    for (const QString& file : face.files) {
        const QString path = m_folder + u'/' + file;
        if (!QFile::exists(path)) {
            allRegistered = false;
            // Carry on with the other weights: the face then counts as incomplete, but the files
            // that did load keep their family name.
            continue;
        }
        const int id = addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty()) {
            allRegistered = false;
            continue;
        }
        // The first file that loads names the family for the whole face; later weights do not
        // replace it.
        if (!m_families.contains(face.resource)) m_families.insert(face.resource, families.first());
    }
    m_faceRegistered.insert(face.resource, allRegistered);
    return allRegistered;
}

bool BundledFonts::ensure() {
    if (m_registered) return *m_registered;
    bool allRegistered = true;
    // registerFace() stands on the left of && so that it still runs after an earlier face has
    // failed.
    for (const Face& face : faces()) allRegistered = registerFace(face) && allRegistered;
    m_registered = allRegistered || systemHasFamily(u"Geist"_s);
    return *m_registered;
}

// Leaves m_registered untouched, so attempted() stays false until the other overload has run.
bool BundledFonts::ensure(const QString& resource) {
    const Face* wanted = nullptr;
    const Face* sans = nullptr;
    for (const Face& face : faces()) {
        if (face.resource == resource) wanted = &face;
        if (face.resource == u"Geist"_s) sans = &face;
    }
    // An unknown resource name is refused before anything is registered.
    if (!wanted || !sans) return false;
    // The interface family is required even when another face is asked for, so text does not mix a
    // shipped face with a system substitute for the rest.
    const bool sansUsable = registerFace(*sans) || systemHasFamily(u"Geist"_s);
    if (!sansUsable) return false;
    return wanted == sans || registerFace(*wanted);
}

QString BundledFonts::family(const QString& resource) const { return m_families.value(resource); }

QString BundledFonts::sansFamily() const {
    const QString f = family(u"Geist"_s);
    // The map can be empty although ensure() succeeded, namely when the family is installed on the
    // system; its plain name is then used.
    return f.isEmpty() ? u"Geist"_s : f;
}

QString BundledFonts::monoFamily() const {
    const QString f = family(u"GeistMono"_s);
    return f.isEmpty() ? u"Geist Mono"_s : f;
}

QString BundledFonts::serifFamily() const {
    const QString f = family(u"Newsreader"_s);
    return f.isEmpty() ? u"Newsreader"_s : f;
}

namespace Font {

namespace {

double logicalDpi() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = app->primaryScreen()) return screen->logicalDotsPerInchY();
    // Without a GUI application or a screen, 96 DPI is assumed, which makes 12 px equal 9 pt.
    return 96.0;
}

// Emoji are in none of the text faces: without a colour face next in the list
// they are drawn as boxes.
void withEmoji(QFont& f) {
    QStringList families = f.families();
    // setFamilies() replaces the whole list, so the font's own family has to be in it first or the
    // emoji face would come to the front.
    if (families.isEmpty()) families << f.family();
    if (!families.contains(kEmojiFamily)) families << kEmojiFamily;
    f.setFamilies(families);
}

QFont systemFont(double size, QFont::Weight weight, QFont::StyleHint hint = QFont::AnyStyle) {
    QFont f = QGuiApplication::font();
    // Only the serif hint changes the font; any other value keeps the application's default
    // family.
    if (hint == QFont::Serif) {
        f = QFont(u"serif"_s);
        f.setStyleHint(QFont::Serif);
    }
    setPixelSize(f, size);
    f.setWeight(weight);
    withEmoji(f);
    return f;
}

QFont family(const QString& name, double size, QFont::Weight weight) {
    QFont f(name);
    setPixelSize(f, size);
    f.setWeight(weight);
    withEmoji(f);
    return f;
}

}  // namespace

// At 96 DPI, 10.5 px becomes 7.875 pt. The DPI is read at the time of the call, so a font built
// earlier does not follow a later change.
void setPixelSize(QFont& font, double pixels) { font.setPointSizeF(pixels * 72.0 / logicalDpi()); }

double pixelSize(const QFont& font) {
    // A font sized in points reports a pixel size of -1, so a positive value means it was set
    // directly in whole pixels.
    if (font.pixelSize() > 0) return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

QFont ui(double size, QFont::Weight weight, FontDesign design, BundledFonts& fonts) {
    switch (design) {
    case FontDesign::Serif: return systemFont(size, weight, QFont::Serif);
    case FontDesign::Rounded: return systemFont(size, weight);
    case FontDesign::Monospaced:
        // Qt 6.4 cannot ask the system font for tabular figures; its plain face stands in.
        return fonts.ensure(u"GeistMono"_s) ? family(fonts.monoFamily(), size, weight) : systemFont(size, weight);
    case FontDesign::Default: break;
    }
    return fonts.ensure(u"Geist"_s) ? family(fonts.sansFamily(), size, weight) : systemFont(size, weight);
}

QFont serif(double size, QFont::Weight weight, BundledFonts& fonts) {
    // Registration alone is not enough here: the family must also be listed by the database,
    // otherwise Qt could silently substitute some other face.
    if (fonts.ensure(u"Newsreader"_s) && BundledFonts::systemHasFamily(fonts.serifFamily()))
        return family(fonts.serifFamily(), size, weight);
    return systemFont(size, weight, QFont::Serif);
}

QFont card(double size, double scale, QFont::Weight weight, BundledFonts& fonts) {
    return ui(size * scale, weight, FontDesign::Default, fonts);
}

}  // namespace Font

}  // namespace kit
