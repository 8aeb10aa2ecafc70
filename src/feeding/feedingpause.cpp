/*
 * Keeps one shared maker, FeedingPauseSource by default, returned by reference so that assigning
 * replaces it.
 */
#include "feeding/feedingpause.h"

#include "feeding/feedingpausesource.h"

FeedingPause::Factory &FeedingPause::factory()
{
    static Factory f = [] { return std::unique_ptr<FeedingPause>(std::make_unique<FeedingPauseSource>()); };
    return f;
}
