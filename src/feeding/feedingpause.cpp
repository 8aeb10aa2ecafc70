#include "feeding/feedingpause.h"

namespace {

// Until the server source is installed: no command goes anywhere and loading is never released.
class KeinePause : public FeedingPause
{
public:
    void setzenpausierung(int) override {}
    int abfragepausierung() override { return 0; }
};

} // namespace

FeedingPause::Factory &FeedingPause::factory()
{
    static Factory f = [] { return std::unique_ptr<FeedingPause>(std::make_unique<KeinePause>()); };
    return f;
}
