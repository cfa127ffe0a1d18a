/*
 * Pins the kit's colours, sizes, derived event palettes, avatar hues and integration catalogue to
 * literal expected values. Most checks are tables: a slot ending in _data fills named rows, and Qt
 * Test then runs the slot without that ending once per row. Colours are compared as text made by
 * hexA, so a failure prints a readable value, while identity between tokens is compared by
 * address. The slots share no state, so each can be run alone or in another order.
 */
#include "Support/Kit/Integration.h"
#include "Support/Kit/Palettes.h"
#include "Support/Kit/Tokens.h"

#include <QTest>

namespace tst_KitTokens {
using namespace kit;

namespace {

using Getter = const ColorPair& (*)();

// Upper-case #RRGGBB for an opaque colour, with @ and the opacity to three decimals for a
// translucent one. HexRgb leaves the alpha out, so the suffix is the one place where it shows. The
// three decimals also test precision: 0.08 cut to eight bits would be 20/255 and print as @0.078,
// which fails a row that expects @0.080. An opacity so near 1 that alpha() gives 255 prints as
// opaque.
QString hexA(const QColor& c) {
    return c.alpha() == 255 ? c.name(QColor::HexRgb).toUpper()
                            : c.name(QColor::HexRgb).toUpper() + QStringLiteral("@%1").arg(c.alphaF(), 0, 'f', 3);
}

}  // namespace

// Qt Test finds the private slots through the meta-object, so a new test needs no registration,
// but Q_OBJECT and the moc include at the end of the file must stay.
class TestKitTokens : public QObject {
    Q_OBJECT

private slots:
    // Every pair's light and dark value, with opacities, as the design gives them.
    void colourTokens_data() {
        // Column names and types are matched at run time: QFETCH must use the same name and type
        // as addColumn, and the cells of a row must follow the order of the columns.
        QTest::addColumn<Getter>("token");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        // The Getter cast gives the cell exactly the column's type, which Qt Test checks as the
        // row is filled. The plain literals after it are stored as QString.
        QTest::newRow("V8.side") << Getter(V8::side) << "#F3F4F7"
                                 << "#101216";
        QTest::newRow("V8.desk light is side's") << Getter(V8::desk) << "#F3F4F7"
                                                 << "#0B0C0F";
        QTest::newRow("V8.line dark white 0.08") << Getter(V8::line) << "#E3E6EC"
                                                 << "#FFFFFF@0.080";
        QTest::newRow("V8.lineSoft") << Getter(V8::lineSoft) << "#EDEFF3"
                                     << "#FFFFFF@0.040";
        QTest::newRow("V8.ink") << Getter(V8::ink) << "#0F1115"
                                << "#ECEEF2";
        QTest::newRow("V8.ink3") << Getter(V8::ink3) << "#8D94A1"
                                 << "#6B717D";
        QTest::newRow("V8.accentSoft dark accent 0.14") << Getter(V8::accentSoft) << "#E9EEF6"
                                                        << "#93B3E0@0.140";
        QTest::newRow("V8.onAccent") << Getter(V8::onAccent) << "#FFFFFF"
                                     << "#0A1424";
        QTest::newRow("V8.shadow") << Getter(V8::shadow) << "#0F1115@0.080"
                                   << "#000000@0.400";
        // Rows marked plain expect one value in both appearances, so a dark variant added to such
        // a token by mistake fails here.
        QTest::newRow("V8.logo plain") << Getter(V8::logo) << "#0F1B2D"
                                       << "#0F1B2D";
        QTest::newRow("V8.logoGlyph plain") << Getter(V8::logoGlyph) << "#EDE6D6"
                                            << "#EDE6D6";
        QTest::newRow("Theme.fieldBG") << Getter(Theme::fieldBG) << "#1D1D1F@0.035"
                                       << "#FFFFFF@0.060";
        QTest::newRow("Theme.onAccentHover plain") << Getter(Theme::onAccentHover) << "#000000@0.100"
                                                   << "#000000@0.100";
        QTest::newRow("Theme.Source.linear plain") << Getter(Theme::Source::linear) << "#5E6AD2"
                                                   << "#5E6AD2";
        QTest::newRow("GK.track") << Getter(GK::track) << "#000000@0.055"
                                  << "#FFFFFF@0.080";
        QTest::newRow("GK.blue") << Getter(GK::blue) << "#0A84FF"
                                 << "#409CFF";
        QTest::newRow("GK.positive") << Getter(GK::positive) << "#1F9D55"
                                     << "#32D74B";
        QTest::newRow("GK.negative") << Getter(GK::negative) << "#E5484D"
                                     << "#FF6369";
    }
    // Calls the getter inside the test rather than in the table, so that each row resolves the
    // live pair: false gives the light colour, true the dark one.
    void colourTokens() {
        QFETCH(Getter, token);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        // A failed QCOMPARE leaves the slot at once, so the dark value goes unchecked in a row
        // whose light value is wrong.
        QCOMPARE(hexA(token().resolve(false)), light);
        QCOMPARE(hexA(token().resolve(true)), dark);
    }

    // An alias is the very pair it names, so switching appearance moves both alike.
    void aliases_data() {
        // Both cells hold functions, not pairs. A pair copied into the table would have an address
        // of its own, and the identity check below would have nothing to compare.
        QTest::addColumn<Getter>("alias");
        QTest::addColumn<Getter>("token");
        QTest::newRow("Theme.canvas → V8.canvas") << Getter(Theme::canvas) << Getter(V8::canvas);
        QTest::newRow("Theme.chipBG → V8.lineSoft") << Getter(Theme::chipBG) << Getter(V8::lineSoft);
        QTest::newRow("Theme.textTertiary → V8.ink3") << Getter(Theme::textTertiary) << Getter(V8::ink3);
        // These three tokens share the one accent pair, so a change to V8::accent shows in all of
        // them.
        QTest::newRow("Theme.accentStrong") << Getter(Theme::accentStrong) << Getter(V8::accent);
        QTest::newRow("Theme.accentText") << Getter(Theme::accentText) << Getter(V8::accent);
        QTest::newRow("Theme.accentLine") << Getter(Theme::accentLine) << Getter(V8::accent);
        QTest::newRow("Theme.cardBorder → V8.line") << Getter(Theme::cardBorder) << Getter(V8::line);
        QTest::newRow("V8.button is V8.ink") << Getter(V8::button) << Getter(V8::ink);
        // The expected getter is V8::ink although the row names V8.button. The row for V8.button
        // shows that both getters return the same object, so the two are interchangeable here.
        QTest::newRow("GK.primary → V8.button") << Getter(GK::primary) << Getter(V8::ink);
        QTest::newRow("GK.selectedFill → V8.raised") << Getter(GK::selectedFill) << Getter(V8::raised);
        QTest::newRow("GK.goldWash → V8.accentSoft") << Getter(GK::goldWash) << Getter(V8::accentSoft);
        QTest::newRow("GK.goldInk → V8.onAccent") << Getter(GK::goldInk) << Getter(V8::onAccent);
    }
    void aliases() {
        QFETCH(Getter, alias);
        QFETCH(Getter, token);
        // Compares addresses, not colours: a token that merely repeats the same hex values in a
        // pair of its own fails. This works because the getters return references to objects that
        // outlive the call.
        QCOMPARE(&alias(), &token());
    }

    // The order of the hues is part of the contract, since the list is read by position. The list
    // entries are compared by value, the Theme tokens below by address.
    void hues() {
        QCOMPARE(V8::hues().size(), size_t(4));
        QCOMPARE(V8::hues()[0], V8::slate());
        QCOMPARE(V8::hues()[1], V8::sage());
        QCOMPARE(V8::hues()[2], V8::sand());
        QCOMPARE(V8::hues()[3], V8::plum());
        // The token must be the bar inside the hue itself, so sage() has to return the same stored
        // object on each call instead of building a new one.
        QCOMPARE(&Theme::ok(), &V8::sage().bar);
        QCOMPARE(&Theme::canvasWarn(), &V8::sand().bar);
        // The dark wash is translucent, the light one opaque.
        QCOMPARE(hexA(V8::sand().bg.dark), QStringLiteral("#F5B532@0.120"));
        QCOMPARE(V8::sand().bg.light.alpha(), 255);
        // Built from the parts of plum, so it is equal in value but a different object. Equality
        // must therefore look at the contents, and equal hues must hash alike or lookups in a hash
        // table would miss.
        const Hue copy{V8::plum().bg, V8::plum().bar, V8::plum().ink};
        QCOMPARE(copy, V8::plum());
        QCOMPARE(qHash(copy), qHash(V8::plum()));
        QVERIFY(copy != V8::sage());
    }

    void buttonMetrics() {
        // Large is checked in full, the other sizes only in part. The radius of 8 for regular
        // against 10 for large shows that the corner changes with the size instead of being one
        // constant.
        const auto large = GK::buttonMetrics(GK::ButtonSize::large);
        QCOMPARE(large.height, 40.0);
        QCOMPARE(large.horizontalPadding, 20.0);
        QCOMPARE(large.cornerRadius, 10.0);
        QCOMPARE(large.fontSize, 15.0);
        QCOMPARE(GK::buttonMetrics(GK::ButtonSize::small).height, 26.0);
        QCOMPARE(GK::buttonMetrics(GK::ButtonSize::regular).height, 30.0);
        QCOMPARE(GK::buttonMetrics(GK::ButtonSize::regular).cornerRadius, 8.0);
    }

    // ---- palettes -------------------------------------------------------------------

    void hexReading_data() {
        // The rows describe one reader: trim spaces and tabs, drop one optional hash, then read up
        // to six hex digits. Whatever can't be read this way becomes the default blue #4285F4
        // instead of an error.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("hash, upper") << "#039BE5"
                                     << "#039BE5";
        QTest::newRow("no hash, lower") << "039be5"
                                        << "#039BE5";
        QTest::newRow("spaces and tabs around") << " \t#039BE5\t "
                                                << "#039BE5";
        // The break stays in front of the hash, so the text starts with neither a hash nor a digit
        // and falls back to the default blue.
        QTest::newRow("line break is not trimmed") << "\n#039BE5"
                                                   << "#4285F4";
        // The last two digits are dropped and not read as an opacity, so 80 has no effect here.
        QTest::newRow("eight digits: first six") << "#4285F480"
                                                 << "#4285F4";
        // Short text is read as a plain number, 0x000FFF, and not as the CSS shorthand, which
        // would give #FFFFFF.
        QTest::newRow("three digits are a number") << "fff"
                                                   << "#000FFF";
        QTest::newRow("empty") << ""
                               << "#4285F4";
        QTest::newRow("hash only") << "#"
                                   << "#4285F4";
        // One bad character among the first six rejects the whole text. In the last row the bad
        // characters come after the sixth digit and do no harm.
        QTest::newRow("non-hex digit") << "#12G456"
                                       << "#4285F4";
        // Six characters long, so the length is not what rejects it. General number parsers often
        // accept a sign or a 0x prefix, so the reader has to check the digits themselves; this row
        // and the next guard that.
        QTest::newRow("sign is not a digit") << "+12345"
                                             << "#4285F4";
        QTest::newRow("0x prefix is not a digit") << "0x1234"
                                                  << "#4285F4";
        QTest::newRow("junk after six digits ignored") << "#123456zz"
                                                       << "#123456";
    }
    // Reads the text and writes it back with hex(), which gives upper case and a leading hash.
    // That is why a row's expected text can differ from its input even when the reading succeeds.
    void hexReading() {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QCOMPARE(RGB::fromHex(text).hex(), read);
    }

    void luminanceAndRounding() {
        // The expected values fit channels made linear before they are weighted. For #039BE5,
        // green is 155/255 = 0.608, about 0.328 when linear, and times 0.7152 gives 0.234; blue
        // adds about 0.057, so the sum is near 0.29. Weighting the raw channels would give about
        // 0.50.
        QVERIFY(qAbs(RGB::fromHex(u"#039BE5").luminance() - 0.29) < 0.01);
        QVERIFY(qAbs(RGB::fromHex(u"#F6BF26").luminance() - 0.57) < 0.01);
        // White must come out as exactly full luminance, which holds only if the channel weights
        // add up to 1.
        QCOMPARE(RGB::fromHex(u"#FFFFFF").luminance(), 1.0);
        // 0.12 of the way from black to white is 30.6 → 31 = 0x1F.
        QCOMPARE(RGB::fromHex(u"#000000").mixed({1, 1, 1}, 0.12).hex(), QStringLiteral("#1F1F1F"));
        // Halves round away from zero: 127.5 → 128.
        QCOMPARE((RGB{127.5 / 255, 0, 0}).hex(), QStringLiteral("#800000"));
    }

    // Contrast ink, light and dark colours of derived palettes.
    void derivedPalette_data() {
        // The tints are mixes of the base towards white: 0.12 for the dark bar, 0.84 for the light
        // fill and 0.72 for the dark title. The light bar is the base itself.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ink");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("barLight");
        QTest::addColumn<QString>("barDark");
        QTest::addColumn<QString>("fillLight");
        QTest::addColumn<QString>("titleDark");
        // Traced for the red channel, 3: the dark bar is 3 + 252 × 0.12 = 33.24 → 33 = 0x21, the
        // fill 3 + 252 × 0.84 = 214.68 → 215 = 0xD7, and the title 3 + 252 × 0.72 = 184.44 → 184 =
        // 0xB8. The luminance of about 0.29 selects white ink.
        QTest::newRow("dark base: white ink") << "#039BE5"
                                              << "#FFFFFF"
                                              << "#FFFFFF@0.200"
                                              << "#039BE5"
                                              << "#21A7E8"
                                              << "#D7EFFB"
                                              << "#B8E3F8";
        // With a luminance of about 0.57 this base gets the dark ink, so the switch lies somewhere
        // between 0.29 and 0.57. The chip is the ink made translucent, at 0.1 for dark ink and 0.2
        // for white.
        QTest::newRow("light base: dark ink") << "#F6BF26"
                                              << "#1F1F1F"
                                              << "#1F1F1F@0.100"
                                              << "#F6BF26"
                                              << "#F7C740"
                                              << "#FEF5DC"
                                              << "#FCEDC2";
        // Mixing white towards white changes nothing, so the bar, fill and title all stay #FFFFFF.
        QTest::newRow("white") << "#FFFFFF"
                               << "#1F1F1F"
                               << "#1F1F1F@0.100"
                               << "#FFFFFF"
                               << "#FFFFFF"
                               << "#FFFFFF"
                               << "#FFFFFF";
        // A black base shows the mix shares directly: 255 × 0.12 = 30.6 → 0x1F, 255 × 0.84 = 214.2
        // → 0xD6 and 255 × 0.72 = 183.6 → 0xB8.
        QTest::newRow("black") << "#000000"
                               << "#FFFFFF"
                               << "#FFFFFF@0.200"
                               << "#000000"
                               << "#1F1F1F"
                               << "#D6D6D6"
                               << "#B8B8B8";
        // The leading line break makes the text unreadable, so the whole palette is derived from
        // #4285F4 and not from the digits that follow.
        QTest::newRow("unreadable: the default blue") << "\n#039BE5"
                                                      << "#FFFFFF"
                                                      << "#FFFFFF@0.200"
                                                      << "#4285F4"
                                                      << "#5994F5"
                                                      << "#E1EBFD"
                                                      << "#CADDFC";
    }
    void derivedPalette() {
        QFETCH(QString, base);
        QFETCH(QString, ink);
        QFETCH(QString, chip);
        QFETCH(QString, barLight);
        QFETCH(QString, barDark);
        QFETCH(QString, fillLight);
        QFETCH(QString, titleDark);
        const EventPalette p = EventPalette::derived(base);
        QCOMPARE(hexA(p.ink.light), ink);
        // Since these pairs are the same in both appearances, checking only the light side of the
        // ink and chip is enough.
        QVERIFY(p.ink.isPlain() && p.chip.isPlain() && p.solid.isPlain());
        QCOMPARE(hexA(p.chip.light), chip);
        QCOMPARE(hexA(p.bar.light), barLight);
        QCOMPARE(hexA(p.bar.dark), barDark);
        QCOMPARE(hexA(p.fill.light), fillLight);
        QCOMPARE(hexA(p.title.dark), titleDark);
        // The solid follows the light bar. Being plain, it keeps the base colour in dark mode as
        // well, where the bar itself is lightened.
        QCOMPARE(hexA(p.solid.light), hexA(p.bar.light));
    }

    void derivedPaletteKeys() {
        // A palette's identity is the colour that was read, not its spelling: hash sign, letter
        // case and surrounding spaces make no difference to equality or hash. One step in the last
        // digit, E5 against E6, already makes another palette.
        QCOMPARE(EventPalette::derived(u"039be5"), EventPalette::derived(u"#039BE5"));
        QCOMPARE(qHash(EventPalette::derived(u"039be5")), qHash(EventPalette::derived(u"  #039BE5")));
        QVERIFY(EventPalette::derived(u"#039BE5") != EventPalette::derived(u"#039BE6"));
        // The blue preset's solid is a pair, unlike a derived one.
        QVERIFY(!EventPalette::blue().solid.isPlain());
        QCOMPARE(hexA(EventPalette::blue().solid.dark), QStringLiteral("#1F52C4"));
        // Compared by shown value, not by address as in the alias table, so the task palette may
        // hold a copy of the accent.
        QCOMPARE(hexA(EventPalette::task().bar.light), hexA(V8::accent().light));
        QCOMPARE(hexA(EventPalette::task().bar.dark), hexA(V8::accent().dark));
        QCOMPARE(hexA(EventPalette::task().inkSoft.light), QStringLiteral("#FFFFFF@0.800"));
    }

    void legacyGoogleColours_data() {
        // The rows fix three rules of the lookup: letter case is ignored, the hash sign is
        // required, and a colour that is not found comes back unchanged.
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("older, upper case in") << "#9FC6E7"
                                              << "#4285F4";
        QTest::newRow("older, lower case") << "#9fe1e7"
                                           << "#039BE5";
        // The first and last entries are tested so that a search that skips either end of the
        // table is noticed.
        QTest::newRow("first entry") << "#ac725e"
                                     << "#795548";
        QTest::newRow("last entry") << "#a47ae2"
                                    << "#9E69AF";
        QTest::newRow("current stays as given") << "#4285F4"
                                                << "#4285F4";
        // If case is folded for the search, the folded text must not leak into the result: a miss
        // returns the caller's own spelling.
        QTest::newRow("unknown not lower-cased") << "#ABCDEF"
                                                 << "#ABCDEF";
        QTest::newRow("without hash not found") << "9fc6e7"
                                                << "9fc6e7";
    }
    void legacyGoogleColours() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(GoogleCalendarColors::current(in), out);
    }

    void avatarHue_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // With no bytes to mix in, the hash stays at its start value 0x811C9DC5 = 2166136261, and
        // 2166136261 % 6 = 1.
        QTest::newRow("empty: the offset basis") << "" << 1;
        // Names are lower-cased before hashing, so this row and the next expect the same index.
        // The int cast matches the column type, as the remainder is unsigned.
        QTest::newRow("Ada") << "Ada" << int(AvatarPalette::hash("ada") % 6);
        QTest::newRow("ada") << "ada" << int(AvatarPalette::hash("ada") % 6);
        QTest::newRow("address") << "Grace@Example.com" << int(AvatarPalette::hash("grace@example.com") % 6);
        // The letter ë is the two bytes C3 AB in UTF-8. Hashing Latin-1 or UTF-16 units would feed
        // in other bytes and could give the same person another colour.
        QTest::newRow("non-ASCII by UTF-8 bytes") << "Zoë" << int(AvatarPalette::hash("zo\xc3\xab") % 6);
    }
    void avatarHue() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(AvatarPalette::index(name), index);
        // Ties color() to index(), so that the two can't choose differently for one name.
        QCOMPARE(AvatarPalette::color(name), AvatarPalette::colors()[size_t(index)]);
    }

    // The avatar table computes its expected indexes with the same hash() it tests, so a wrong
    // hash would pass there. These literals are the independent check.
    void fnv1a() {
        // Published FNV-1a 32 values.
        QCOMPARE(AvatarPalette::hash(""), 0x811C9DC5u);
        QCOMPARE(AvatarPalette::hash("a"), 0xE40C292Cu);
        QCOMPARE(AvatarPalette::hash("foobar"), 0xBF9CF968u);
        // The empty name has index 1, as worked out in the avatar table, so this also pins the
        // second entry of the palette.
        QCOMPARE(hexA(AvatarPalette::color(u"")), QStringLiteral("#0D9488"));
    }

    // ---- integration catalogue -----------------------------------------------------

    void catalogue_data() {
        // Mark and tile are separate pairs, and each is checked in both appearances.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("markLight");
        QTest::addColumn<QString>("markDark");
        QTest::addColumn<QString>("tileLight");
        QTest::addColumn<QString>("tileDark");
        QTest::newRow("gcal") << "gcal"
                              << "Google Calendar"
                              << "brand-google-calendar"
                              << "#4285F4"
                              << "#4285F4"
                              << "#FFFFFF"
                              << "#2A2A2E";
        // The blues differ only in the red byte: 0F in the mark, 00 in the tile. Replacing one
        // with the other would be hard to see but fails here.
        QTest::newRow("outlook: two blues") << "outlook"
                                            << "Outlook"
                                            << "brand-outlook"
                                            << "#0F78D4"
                                            << "#0F78D4"
                                            << "#0078D4"
                                            << "#0078D4";
        QTest::newRow("linear") << "linear"
                                << "Linear"
                                << "brand-linear"
                                << "#5E6AD2"
                                << "#8B93F0"
                                << "#5E6AD2"
                                << "#5E6AD2";
        QTest::newRow("slack") << "slack"
                               << "Slack"
                               << "brand-slack"
                               << "#E01E5A"
                               << "#E01E5A"
                               << "#FFFFFF"
                               << "#2A2A2E";
        // The mark's expected values are the same as in the V8.ink row of the token table, so a
        // change to that token must be made in both places.
        QTest::newRow("github: mark is V8.ink") << "github"
                                                << "GitHub"
                                                << "brand-github"
                                                << "#0F1115"
                                                << "#ECEEF2"
                                                << "#181717"
                                                << "#181717";
        QTest::newRow("fireflies") << "fireflies"
                                   << "Fireflies"
                                   << "brand-fireflies"
                                   << "#6B3FE0"
                                   << "#9C7BFF"
                                   << "#6B3FE0"
                                   << "#6B3FE0";
    }
    void catalogue() {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, asset);
        QFETCH(QString, markLight);
        QFETCH(QString, markDark);
        QFETCH(QString, tileLight);
        QFETCH(QString, tileDark);
        const auto i = Integration::byId(id);
        // byId returns an empty result for an unknown id. QVERIFY leaves the slot in that case, so
        // the dereferences below are reached only with a value.
        QVERIFY(i);
        QCOMPARE(i->name, name);
        QCOMPARE(i->assetName, asset);
        // The wording of the blurb is free to change; it just may not be empty.
        QVERIFY(!i->blurb.isEmpty());
        QCOMPARE(hexA(i->markColor.light), markLight);
        QCOMPARE(hexA(i->markColor.dark), markDark);
        QCOMPARE(hexA(i->tile.light), tileLight);
        QCOMPARE(hexA(i->tile.dark), tileDark);
    }

    void catalogueOrderAndIdentity() {
        // Comparing the whole list of ids catches a changed order, a missing entry, an extra one
        // and a duplicate in a single check.
        QStringList ids;
        for (const Integration& i : Integration::all()) ids << i.id;
        QCOMPARE(ids, (QStringList{"gcal", "outlook", "linear", "slack", "github", "fireflies"}));
        // Ids are matched with their case, unlike the old calendar colours.
        QVERIFY(!Integration::byId(QStringLiteral("GCal")));
        // A changed copy with the same id must be unequal, so equality covers the contents and not
        // just the id.
        Integration renamed = Integration::linear();
        renamed.blurb = QStringLiteral("other");
        QVERIFY(renamed != Integration::linear());
        QCOMPARE(Integration::linear(), *Integration::byId(QStringLiteral("linear")));
        QCOMPARE(qHash(Integration::linear()), qHash(*Integration::byId(QStringLiteral("linear"))));
        // Two calls must yield the same stored object; a catalogue entry rebuilt on each call
        // would have a new address.
        QCOMPARE(&Integration::googleCalendar().tile, &Integration::googleCalendar().tile);
        QCOMPARE(Integration::googleCalendar().tile, brandPaleTile());
    }

    void brandMark_data() {
        QTest::addColumn<QString>("id");
        // The numbers in the rows need their decimal point: a bare 40 would be an int and not
        // match the double column.
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("border");
        QTest::addColumn<bool>("slackLogo");
        QTest::addColumn<QString>("tint");
        QTest::newRow("gcal 40: blue glyph, border") << "gcal" << 40.0 << 1.0 << false << "#4285F4";
        QTest::newRow("slack 40: logo, border") << "slack" << 40.0 << 1.0 << true << "#FFFFFF";
        QTest::newRow("github 20: white, no border") << "github" << 20.0 << 0.0 << false << "#FFFFFF";
        // An id outside the catalogue, which sends the test through its fallback integration.
        QTest::newRow("someone else's: white, no border") << "acme" << 30.0 << 0.0 << false << "#FFFFFF";
    }
    void brandMark() {
        QFETCH(QString, id);
        QFETCH(double, size);
        QFETCH(double, border);
        QFETCH(bool, slackLogo);
        QFETCH(QString, tint);
        // The fallback is built for known ids too, but used only when byId finds nothing. It
        // reuses the id as the name and leaves both colour pairs at their defaults, so its row
        // shows what the layout does without any brand colours.
        Integration i = Integration::byId(id).value_or(Integration{id, id, {}, QStringLiteral("brand-acme"), {}, {}});
        const BrandMarkLayout layout = brandMarkLayout(i, size);
        // The corner and glyph scale with the size: at 40 they are 8.8 and 23.2. QCOMPARE allows
        // doubles a small relative error, but an expected 0.0 border has to be met exactly.
        QCOMPARE(layout.cornerRadius, size * 0.22);
        QCOMPARE(layout.glyphSide, size * 0.58);
        QCOMPARE(layout.borderWidth, border);
        QCOMPARE(layout.slackLogo, slackLogo);
        QCOMPARE(hexA(layout.glyphTint.light), tint);
    }
};

// This form creates no application object, which suits slots that only build and compare values. A
// slot that needs an event loop would need another macro.
QTEST_APPLESS_MAIN(TestKitTokens)
}  // namespace tst_KitTokens
#include "tst_KitTokens.moc"
