// libatspi before Qt: GLib's headers use names that Qt's keywords would turn into macros.
#include <atspi/atspi.h>

#include "AtspiDriver.h"

namespace atspi {

namespace {

// Takes over text and frees it once the UTF-8 is copied, so callers pass only strings they own.
// Null gives an empty string.
QString Take(gchar* text)
{
    const QString s = QString::fromUtf8(text ? text : "");
    g_free(text);
    return s;
}

// Frees the error but leaves the caller's pointer as it was, so a variable used for another call
// must be set back to null first, as the loops below do. The check is needed because g_error_free
// does not accept null.
void Ignore(GError* error)
{
    if (error)
        g_error_free(error);
}

// The bus's events for this process are read as they come, or they pile up before every answer.
void Drain()
{
    // FALSE keeps the iteration from blocking: the loop ends as soon as no event is ready.
    while (g_main_context_iteration(nullptr, FALSE)) { }
}

bool HasState(AtspiAccessible* object, AtspiStateType state)
{
    // The state set is a reference of our own, released below. If none comes back, the state
    // counts as not set.
    AtspiStateSet* set = atspi_accessible_get_state_set(object);
    const bool has = set && atspi_state_set_contains(set, state);
    if (set)
        g_object_unref(set);
    return has;
}

} // namespace

bool Connect(const QString& address)
{
    // Set only at the very end, so a failed attempt can be repeated. After a success, further
    // calls return true without looking at their address.
    static bool connected = false;
    if (connected)
        return true;
    // Must come before atspi_init, since libatspi takes the bus address from the environment when
    // it connects.
    qputenv("AT_SPI_BUS_ADDRESS", address.toUtf8());
    // 0 means started and 1 means already initialized; only higher values are errors.
    if (atspi_init() > 1)
        return false;
    // Programs busy starting may be slow to answer; a screen reader waits too.
    atspi_set_timeout(20000, 30000);
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return false;
    // Applications with no cache mask of their own use the desktop's, so setting it here makes
    // later reads go to the program instead of returning remembered values.
    atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
    g_object_unref(desktop);
    connected = true;
    return true;
}

// Adopts the caller's reference without adding one; the destructor gives it back. Copies add their
// own.
Accessible::Accessible(_AtspiAccessible* owned)
    : m_object(owned)
{
}
Accessible::Accessible(const Accessible& other)
    : m_object(other.m_object ? static_cast<AtspiAccessible*>(g_object_ref(other.m_object)) : nullptr)
{
}
Accessible& Accessible::operator=(const Accessible& other)
{
    if (this != &other) {
        // After the swap, copy holds the old object and releases it on leaving the block.
        Accessible copy(other);
        std::swap(m_object, copy.m_object);
    }
    return *this;
}
Accessible::~Accessible()
{
    if (m_object)
        g_object_unref(m_object);
}

QString Accessible::Role() const
{
    GError* error = nullptr;
    const QString role = m_object ? Take(atspi_accessible_get_role_name(m_object, &error)) : QString();
    Ignore(error);
    return role;
}

QString Accessible::Name() const
{
    GError* error = nullptr;
    const QString name = m_object ? Take(atspi_accessible_get_name(m_object, &error)) : QString();
    Ignore(error);
    return name;
}

QString Accessible::Description() const
{
    GError* error = nullptr;
    const QString text = m_object ? Take(atspi_accessible_get_description(m_object, &error)) : QString();
    Ignore(error);
    return text;
}

bool Accessible::Showing() const
{
    return m_object && HasState(m_object, ATSPI_STATE_SHOWING);
}
bool Accessible::Focused() const
{
    return m_object && HasState(m_object, ATSPI_STATE_FOCUSED);
}
bool Accessible::Checked() const
{
    return m_object && HasState(m_object, ATSPI_STATE_CHECKED);
}
bool Accessible::Selected() const
{
    return m_object && HasState(m_object, ATSPI_STATE_SELECTED);
}
bool Accessible::MultiSelectable() const
{
    return m_object && HasState(m_object, ATSPI_STATE_MULTISELECTABLE);
}

std::vector<Accessible> Accessible::Children() const
{
    std::vector<Accessible> children;
    if (!m_object)
        return children;
    Drain();
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(m_object, &error);
    Ignore(error);
    // A count of zero or below, as after a failed call, leaves the list empty.
    for (gint i = 0; i < count; ++i) {
        error = nullptr;
        AtspiAccessible* child = atspi_accessible_get_child_at_index(m_object, i, &error);
        Ignore(error);
        // An object can vanish between the count and this call. It is skipped, so positions in the
        // result may differ from the indexes on the bus.
        if (child)
            children.emplace_back(child);
    }
    return children;
}

qint64 Accessible::ProcessId() const
{
    GError* error = nullptr;
    const qint64 pid = m_object ? atspi_accessible_get_process_id(m_object, &error) : 0;
    Ignore(error);
    return pid;
}

std::optional<double> Accessible::Value() const
{
    // Null for objects that don't offer the value interface, such as plain labels; the caller then
    // gets nullopt, not 0.
    AtspiValue* value = m_object ? atspi_accessible_get_value_iface(m_object) : nullptr;
    if (!value)
        return std::nullopt;
    GError* error = nullptr;
    const double current = atspi_value_get_current_value(value, &error);
    // Read before Ignore frees the error. It tells a real 0 from a failed read.
    const bool ok = !error;
    Ignore(error);
    g_object_unref(value);
    return ok ? std::optional<double>(current) : std::nullopt;
}

bool Accessible::SetValue(double to) const
{
    AtspiValue* value = m_object ? atspi_accessible_get_value_iface(m_object) : nullptr;
    if (!value)
        return false;
    GError* error = nullptr;
    const bool done = atspi_value_set_current_value(value, to, &error) && !error;
    Ignore(error);
    g_object_unref(value);
    return done;
}

QRect Accessible::Extents() const
{
    AtspiComponent* component = m_object ? atspi_accessible_get_component_iface(m_object) : nullptr;
    if (!component)
        return QRect();
    GError* error = nullptr;
    AtspiRect* r = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    Ignore(error);
    g_object_unref(component);
    if (!r)
        return QRect();
    const QRect rect(r->x, r->y, r->width, r->height);
    g_free(r);
    return rect;
}

bool Accessible::DoAction(const QString& name) const
{
    AtspiAction* action = m_object ? atspi_accessible_get_action_iface(m_object) : nullptr;
    if (!action)
        return false;
    bool done = false;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    Ignore(error);
    // Goes by name, since actions are run by index: "press" matches "Press". If a matching action
    // fails, the search goes on to later ones of the same name.
    for (gint i = 0; i < count && !done; ++i) {
        error = nullptr;
        const QString each = Take(atspi_action_get_action_name(action, i, &error));
        Ignore(error);
        if (each.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        error = nullptr;
        done = atspi_action_do_action(action, i, &error) && !error;
        Ignore(error);
    }
    g_object_unref(action);
    return done;
}

Accessible Accessible::Find(const QString& role, const QString& name, const QStringList& leaves) const
{
    if (!m_object)
        return Accessible();
    const QString own = Role();
    if (own == role && Name() == name)
        return *this;
    // Checked after the object itself, so an object with a leaf role can still be found; only its
    // children are passed over.
    if (leaves.contains(own))
        return Accessible();
    for (const Accessible& child : Children())
        if (Accessible found = child.Find(role, name, leaves); found.Valid())
            return found;
    return Accessible();
}

QStringList Accessible::Outline(const QStringList& leaves) const
{
    QStringList lines;
    Outline(lines, 0, leaves);
    return lines;
}

void Accessible::Outline(QStringList& lines, int depth, const QStringList& leaves) const
{
    const QString role = Role();
    // At depth 2, a "push button" named "OK" gives four spaces, then push button 'OK'.
    lines << QString(depth * 2, QLatin1Char(' ')) + role + QStringLiteral(" '") + Name() + QLatin1Char('\'');
    if (leaves.contains(role))
        return;
    for (const Accessible& child : Children())
        child.Outline(lines, depth + 1, leaves);
}

QStringList Accessible::Lines() const
{
    QStringList lines;
    Lines(lines);
    return lines;
}

void Accessible::Lines(QStringList& lines) const
{
    // Only childless objects add a line: a paragraph holding the texts "One", " " and "Two" gives
    // "One" and "Two", and its own name is left out.
    const std::vector<Accessible> children = Children();
    if (children.empty()) {
        if (const QString name = Name().trimmed(); !name.isEmpty())
            lines << name;
        return;
    }
    for (const Accessible& child : children)
        child.Lines(lines);
}

Accessible Application(qint64 pid)
{
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return Accessible();
    // Takes over the desktop reference, so each return below releases it. The application returned
    // is a copy with its own reference and outlives the list.
    const Accessible root(desktop);
    for (const Accessible& app : root.Children())
        if (app.ProcessId() == pid)
            return app;
    return Accessible();
}

} // namespace atspi
