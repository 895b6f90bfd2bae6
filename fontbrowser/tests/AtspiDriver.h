#pragma once
// A small screen-reader's view of the desktop, over libatspi: the objects that programs show on the
// accessibility bus, with their roles, names, states, values and places, read fresh on every call
// (no cache), and the actions a screen reader can take on them. One bus per process: Connect once.
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct _AtspiAccessible;

namespace atspi {

// Points this process at the accessibility bus; false if libatspi cannot start.
bool Connect(const QString& address);

class Accessible {
public:
    Accessible() = default;
    explicit Accessible(_AtspiAccessible* owned);
    Accessible(const Accessible& other);
    Accessible& operator=(const Accessible& other);
    ~Accessible();

    bool Valid() const { return m_object != nullptr; }
    QString Role() const; // as screen readers say it: "push button", "split pane"
    QString Name() const;
    QString Description() const;
    bool Showing() const;
    bool Focused() const;
    bool Checked() const;
    bool Selected() const;
    bool MultiSelectable() const; // several of its children can be selected together
    std::vector<Accessible> Children() const;
    qint64 ProcessId() const;
    std::optional<double> Value() const;
    bool SetValue(double value) const;
    QRect Extents() const; // on the screen
    // Runs the named action ("Press"), as a screen reader's command does.
    bool DoAction(const QString& name) const;

    // The first object below this one (itself included) with the role and name, depth first, not
    // looking into objects with the roles in leaves.
    Accessible Find(const QString& role, const QString& name, const QStringList& leaves = {}) const;
    // One line per object, "role 'name'", indented two spaces a level; objects with the roles in
    // leaves are listed without what they hold.
    QStringList Outline(const QStringList& leaves) const;
    // What a screen reader reads of a page line by line: the names of the objects below this one
    // that hold no others, in order, less the empty ones (line breaks).
    QStringList Lines() const;

private:
    void Outline(QStringList& lines, int depth, const QStringList& leaves) const;
    void Lines(QStringList& lines) const;
    _AtspiAccessible* m_object = nullptr;
};

// The program with the process id among the desktop's applications; invalid if it has none.
Accessible Application(qint64 pid);

} // namespace atspi
