#pragma once
#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Asks the desktop not to suspend, lock or blank the screen while a program plays: on
// Linux through the idle and power inhibit services of the session bus and logind on the
// system bus, on Windows through the thread's execution state. It never holds up the
// window: the requests go out without waiting for their answers, and a missing bus or
// service only means the run goes on without them (one line on standard error at most).
// Use it from the GUI thread.
class StayAwake {
public:
    // `application` names us to the services; empty means the application's name.
    explicit StayAwake(QString application = {});
    ~StayAwake(); // releases
    StayAwake(const StayAwake &) = delete;
    StayAwake &operator=(const StayAwake &) = delete;

    // Both may be called any number of times: while acquired, a further acquire() keeps
    // the requests already made, and release() when nothing is held does nothing.
    void acquire(const QString &reason);
    void release();

    bool isAcquired() const { return m_acquired; }
    // How many of the services have granted a request that we still hold.
    int granted() const;

    struct Request; // one service's request; it outlives us while its answer is on the way

private:
    QString m_application;
    bool m_acquired = false;
    std::vector<std::shared_ptr<Request>> m_requests;
#ifdef Q_OS_WIN
    bool m_threadStateSet = false;
#endif
};

} // namespace platform
