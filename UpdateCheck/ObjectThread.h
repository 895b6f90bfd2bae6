#pragma once
// One UpdateCheck object of one client, on a thread of its own with an event loop: its calls, its
// timer tick and its blocking download run there one at a time, so one object's download never
// delays another's calls. Calls are answered from that thread, later; the bus connection is never
// held up by them.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QThread>

#include <atomic>
#include <memory>

class UpdateCheck;

class ObjectThread final : public QThread {
public:
    // owner: the connection that may call it; client: who owns that connection (its process).
    ObjectThread(const QDBusConnection& bus, QString owner, QString client, QString path);
    // Waits for the thread, which a Release has stopped.
    ~ObjectThread() override;

    const QString& Owner() const { return m_owner; }
    const QString& Client() const { return m_client; }
    const QString& Path() const { return m_path; }

    // Whether the object's interface has a method of that name and signature.
    static bool Takes(const QString& member, const QString& signature);
    // Runs one call of the object's interface on the object's thread and replies from there.
    void Post(const QDBusMessage& call);
    // Calls posted and not yet answered.
    int Calls() const { return m_calls.load(); }
    // No reply or event follows; a download under way stops, and the object goes on its thread.
    void Release();

protected:
    void run() override;

private:
    void Execute(const QDBusMessage& call);
    QDBusMessage Answer(const QDBusMessage& call);

    QDBusConnection m_bus;
    QString m_owner;
    QString m_client;
    QString m_path;
    std::unique_ptr<QObject> m_context; // lives on the thread: the target of posted calls
    std::unique_ptr<UpdateCheck> m_object; // made and destroyed on the thread
    std::atomic<bool> m_released { false };
    std::atomic<int> m_calls { 0 };
};
