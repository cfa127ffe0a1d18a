#pragma once

// The interface fonts shipped with the program (Geist, Geist Mono, Bricolage
// Grotesque, Newsreader), registered for this process on first use, and the
// functions views build their fonts with. Sizes are device-independent pixels
// and may be fractional (10.5): they are set as point sizes, which QFont keeps
// as real numbers, where a pixel size would be rounded to a whole pixel.

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

class BundledFonts {
public:
    // The shipped faces, registered in this order. Each is one file per weight.
    struct Face {
        QString resource;   // "Geist", "GeistMono", "BricolageGrotesque", "Newsreader"
        QStringList files;  // file names in the font folder
    };
    static const QList<Face>& faces();

    // Fonts read from `folder` (a directory or a resource path).
    explicit BundledFonts(QString folder);

    // Registers the faces on the first call and says whether the interface family
    // is usable: every file registered, or a "Geist" family known to the system.
    // Later calls return the same answer without registering again.
    bool ensure();
    bool attempted() const { return m_registered.has_value(); }
    // The same for one face (by resource name), registered on its first use
    // alone: the interface family is usable (its files registered, or "Geist"
    // known to the system) and, for another face, that face's files registered.
    // Each face is read once, so a launch reads only the faces it shows.
    bool ensure(const QString& resource);

    // The family names registration reported, by resource name; empty when that
    // face did not register.
    QString family(const QString& resource) const;
    // Geist, Geist Mono and Newsreader as they are used to build fonts.
    QString sansFamily() const;
    QString monoFamily() const;
    QString serifFamily() const;
    // Whether `family` is known to the font database (shipped or installed).
    static bool systemHasFamily(const QString& family);

    // The process-wide set, read from the kit's resources.
    static BundledFonts& shared();
    static const QString resourceFolder;

private:
    // Registers one face's files once; whether all of them registered.
    bool registerFace(const Face& face);

    QString m_folder;
    std::optional<bool> m_registered;
    QHash<QString, bool> m_faceRegistered;
    QHash<QString, QString> m_families;
};

// How a font of the interface is drawn.
enum class FontDesign { Default, Serif, Rounded, Monospaced };

namespace Font {
// The colour emoji face every interface font falls back to (Debian's fonts-noto-color-emoji).
inline const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");
// The interface font (Geist; Geist Mono for the monospaced design; the system
// font when the shipped fonts are not usable, or for serif and rounded).
QFont ui(double size, QFont::Weight weight, FontDesign design = FontDesign::Default,
         BundledFonts& fonts = BundledFonts::shared());
// The display serif (Newsreader, else the system serif).
QFont serif(double size, QFont::Weight weight, BundledFonts& fonts = BundledFonts::shared());
// Text in event cards: ui(size × scale, weight).
QFont card(double size, double scale, QFont::Weight weight, BundledFonts& fonts = BundledFonts::shared());
// Sets a fractional pixel size on `font`.
void setPixelSize(QFont& font, double pixels);
// The pixel size `font` was given through setPixelSize.
double pixelSize(const QFont& font);
}  // namespace Font

}  // namespace kit
