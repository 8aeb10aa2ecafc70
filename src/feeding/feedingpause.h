#pragma once

#include <functional>
#include <memory>

// The feeding pause kept on the plant's server: the program appends commands for the feeding
// control and reads back whether the control has paused the feed-in, which releases a loading
// run. The server is outside the program, so every failure is silent: a lost command leaves the
// run waiting, a failed query reads as "not released".
class FeedingPause
{
public:
    // The command values: the pause is asked for, or lifted.
    static constexpr int PauseAn = 256;
    static constexpr int PauseAus = 0;

    virtual ~FeedingPause() = default;

    // Appends one command row (`PauseAn` or `PauseAus`).
    virtual void setzenpausierung(int command) = 0;
    // 1 when the newest status row reports the pause in force, else 0 (also on any failure).
    virtual int abfragepausierung() = 0;

    using Factory = std::function<std::unique_ptr<FeedingPause>()>;
    // Makes the pause the journal uses; tests install a fake.
    static Factory &factory();
};
