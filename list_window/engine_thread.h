#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "engine/engine.h"

// An engine on a thread of its own, so that a window never waits for the
// data: jobs run one after another on the thread's engine. A job that only
// the latest of its kind matters for (the line a user is typing) replaces
// the one still waiting; cancel() stops the running job (which watches its
// stop token) and drops the waiting ones.
class EngineThread {
public:
    using Job = std::function<void(zipsearch::engine::Engine&, std::stop_token)>;
    enum class Waiting { kQueued, kLatestOnly };

    // The thread's engine shares its address indexes: another thread's
    // engine of the same folder finds them built.
    EngineThread(std::string dataDirectory,
                 std::shared_ptr<zipsearch::engine::AddressIndexes> indexes);
    // Stops the running job, drops the rest and waits for the thread.
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    void post(Job job, Waiting waiting = Waiting::kQueued);
    void cancel();

private:
    struct Posted {
        Job job;
        Waiting waiting;
    };
    void serve(std::stop_token stop);

    std::string dataDirectory_;
    std::shared_ptr<zipsearch::engine::AddressIndexes> indexes_;
    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::deque<Posted> jobs_;
    std::stop_source running_;
    std::jthread thread_;  // last: it starts once everything it uses is made
};
