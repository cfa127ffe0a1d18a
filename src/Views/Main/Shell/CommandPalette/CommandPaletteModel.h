#pragma once

// The command palette's view state for QML: the typed text, the rows on show
// (a list model keyed by row id), the highlighted row with its still-pointer
// rule, the footer's labels, and what the keys and clicks do. The rows and
// their actions come from pw::CommandPalette over the central store and the
// window's shell state. Made with each palette; the searches' tables stay
// with the store between openings. Main thread only.

#include "Support/KeyedListModel.h"
#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>
#include <optional>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// The kinds of a palette row and how its tile is drawn, for QML:
// `item.kind === PaletteRow.Plenwick`, `item.glyph === PaletteRow.Initials`.
class PaletteRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PaletteRow holds the kinds and glyphs of a row only")

public:
    enum Kind { Plenwick, Person, Event, Task, Action };
    Q_ENUM(Kind)
    enum Glyph { Lucide, Initials };
    Q_ENUM(Glyph)
};

// One row of the palette.
struct PaletteLine {
    Q_GADGET
    QML_VALUE_TYPE(paletteLine)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(PaletteRow::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool twoLine MEMBER twoLine CONSTANT)
    Q_PROPERTY(PaletteRow::Glyph glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString keyText MEMBER keyText CONSTANT)
    Q_PROPERTY(QString verb MEMBER verb CONSTANT)
    Q_PROPERTY(bool hasEdit MEMBER hasEdit CONSTANT)
    Q_PROPERTY(QString group MEMBER group CONSTANT)
    Q_PROPERTY(bool strong MEMBER strong CONSTANT)

public:
    QString id;
    PaletteRow::Kind kind = PaletteRow::Action;
    QString title;
    QString detail;
    bool twoLine = false;
    PaletteRow::Glyph glyph = PaletteRow::Lucide;
    // The icon's name, or the person's name.
    QString icon;
    QString email;
    // The shortcut as the desktop spells it, or "".
    QString keyText;
    QString verb;
    bool hasEdit = false;
    // The label of a group that starts at the row, or "".
    QString group;
    // The assistant's first row.
    bool strong = false;

    bool operator==(const PaletteLine&) const = default;
};

// The palette's rows, a paletteLine each.
class PaletteRows : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    void setItems(const QList<pw::CommandPalette::Item>& items);
    // The label of a group of rows of a kind.
    static QString groupLabel(pw::CommandPalette::Item::Kind kind);
};

class CommandPaletteModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
    // The window the pointer positions are given in.
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(PaletteRows* rows READ rows CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    // Moves with every new list of rows.
    Q_PROPERTY(int revision READ revision NOTIFY itemsChanged)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
    // The highlight was last moved by an arrow key (until the next query change).
    Q_PROPERTY(bool keyed READ keyed NOTIFY keyedChanged)
    // The footer's labels for Return and Tab.
    Q_PROPERTY(QString returnLabel READ returnLabel NOTIFY labelsChanged)
    Q_PROPERTY(QString tabLabel READ tabLabel NOTIFY labelsChanged)

public:
    explicit CommandPaletteModel(QObject* parent = nullptr);
    ~CommandPaletteModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    ShellState* shell() const;
    void setShell(ShellState* shell);
    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);
    const QString& query() const { return m_query; }
    // A new text rebuilds the rows, puts the highlight on the first without an
    // arrow key's scrolling, and notes where the pointer stands.
    void setQuery(const QString& query);
    PaletteRows* rows() const { return m_rows; }
    int count() const { return int(m_items.size()); }
    int revision() const { return m_revision; }
    int highlighted() const { return m_highlighted; }
    bool keyed() const { return m_keyed; }
    QString returnLabel() const;
    QString tabLabel() const;
    const QList<pw::CommandPalette::Item>& items() const { return m_items; }

    // Where the pointer stands when QML has not said: the system's pointer in window coordinates.
    void setPointerSource(std::function<QPointF()> source) { m_pointerSource = std::move(source); }

    // The palette came on screen: the rows for the text typed so far.
    Q_INVOKABLE void appear();
    // The pointer moved over the palette, at this window position.
    Q_INVOKABLE void notePointer(const QPointF& at);
    // The pointer came onto a row at this window position: it takes the
    // highlight unless it has not moved since the keyboard or the typing last took it.
    Q_INVOKABLE void hover(int index, const QPointF& at);
    // Up (-1) and Down (+1), wrapping; nothing without rows.
    Q_INVOKABLE void moveHighlight(int delta);
    // A click on a row: it runs whatever the highlight was.
    Q_INVOKABLE void click(int index);
    // Return: the highlighted row, else the text to the assistant when it is not blank.
    Q_INVOKABLE void submit();
    // Alt+Return: the row labelled with it; false (the key goes on as Return) without one.
    Q_INVOKABLE bool altReturn();
    Q_INVOKABLE void tab();
    Q_INVOKABLE void close();
    Q_INVOKABLE void askPlenwick();

signals:
    void storeChanged();
    void shellChanged();
    void windowChanged();
    void queryChanged();
    void itemsChanged();
    void highlightedChanged();
    void keyedChanged();
    void labelsChanged();

private:
    class Actions;
    struct Run;
    Run begin();
    void rebuild();
    void setHighlighted(int index);
    void setKeyed(bool keyed);
    QPointF pointer() const;

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QPointer<QWindow> m_window;
    std::shared_ptr<Actions> m_actions;
    QString m_query;
    QList<pw::CommandPalette::Item> m_items;
    PaletteRows* m_rows;
    int m_highlighted = 0;
    int m_revision = 0;
    bool m_keyed = false;
    std::optional<QPointF> m_keyedAt;
    std::optional<QPointF> m_pointer;
    std::function<QPointF()> m_pointerSource;
    QString m_labels;
};
