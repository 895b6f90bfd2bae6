/*
 * Makes a marked item view report itself as multiselectable by wrapping the interface Qt builds
 * for it. SetAccessibleMultiSelectable puts a mark on the view; MultiSelectableAccessible finds
 * the mark, has Qt make its own interface while a flag is up, and returns a wrapper that adds two
 * state bits and forwards the rest. The mark must be set before the view's interface is first
 * asked for, because Qt caches the one it gets.
 */
#include "MultiSelectableAccessible.h"

#include "Accessibility.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>

namespace ui {

namespace {

// A dynamic property on the view, so the mark needs no table here and goes when the view does.
const char* const MultiSelectableProperty = "uiAccessibleMultiSelectable";

// True while Qt makes its own interface for a view of ours, which then must not be ours again.
bool g_makingQtsOwn = false;

class MultiSelectableView final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    // uniqueId enters Qt's interface in the cache if it is not there yet. The id lets the
    // destructor ask whether the interface still exists.
    explicit MultiSelectableView(QAccessibleInterface* qts)
        : m_qts(qts)
        , m_qtsId(QAccessible::uniqueId(qts))
    {
    }
    // The pointer is only compared, not followed, as the cache may have deleted its target
    // already. Deleting by id also removes the cache's entry.
    ~MultiSelectableView() override
    {
        // Qt's interface goes with this one; the cache may have let go of it first, at the end.
        if (QAccessible::accessibleInterface(m_qtsId) == m_qts)
            QAccessible::deleteAccessibleInterface(m_qtsId);
    }

    bool isValid() const override { return m_qts->isValid(); }
    QObject* object() const override { return m_qts->object(); }
    QWindow* window() const override { return m_qts->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_qts->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_qts->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_qts->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_qts->parent(); }
    // Children are handed out just as Qt's interface made them, so indexOfChild can pass them
    // straight back to it.
    QAccessibleInterface* child(int index) const override { return m_qts->child(index); }
    int childCount() const override { return m_qts->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_qts->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_qts->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_qts->setText(t, text); }
    QRect rect() const override { return m_qts->rect(); }
    QAccessible::Role role() const override { return m_qts->role(); }
    QAccessible::State state() const override
    {
        // Starts from Qt's state, so that focus, visibility and the like still come through.
        QAccessible::State state = m_qts->state();
        state.multiSelectable = true;
        state.extSelectable = true;
        return state;
    }
    QColor foregroundColor() const override { return m_qts->foregroundColor(); }
    QColor backgroundColor() const override { return m_qts->backgroundColor(); }
    void virtual_hook(int id, void* data) override { m_qts->virtual_hook(id, data); }
    // Table calls must arrive at this object, but only when Qt's interface has a table. The
    // forwarding methods below use Table() without a null check and rely on this test. Other
    // interface types are Qt's own, with no wrapper in between.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return Table() ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        return m_qts->interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return Table()->caption(); }
    QAccessibleInterface* summary() const override { return Table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override { return Table()->cellAt(row, column); }
    int selectedCellCount() const override { return Table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return Table()->selectedCells(); }
    QString columnDescription(int column) const override { return Table()->columnDescription(column); }
    QString rowDescription(int row) const override { return Table()->rowDescription(row); }
    int selectedColumnCount() const override { return Table()->selectedColumnCount(); }
    int selectedRowCount() const override { return Table()->selectedRowCount(); }
    int columnCount() const override { return Table()->columnCount(); }
    int rowCount() const override { return Table()->rowCount(); }
    QList<int> selectedColumns() const override { return Table()->selectedColumns(); }
    QList<int> selectedRows() const override { return Table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return Table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return Table()->isRowSelected(row); }
    bool selectRow(int row) override { return Table()->selectRow(row); }
    bool selectColumn(int column) override { return Table()->selectColumn(column); }
    bool unselectRow(int row) override { return Table()->unselectRow(row); }
    bool unselectColumn(int column) override { return Table()->unselectColumn(column); }
    // Qt's table keeps its remembered cells in step with the model through this event, so it has
    // to be passed on.
    void modelChange(QAccessibleTableModelChangeEvent* event) override { Table()->modelChange(event); }

private:
    QAccessibleTableInterface* Table() const { return m_qts->tableInterface(); }
    QAccessibleInterface* m_qts;
    QAccessible::Id m_qtsId;
};

} // namespace

void SetAccessibleMultiSelectable(QWidget* view)
{
    view->setProperty(MultiSelectableProperty, true);
}

QAccessibleInterface* MultiSelectableAccessible(const QString&, QObject* object)
{
    // The query below runs the factories again for the same object. Returning null while the flag
    // is up lets Qt go on to its own interface; without that the two calls would recurse without
    // end. A null object fails the cast before its property is read.
    if (g_makingQtsOwn || !qobject_cast<QAbstractItemView*>(object)
        || !object->property(MultiSelectableProperty).toBool())
        return nullptr;
    QAccessibleInterface* qts = nullptr;
    {
        // The inner block ends the rollback's life right after the query, so the flag is down
        // again for the next view.
        const QScopedValueRollback making(g_makingQtsOwn, true);
        qts = QAccessible::queryAccessibleInterface(object);
    }
    // Ours replaces Qt's as the object's interface in the cache; Qt's lives on behind it.
    return qts ? new MultiSelectableView(qts) : nullptr;
}

} // namespace ui
