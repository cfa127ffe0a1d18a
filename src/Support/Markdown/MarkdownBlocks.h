#pragma once

// Cuts a short markdown text (a task's notes) into a flat list of blocks, line
// by line: headings, paragraphs, bulleted and numbered items with a nesting
// level, quotes, fenced code, images and rules. No nesting, no continuation
// lines, no tables, no HTML. Never fails: what fits no rule stays paragraph
// text. Linear in the length of the text.

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

namespace markdown {

struct Block {
    enum class Kind { heading, paragraph, bullet, numbered, quote, code, image, rule };

    Kind kind = Kind::paragraph;
    // heading: the number of "#".
    int level = 0;
    // The block's text (the alternative text's place for images is `alt`).
    QString text;
    // numbered: the number as written, without its period.
    QString number;
    // bullet, numbered: leading spaces of the line, halved.
    int indent = 0;
    // image
    QUrl url;
    QString alt;

    bool operator==(const Block&) const = default;
};

size_t qHash(const Block& block, size_t seed = 0);

QList<Block> parseBlocks(QStringView text);

// One image link ![alt](address "title") in a line: where it is and its parts.
struct ImageLink {
    qsizetype start = 0;
    qsizetype end = 0;  // one past the closing parenthesis
    QStringView alt;
    QStringView address;
};

// Every image link of `line`, left to right, without overlap.
QList<ImageLink> findImageLinks(QStringView line);
// Whether the text holds an image link anywhere.
bool containsImageLink(QStringView text);

}  // namespace markdown
