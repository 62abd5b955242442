// The music as it leaves the mixer: the FIFO the disk driver writes into, a listener that hears the
// loops in it, and a paced stand-in for a sound card.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base.h"

namespace bench {

// A FIFO the driver reads while the program writes into it: made afresh, opened for reading before the
// program opens it (so its open for writing does not wait), and removed with its reader.
class ReadFifo {
public:
    explicit ReadFifo(const std::string &path)
        : m_path(path)
    {
        unlink(path.c_str());
        if (mkfifo(path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo " + path + " failed");
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            throw std::runtime_error("cannot open " + path);
    }
    ~ReadFifo()
    {
        close(m_fd);
        unlink(m_path.c_str());
    }
    ReadFifo(const ReadFifo &) = delete;
    ReadFifo &operator=(const ReadFifo &) = delete;
    int fd() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

// Reads the disk driver's output from a FIFO as the mixer writes it (in real time) and notes the time
// of each onset out of silence in left minus right: with the short piece, the start of each loop.
class Listener {
public:
    explicit Listener(const std::string &fifo)
        : m_fifo(fifo)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~Listener()
    {
        m_stop = true;
        m_thread.join();
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    std::vector<double> onsets() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_onsets;
    }
    double secondsHeard() const { return double(m_frames.load()) / 44100; }

private:
    void run()
    {
        constexpr size_t kBlock = 256; // frames: 5.8 ms
        std::vector<int16_t> pending;
        double lastLoud = -1e9;
        char buf[16384];
        while (!m_stop) {
            pollfd p{m_fifo.fd(), POLLIN, 0};
            const int r = poll(&p, 1, 20);
            if (r <= 0)
                continue;
            const ssize_t n = read(m_fifo.fd(), buf, sizeof buf);
            if (n <= 0) { // no writer (yet, or any more)
                sleepMs(5);
                continue;
            }
            const double at = nowMs();
            const size_t before = pending.size();
            pending.resize(before + size_t(n) / 2);
            std::memcpy(pending.data() + before, buf, size_t(n) / 2 * 2);
            size_t used = 0;
            while (pending.size() - used >= kBlock * 2) {
                double sum = 0;
                for (size_t i = 0; i < kBlock * 2; i += 2) {
                    const double v = (pending[used + i] - pending[used + i + 1]) / 65536.0;
                    sum += v * v;
                }
                used += kBlock * 2;
                m_frames += kBlock;
                const double rms = std::sqrt(sum / double(kBlock));
                // The block's time: the read, less the audio still behind it in this read.
                const double blockAt = at - double(pending.size() - used) / 2 / 44.1;
                if (rms > 0.02 && blockAt - lastLoud > 400) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_onsets.push_back(blockAt);
                }
                if (rms > 0.004)
                    lastLoud = blockAt;
            }
            pending.erase(pending.begin(), pending.begin() + long(used));
        }
    }

    ReadFifo m_fifo;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_frames{0};
    mutable std::mutex m_mutex;
    std::vector<double> m_onsets;
    std::thread m_thread;
};

// Takes the disk driver's output from a FIFO of one buffer (1024 frames) at the rate of a 44.1 kHz card:
// every 1024 frames the next buffer must be there whole; when it is not, the card would have played a
// gap (an underrun), and the clock starts again when the buffer comes. A real-time thread, where allowed:
// it stands for the card, which no load on the machine delays.
class SoundCard {
public:
    explicit SoundCard(const std::string &fifo)
        : m_fifo(fifo)
    {
        fcntl(m_fifo.fd(), F_SETPIPE_SZ, kBufferBytes);
        m_thread = std::thread([this] { run(); });
    }
    ~SoundCard()
    {
        m_stop = true;
        m_thread.join();
    }
    SoundCard(const SoundCard &) = delete;
    SoundCard &operator=(const SoundCard &) = delete;

    std::vector<double> underruns() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_underruns;
    }
    long long buffers() const { return m_buffers; }

private:
    static constexpr int kFrames = 1024, kBufferBytes = kFrames * 4;
    static constexpr double kPeriodMs = kFrames * 1000.0 / 44100;

    void run()
    {
        sched_param prio{};
        prio.sched_priority = 20;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &prio);
        char buf[kBufferBytes];
        size_t have = 0;
        double due = -1; // when the card needs the next buffer; -1: waiting for the stream to begin
        while (!m_stop) {
            if (due >= 0 && nowMs() < due) {
                sleepUntil(due);
                continue;
            }
            const ssize_t n = read(m_fifo.fd(), buf + have, sizeof buf - have);
            if (n > 0)
                have += size_t(n);
            if (have == sizeof buf) {
                have = 0;
                ++m_buffers;
                due = (due < 0 ? nowMs() : due) + kPeriodMs;
                continue;
            }
            if (due >= 0) { // due, and not there whole: a gap, then wait for the buffer
                std::lock_guard<std::mutex> lock(m_mutex);
                m_underruns.push_back(due);
                due = -1;
            }
            pollfd p{m_fifo.fd(), POLLIN, 0};
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLHUP) && !(p.revents & POLLIN))
                sleepMs(5); // no writer (yet, or any more)
        }
    }

    ReadFifo m_fifo;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_buffers{0};
    mutable std::mutex m_mutex;
    std::vector<double> m_underruns;
    std::thread m_thread;
};

} // namespace bench
