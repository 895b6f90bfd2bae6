// Debian's Qt is not built with ThreadSanitizer, which sees an order between threads only through
// the functions it intercepts; Qt's event queue is guarded by Qt's own futex-based mutex, so a call
// that one thread queues for an object of another looks unordered with its running there. Every
// call that our code queues through QMetaObject::invokeMethod is wrapped here (Qt's own calls bind
// within Qt): queuing it releases the wrapper, and running or dropping it acquires it first, the
// order Qt's lock gives. Linked into the programs of a ThreadSanitizer build only (GLYPHARY_TSAN).
#include <QObject>

#include <dlfcn.h>
#include <sanitizer/tsan_interface.h>

namespace {

class Handed final : public QtPrivate::QSlotObjectBase {
public:
    explicit Handed(QtPrivate::QSlotObjectBase* slot)
        : QSlotObjectBase(&Impl)
        , m_slot(slot)
    {
    }

private:
    static void Impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret)
    {
        auto* handed = static_cast<Handed*>(self);
        __tsan_acquire(handed);
        switch (which) {
        case Call:
            handed->m_slot->call(receiver, args);
            break;
        case Compare:
            *ret = false;
            break;
        case Destroy:
            handed->m_slot->destroyIfLastRef();
            delete handed;
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase* m_slot;
};

} // namespace

bool QMetaObject::invokeMethodImpl(
    QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type, void* ret)
{
    using Real = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT,
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv"));
    auto* handed = new Handed(slot);
    __tsan_release(handed);
    return real(object, handed, type, ret);
}
