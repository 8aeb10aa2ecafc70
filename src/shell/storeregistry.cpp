/*
 * Pairs each of five store kinds with the static function that removes its records. A store of a
 * further kind needs its own line here, and its include, before RecordRemoval can reach it.
 */
#include "storeregistry.h"

#include "common/recordremoval.h"
#include "operations/analysisstore.h"
#include "operations/contractstore.h"
#include "operations/measuredvaluestore.h"
#include "operations/workingtimestore.h"
#include "weighing/weighingstore.h"

void storesRegistrieren()
{
    RecordRemoval::registerStore(MeasuredValueStore::Art, MeasuredValueStore::remove);
    RecordRemoval::registerStore(WeighingStore::Art, WeighingStore::remove);
    RecordRemoval::registerStore(ContractStore::Art, ContractStore::remove);
    RecordRemoval::registerStore(AnalysisStore::Art, AnalysisStore::remove);
    RecordRemoval::registerStore(WorkingTimeStore::Art, WorkingTimeStore::remove);
}
