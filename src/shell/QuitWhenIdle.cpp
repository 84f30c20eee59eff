#include "shell/QuitWhenIdle.h"

#include "common/Job.h"

QuitWhenIdle::QuitWhenIdle(std::function<void()> quit, QObject* parent)
    : QObject(parent), m_quit(std::move(quit)) {}

QuitWhenIdle::~QuitWhenIdle() {
    cancel();
}

void QuitWhenIdle::arm() {
    if (m_ticket) {
        return;
    }
    // Runs on a job's thread; cancelIdle() in the destructor waits it out, and Qt drops the
    // queued call if this object goes before it is delivered.
    m_ticket = Job::whenIdle(
        [this] { QMetaObject::invokeMethod(this, &QuitWhenIdle::idle, Qt::QueuedConnection); });
}

void QuitWhenIdle::cancel() {
    if (m_ticket) {
        Job::cancelIdle(*m_ticket);
        m_ticket.reset();
    }
}

void QuitWhenIdle::idle() {
    // A cancel after the news was sent but before it arrived still holds.
    if (!m_ticket) {
        return;
    }
    cancel();
    // A job may have started while the news was on its way: wait for that one too.
    if (Job::anyRunning()) {
        arm();
        return;
    }
    m_quit();
}
