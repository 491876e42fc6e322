#include "list_window/engine_thread.h"

#include <algorithm>

EngineThread::EngineThread(std::string dataDirectory,
                           std::shared_ptr<zipsearch::engine::AddressIndexes> indexes)
    : dataDirectory_(std::move(dataDirectory)),
      indexes_(std::move(indexes)),
      thread_([this](std::stop_token stop) { serve(stop); }) {}

EngineThread::~EngineThread() {
    cancel();
}

void EngineThread::post(Job job, Waiting waiting) {
    {
        const std::lock_guard lock(mutex_);
        if (waiting == Waiting::kLatestOnly) {
            std::erase_if(
                jobs_, [](const Posted& posted) { return posted.waiting == Waiting::kLatestOnly; });
        }
        jobs_.push_back({std::move(job), waiting});
    }
    posted_.notify_one();
}

void EngineThread::cancel() {
    const std::lock_guard lock(mutex_);
    jobs_.clear();
    running_.request_stop();
}

void EngineThread::serve(std::stop_token stop) {
    // Made on its thread, used only there: an engine answers one query at a time.
    zipsearch::engine::Engine engine(dataDirectory_, indexes_);
    for (;;) {
        Job job;
        std::stop_token jobStop;
        {
            std::unique_lock lock(mutex_);
            if (!posted_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
                return;
            }
            job = std::move(jobs_.front().job);
            jobs_.pop_front();
            running_ = std::stop_source();
            jobStop = running_.get_token();
        }
        job(engine, jobStop);
    }
}
