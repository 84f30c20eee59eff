#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

// Quits once no job is running any more. The news comes from the thread of the job that
// ends last and is acted on here, on this object's thread. cancel(), or destroying this,
// calls a waiting quit off.
class QuitWhenIdle : public QObject {
    Q_OBJECT
public:
    explicit QuitWhenIdle(std::function<void()> quit, QObject* parent = nullptr);
    ~QuitWhenIdle() override;

    void arm();
    void cancel();
    bool isArmed() const { return m_ticket.has_value(); }

private:
    void idle();

    std::function<void()> m_quit;
    std::optional<std::uint64_t> m_ticket;
};
